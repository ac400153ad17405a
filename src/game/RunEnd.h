// How a run ends. Features report it (with or without the end-of-run save, and with the last
// words to say after it); the run layer does the save and the ending, and the entry point gives
// the terminal back with the exit status.
#pragma once

#include <string>
#include <utility>

namespace wayfarers {

struct RunEnded {
    RunEnded(int endStatus, bool keepDay, std::string words = {}, std::string endedHow = {})
        : status(endStatus), saveWorld(keepDay), lastWords(std::move(words)), how(std::move(endedHow)) {}

    int status = 0;
    bool saveWorld = false;  // the day is kept: the end-of-run save comes first
    std::string lastWords;   // said on a cleared text window after the save; none when empty
    std::string how;         // how the run ended, in a few words, for the run's recording
};

// The run ends here and nothing is saved (a wrong password, a cheater's file, the
// administration questions, which write what they change themselves).
[[noreturn]] inline void endRun(std::string how) { throw RunEnded{0, false, {}, std::move(how)}; }

// The day is over: the world is saved, then the last words (if any) are said.
[[noreturn]] inline void endDay(std::string how, std::string lastWords = {}) {
    throw RunEnded{0, true, std::move(lastWords), std::move(how)};
}

// A world that cannot be played (a missing world-state file, a broken catalogue): the run stops
// before anything is written, with one line naming the file and the problem, exit status 1.
struct WorldUnplayable {
    std::string message;
};

[[noreturn]] inline void refuseWorld(std::string message) { throw WorldUnplayable{std::move(message)}; }

}  // namespace wayfarers
