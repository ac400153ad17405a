// Replaying a recorded day in the terminal (--replay FILE): at its real pace, with a status line
// on the top row (a row the game's screens leave empty); space pauses, + and - change the speed,
// q stops.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Asciicast.h"
#include "platform/Devices.h"
#include "platform/Screen.h"

namespace wayfarers {

// The keys of a replay.
constexpr int REPLAY_PAUSE_KEY = ' ';
constexpr int REPLAY_FASTER_KEY = '+';
constexpr int REPLAY_SLOWER_KEY = '-';
constexpr int REPLAY_STOP_KEY = 'q';

// The speeds a replay steps through, each twice the one before.
constexpr double SLOWEST_REPLAY = 0.25;
constexpr double FASTEST_REPLAY = 16.0;

// How often a replay looks at the keys while it waits for the next event.
constexpr double REPLAY_KEY_LOOK_SECONDS = 0.05;

// What the replay is played with: its screen, the keys, the clock, and how to show the screen.
struct ReplayDevices {
    Screen& screen;
    Keyboard& keyboard;
    Clock& clock;
    std::function<void()> show;
};

enum class ReplayEnd { Finished, Stopped };

// Plays the events on the screen at their pace until the last one, then waits for a key (Finished),
// or until q (Stopped).
ReplayEnd playRecording(const std::vector<CastEvent>& events, ReplayDevices& devices);

// The --replay command: reads the file, takes the terminal, plays, gives the terminal back. A file
// that is not a recording is said in one line before anything else, status 1; a recording whose
// events stop early (cut short, broken, out of order) is played up to its last good event, and
// then the same is said, status 1.
int replayCommand(const std::filesystem::path& file, bool noColour);

}  // namespace wayfarers
