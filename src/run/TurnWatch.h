// Watching while waiting for a turn: the screen of the player on their turn, live, read from the
// recording their run is writing, with one status line on the top row (a row the game's screens
// leave empty) saying who is playing and that this player is next. Watching only reads: nothing
// of the world is written. The watcher sleeps until the system says the records folder changed;
// where it cannot say, it looks again after a short pause.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/Asciicast.h"
#include "platform/AnsiText.h"
#include "platform/FolderChanges.h"
#include "platform/RecordingSource.h"
#include "platform/Screen.h"

namespace wayfarers {

// The longest time between two looks at the recording where the system gives no notice of
// changes: what the player on their turn sees reaches the watcher within it.
constexpr double WATCH_LOOK_SECONDS = 0.2;
// A sleep that lasts until something comes.
constexpr double UNTIL_SOMETHING_COMES = -1;

class TurnWatch {
public:
    explicit TurnWatch(const std::filesystem::path& worldFolder);

    // Reads what the live recording gained since the last look; true when what is shown changed.
    bool look();
    // Shows the watched screen, the status line over its top row; nothing until a live
    // recording has been found.
    void paint(Screen& screen) const;

    // Readable once the records folder (or the world folder, before there is one) has changed
    // since the last look; -1 where the system gives no such notice.
    int changeDescriptor() const { return changes_.descriptor(); }
    // How long to sleep before the next look when nothing wakes the watcher sooner: until a
    // change comes where the system gives notice of them, else WATCH_LOOK_SECONDS.
    double nextLookAfter() const { return noticesCome_ ? UNTIL_SOMETHING_COMES : WATCH_LOOK_SECONDS; }

private:
    // The status line of a turn found: who is playing, and that this player is next.
    std::string statusLine() const;

    std::filesystem::path records_;
    FolderChanges changes_;
    bool recordsWatched_ = false;
    bool noticesCome_ = false;
    RecordingFollower follower_;
    CastReader recording_;
    AnsiReader screen_;
    std::string unread_;  // the start of a line still being written
    RecordedDay day_;
    bool watching_ = false;
};

// Shows the turn being played until it is over. `turnOver(seconds)` sleeps at most that long
// (UNTIL_SOMETHING_COMES: until the watch's change descriptor or the turn's end wakes it),
// without using the processor, and says whether this player's turn has come; `show` draws the
// screen after each change.
void watchUntilTurnOver(TurnWatch& watch, Screen& screen, const std::function<void()>& show,
                        const std::function<bool(double seconds)>& turnOver);

}  // namespace wayfarers
