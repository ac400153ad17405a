#include "run/TurnWatch.h"

#include <utility>

#include "game/Colours.h"
#include "platform/RecordingFile.h"

namespace wayfarers {

namespace {

constexpr int STATUS_ROW = 1;

}  // namespace

TurnWatch::TurnWatch(const std::filesystem::path& worldFolder)
    : records_(worldFolder / RECORDS_FOLDER), follower_(worldFolder) {
    recordsWatched_ = changes_.watch(records_);
    // Before the first recording is made there is no records folder: its making is noticed in the
    // world folder.
    const bool worldWatched = changes_.watch(worldFolder);
    noticesCome_ = recordsWatched_ || worldWatched;
}

bool TurnWatch::look() {
    changes_.clear();
    if (!recordsWatched_) recordsWatched_ = changes_.watch(records_);
    bool another = false;
    const bool wasLive = follower_.live();
    std::string added = follower_.look(another);
    bool changed = wasLive != follower_.live();
    if (another) {
        // A new turn: its recording is read from its start.
        recording_ = CastReader();
        screen_ = AnsiReader();
        unread_.clear();
        day_ = RecordedDay();
        watching_ = true;
        changed = true;
    }
    if (added.empty()) return changed;
    unread_ += added;
    const std::size_t used = recording_.takeText(unread_, false);
    unread_.erase(0, used);
    for (const CastEvent& event : recording_.events()) {
        if (event.is(CAST_OUTPUT)) screen_.feed(event.data);
        changed = true;
    }
    // The day and the player come from the markers as they arrive; the events are let go.
    if (const RecordedDay told = recordedDay(recording_.events()); told.day) {
        day_.day = told.day;
        day_.player = told.player;
    }
    recording_.events().clear();
    return changed;
}

std::string TurnWatch::statusLine() const {
    if (!follower_.live()) return "The turn is over. Yours starts in a moment.";
    const std::string who =
        day_.day ? day_.player + " is playing day " + std::to_string(*day_.day) : "A player is logging in";
    return who + ". You are next: your turn starts by itself.";
}

void TurnWatch::paint(Screen& screen) const {
    if (!watching_) return;
    screen_.paint(screen, STATUS_ROW + 1);
    paintLine(screen, STATUS_ROW, 1, statusLine(), COLOUR_YELLOW);
}

void watchUntilTurnOver(TurnWatch& watch, Screen& screen, const std::function<void()>& show,
                        const std::function<bool(double seconds)>& turnOver) {
    watch.look();
    watch.paint(screen);
    show();
    // A turn that is not recorded (--no-record) is not watched: what was shown stays.
    while (!turnOver(watch.nextLookAfter())) {
        if (!watch.look()) continue;
        watch.paint(screen);
        show();
    }
}

}  // namespace wayfarers
