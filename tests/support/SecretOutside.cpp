/*
 * Writes one private file in its own temporary folder and plants symbolic links to it inside world
 * folders.
 */
#include "support/SecretOutside.h"

#include <fstream>
#include <string>

namespace wayfarers::testing {

namespace fs = std::filesystem;

SecretOutside::SecretOutside() : file_(folder_.path() / "secret.txt") {
    std::ofstream(file_, std::ios::binary) << LINE << "\r\n";
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
}

void SecretOutside::linkFrom(const fs::path& world, std::string_view gameName) const {
    std::string relative(gameName);
    for (char& c : relative) {
        // Game names separate folders with backslashes; as slashes, each part becomes a real
        // folder.
        if (c == '\\') c = '/';
    }
    const fs::path link = world / relative;
    fs::create_directories(link.parent_path());
    // A file already at that name goes first, since create_symlink fails on an existing path.
    fs::remove(link);
    fs::create_symlink(file_, link);
}

}  // namespace wayfarers::testing
