// The world folder: the game names its files "core\x.txt" style, relative to the world folder;
// here those names are mapped onto the host, each component matched without regard to case.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfarers {

// Called just before each change the world files make on disk (a file created, written, flushed,
// renamed or removed, a folder flushed), with the path concerned. Tests set it to stop the
// program at every step of a save and look at what a crash there would leave, or to make that
// step fail: the hook returns 0 to let the step go on, or the error number it fails with.
using DiskStepHook = int (*)(const std::filesystem::path& path);
void setDiskStepHook(DiskStepHook hook);

class WorldFiles {
public:
    explicit WorldFiles(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Removes the temporary files that a replacement cut short by a crash leaves beside the
    // world's files. Only safe while this process holds the world's lock.
    void removeLeftoverTemporaries() const;

    // The host path of a game file name. Each component is matched without regard to case
    // against what exists; components that do not exist keep the spelling given.
    // Names that would leave the world folder (absolute, or with "..") give nothing.
    // A name found as spelled costs one look at the disk. For one spelled otherwise the folder
    // is listed; the listing is kept while the folder's time of change stays as it was (and the
    // game's own changes drop every listing), so a lookup never misses what is on the disk.
    std::optional<std::filesystem::path> resolve(std::string_view gameName) const;

    // True for a regular file at this name.
    bool exists(std::string_view gameName) const;

    // True when anything at all is at this name (even what cannot be read as a file), so a
    // reader can tell a missing file from one it failed to read.
    bool present(std::string_view gameName) const;

    // The whole file, or nothing when it cannot be opened.
    std::optional<std::string> read(std::string_view gameName) const;

    // The file's length in bytes, or nothing when it cannot be opened.
    std::optional<std::uintmax_t> size(std::string_view gameName) const;

    // Up to `length` bytes from `offset` on (fewer at the end of the file, none past it), or
    // nothing when it cannot be opened. Lets a long file be read a piece at a time.
    std::optional<std::string> readPart(std::string_view gameName, std::uintmax_t offset, std::size_t length) const;

    // Replaces the file atomically: the new contents go to a temporary file beside it, which
    // is flushed to disk and then renamed over the old one. False when that fails.
    bool replace(std::string_view gameName, std::string_view contents) const;

    // Appends to the file (creating it when missing).
    bool append(std::string_view gameName, std::string_view contents) const;

    // Copies a file, replacing the target atomically. False when the source cannot be read.
    // `eachPiece`, when given, sees the copied bytes a piece at a time, in order.
    bool copy(std::string_view fromName, std::string_view toName,
              const std::function<void(std::string_view)>& eachPiece = nullptr) const;

    // Renames a file over another atomically. False when the source is missing or it fails.
    bool rename(std::string_view fromName, std::string_view toName) const;

    // Deletes a file; a missing file is not an error.
    bool remove(std::string_view gameName) const;

    // True when a file can be made in the folder of `gameFolder` ("core"): a world that cannot be
    // written is found out at start-up, before a day is played that could not be saved.
    bool canWriteIn(std::string_view gameFolder) const;

    // A game file name as the system writes it under the world folder, for messages:
    // "core\\PLAYER1.sav" that exists as core/player1.sav gives "core/player1.sav".
    std::string shownName(std::string_view gameName) const;

    // Why the last change or read that failed did so: the file, as named under the world folder,
    // and the system's words ("core/player1.sav: No space left on device").
    const std::string& lastFailure() const { return lastFailure_; }

private:
    struct Listing {
        timespec changed;  // the folder's time of change when it was listed
        std::vector<std::string> names;
    };

    std::optional<std::string> hostPath(std::string_view gameName) const;
    // The names in a folder, or nothing when it cannot be read. The listing is kept for later
    // lookups unless the folder changed too recently to trust it.
    const std::vector<std::string>* listing(const std::string& folder) const;
    // Records why an operation on `path` failed, from errno, and gives false.
    bool failed(const std::filesystem::path& path) const;
    // A host path as messages show it: relative to the world folder when inside it.
    std::string shownPath(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    std::string rootText_;
    mutable std::string lastFailure_;
    mutable std::map<std::string, Listing> listings_;
    mutable std::vector<std::string> lastListing_;
};

}  // namespace wayfarers
