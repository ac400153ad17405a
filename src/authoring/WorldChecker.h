// The world checker: reads every file of a world as the game reads it and reports each fault
// a world author should mend before players meet it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextOutput.h"
#include "town/BoardReader.h"

namespace wayfarers {

struct WorldFault {
    std::string file;  // relative to the world folder, with "/" between folders
    int line = 0;
    std::string message;
};

// "file:line: message".
std::string describeFault(const WorldFault& fault);

// How the checker reads the board: a piece of this many bytes at a time, as the game does. Tests
// make the piece small, so that values straddle the pieces' edges.
struct WorldCheckOptions {
    std::size_t boardPiece = BOARD_PIECE;
};

// Every fault of the world in `root`, in the order the files are read; empty for a sound world.
// At most the first 1000 faults of a file are listed, and a line says when more follow.
std::vector<WorldFault> checkWorld(const std::filesystem::path& root, const WorldCheckOptions& options = {});

// The exit statuses of the check: 0 for a clean world.
inline constexpr int WORLD_CHECK_FAULTS = 1;  // faults were found, or there is no world folder
inline constexpr int WORLD_CHECK_FAILED = 4;  // the check itself failed (the system out of memory)

// `wayfarers --check-world [DIR]`: prints each fault on a line of its own as it is found, the
// file named as seen from the current directory, in memory that does not grow with the world.
int runWorldCheck(const std::filesystem::path& root, TextOutput& out);

}  // namespace wayfarers
