// A private file outside every world, for symbolic links that lead out of a world folder.
#pragma once

#include <filesystem>
#include <string_view>

#include "support/TestGame.h"

namespace wayfarers::testing {

class SecretOutside {
public:
    // The line the file holds: no screen or file of a world may ever show it.
    static constexpr std::string_view LINE = "root:x:0:0:a secret line";

    SecretOutside();  // writes the file, readable by its owner only

    const std::filesystem::path& path() const { return file_; }
    // Puts a symbolic link to the file at a game file name ("core\\player2.sav") of a world.
    void linkFrom(const std::filesystem::path& world, std::string_view gameName) const;

private:
    TemporaryFolder folder_;
    std::filesystem::path file_;
};

}  // namespace wayfarers::testing
