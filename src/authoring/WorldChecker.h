// The world checker: reads every file of a world as the game reads it and reports each fault
// a world author should mend before players meet it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextOutput.h"

namespace wayfarers {

struct WorldFault {
    std::string file;  // relative to the world folder, with "/" between folders
    int line = 0;
    std::string message;
};

// "file:line: message".
std::string describeFault(const WorldFault& fault);

// Every fault of the world in `root`, in the order the files are read; empty for a sound world.
std::vector<WorldFault> checkWorld(const std::filesystem::path& root);

// `wayfarers --check-world [DIR]`: prints each fault on a line of its own, the file named as
// seen from the current directory. Exit status 0 for a clean world, 1 otherwise.
int runWorldCheck(const std::filesystem::path& root, TextOutput& out);

}  // namespace wayfarers
