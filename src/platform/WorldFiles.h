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

// The most the game reads of a file it reads whole. Every file of a world but the message board
// holds a few kilobytes; a longer one is refused as unreadable rather than held in memory. The
// board, which grows without end, is only ever read a piece at a time.
inline constexpr std::uintmax_t WHOLE_FILE_LIMIT = 1024 * 1024;

// The folder is opened once, when the world files are made, and every read and write goes through
// that handle: a world folder renamed or deleted while a run plays is still the world (or is
// gone), never some other folder that now has its name. No symbolic link below the world folder
// is followed, and only regular files are read or replaced; folders are never created.
class WorldFiles {
public:
    explicit WorldFiles(std::filesystem::path root);
    ~WorldFiles();
    WorldFiles(const WorldFiles&) = delete;
    WorldFiles& operator=(const WorldFiles&) = delete;

    // The folder as it was named when opened, for messages and tools.
    const std::filesystem::path& root() const { return root_; }

    // False when the world folder could not be opened; openFailure() then says why. Every read of
    // such a world finds nothing and every change fails.
    bool opened() const { return folder_ >= 0; }
    const std::string& openFailure() const { return openFailure_; }

    // The open world folder, for the lock that keeps a second game out of it.
    int folderHandle() const { return folder_; }

    // Removes the temporary files that a replacement cut short by a crash leaves beside the
    // world's files: regular files named exactly as replace() names its temporaries, nothing
    // else. Only safe while this process holds the world's lock.
    void removeLeftoverTemporaries() const;

    // The host path of a game file name, under the world folder as it was named when opened. Each
    // component is matched without regard to case against what exists; components that do not
    // exist keep the spelling given. Names that would leave the world folder (absolute, or with
    // "..") give nothing. For messages and tools: the game's own reads and writes never use it.
    std::optional<std::filesystem::path> resolve(std::string_view gameName) const;

    // True for a regular file at this name.
    bool exists(std::string_view gameName) const;

    // True when anything at all is at this name (even what cannot be read as a file, or a folder
    // on the way that cannot be passed), so a reader can tell a missing file from one it failed
    // to read.
    bool present(std::string_view gameName) const;

    // The whole file, or nothing when it cannot be read (lastFailure says why): missing, not a
    // regular file, reached through a symbolic link, or longer than WHOLE_FILE_LIMIT.
    std::optional<std::string> read(std::string_view gameName) const;

    // The file's length in bytes, or nothing when it cannot be opened.
    std::optional<std::uintmax_t> size(std::string_view gameName) const;

    // Up to `length` bytes from `offset` on (fewer at the end of the file, none past it), or
    // nothing when it cannot be read. Lets a long file be read a piece at a time.
    std::optional<std::string> readPart(std::string_view gameName, std::uintmax_t offset, std::size_t length) const;

    // Replaces the file atomically: the new contents go to a temporary file beside it, which
    // is flushed to disk and then renamed over the old one. False when that fails.
    bool replace(std::string_view gameName, std::string_view contents) const;

    // Appends to the file (creating it when missing, but never its folder).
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
    // The same without the file's name ("No space left on device").
    const std::string& lastFailureReason() const { return lastFailureReason_; }

private:
    // Where a game file stands: the open folder that holds it and its name there.
    struct Place;
    struct Listing {
        timespec changed;  // the folder's time of change when it was listed
        std::vector<std::string> names;
    };

    // Walks from the world folder to the folder of the name's last component (or, for a folder
    // name, to that folder itself); nothing when the name would leave the world folder.
    enum class Target { File, Folder };
    std::optional<Place> place(std::string_view gameName, Target target = Target::File) const;
    // The name of the folder entry `part` of the open folder `folder` (listed as `key`): as
    // spelled when it is there, else the first entry with the same name in any case.
    std::string spelling(int folder, const std::string& key, std::string_view part) const;
    // The names in an open folder, or nothing when it cannot be read. The listing is kept for
    // later lookups unless the folder changed too recently to trust it.
    const std::vector<std::string>* listing(int folder, const std::string& key) const;
    // Opens the file of `where` for reading: a regular file, reached without links. The
    // descriptor, or -1 (lastFailure says why); `length` is set to the file's length.
    int openForReading(const Place& where, std::uintmax_t& length) const;
    // Writes new contents for the file of `where` beside it and renames them over it.
    template <typename Fill>
    bool replaceAt(const Place& where, Fill fill) const;
    // Records why an operation on `relative` failed, from `cause` (an errno value) or in words,
    // and gives false.
    bool failed(const std::string& relative, int cause) const;
    bool failed(const std::string& relative, const std::string& reason) const;
    bool failedOutside(std::string_view gameName) const;
    // The host path of a name below the world folder, for the disk-step hook.
    std::filesystem::path hostPath(const std::string& relative) const;

    std::filesystem::path root_;
    int folder_ = -1;
    int openError_ = 0;  // why the folder could not be opened, as an errno value
    std::string openFailure_;
    mutable std::string lastFailure_;
    mutable std::string lastFailureReason_;
    mutable std::map<std::string, Listing> listings_;
    mutable std::vector<std::string> lastListing_;
};

}  // namespace wayfarers
