// Watching while waiting for a turn: the screen of the player on their turn, live, read from the
// recording their run is writing, with one status line on the top row (a row the game's screens
// leave empty) saying who is playing and that this player is next. Watching only reads: nothing
// of the world is written.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/Asciicast.h"
#include "platform/AnsiText.h"
#include "platform/RecordingSource.h"
#include "platform/Screen.h"

namespace wayfarers {

// The longest time between two looks at the recording: what the player on their turn sees
// reaches the watcher within it.
constexpr double WATCH_LOOK_SECONDS = 0.2;

class TurnWatch {
public:
    explicit TurnWatch(const std::filesystem::path& worldFolder) : follower_(worldFolder) {}

    // Reads what the live recording gained since the last look; true when what is shown changed.
    bool look();
    // The status line: who is playing, and that this player is next.
    std::string statusLine() const;
    // Shows the watched screen, the status line over its top row.
    void paint(Screen& screen) const;

private:
    RecordingFollower follower_;
    CastReader recording_;
    AnsiReader screen_;
    std::string unread_;  // the start of a line still being written
    RecordedDay day_;
    bool watching_ = false;
};

// Shows the turn being played until it is over. `turnOver(seconds)` sleeps at most that long
// (without using the processor) and says whether this player's turn has come; `show` draws the
// screen after each change.
void watchUntilTurnOver(TurnWatch& watch, Screen& screen, const std::function<void()>& show,
                        const std::function<bool(double seconds)>& turnOver);

}  // namespace wayfarers
