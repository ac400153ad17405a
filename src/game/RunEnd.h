// The ends of a run (sleep, midnight, checksum, password, administration) unwind to the entry
// point with the exit status, so the terminal is always restored on the way out.
#pragma once

namespace wayfarers {

struct RunEnded {
    int status = 0;
};

[[noreturn]] inline void endRun(int status = 0) { throw RunEnded{status}; }

}  // namespace wayfarers

#include <string>

namespace wayfarers {

// A world that cannot be played (a missing world-state file, a broken catalogue): the run stops
// before anything is written, with one line naming the file and the problem, exit status 1.
struct WorldUnplayable {
    std::string message;
};

[[noreturn]] inline void refuseWorld(std::string message) { throw WorldUnplayable{std::move(message)}; }

}  // namespace wayfarers
