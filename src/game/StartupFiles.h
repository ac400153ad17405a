// Reading the world's files at start-up: a file that is missing is missing, but one that exists
// and cannot be read stops the run before anything is written, so that nothing is taken for
// free or blank and then written over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayfarers {

struct Game;

// The file's contents; nothing when it does not exist. A file that exists but cannot be read
// refuses the world (WorldUnplayable), naming the file.
std::optional<std::string> readStartupFile(Game& game, std::string_view gameName);

// The same refusal, for a reader that has just failed to read the file: the refusal gives the
// reason of the last failed read.
void refuseIfUnreadable(Game& game, std::string_view gameName);

}  // namespace wayfarers
