// Making folders: a new folder as a copy of another one, whole or not at all, or a folder with
// the folders above it.
#pragma once

#include <filesystem>
#include <string>

namespace wayfarers {

// Copies the folder `from` (its regular files and folders; anything else, symbolic links
// included, is left out) to `to`, which must not exist or be an empty folder. The copy is made
// beside `to` under a temporary name and renamed into place, so `to` never holds half a copy.
// False, with the reason in `error` (naming the file and giving the system's words), when it
// cannot be made; nothing is left behind then.
bool copyFolder(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Makes the folder, and the folders above it that are missing; true when it is there already.
// False, with the folder and the system's words in `error`, when it cannot be made.
bool makeFolders(const std::filesystem::path& folder, std::string& error);

}  // namespace wayfarers
