// Making a world folder from the sample world, so an installed game needs no checkout.
#pragma once

#include <filesystem>
#include <vector>

namespace wayfarers {

class TextOutput;

// Makes a new world in `target` from the first of `samples` that holds a world, and says so on
// `out`; returns the exit status. An existing world, a folder that is not empty, a path that is a
// file, or a folder that cannot be written is refused with one line on `errors` (status 1), and
// nothing is written.
int makeNewWorld(const std::vector<std::filesystem::path>& samples, const std::filesystem::path& target,
                 TextOutput& out, TextOutput& errors);

}  // namespace wayfarers
