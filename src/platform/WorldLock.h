// One game at a time in a world folder: the lock is held for the life of the process and the
// operating system releases it if the process dies. A game may also wait for the world (without
// using the processor), and the game that holds it tells when its turn began.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace wayfarers {

class WorldFiles;

class WorldLock {
public:
    WorldLock() = default;
    ~WorldLock();
    WorldLock(const WorldLock&) = delete;
    WorldLock& operator=(const WorldLock&) = delete;

    // False when another process holds the world folder, or when the folder cannot be locked at
    // all (then failure() says why): a game never runs unlocked.
    bool acquire(const std::filesystem::path& worldFolder);
    // The same for the folder the world files opened, whatever name it has now.
    bool acquire(const WorldFiles& files);

    // Starts waiting for the folder that the world files opened and another game holds: a thread
    // of its own sleeps in the system's lock call (the system hands the lock to one waiting game
    // at a time). Returns a descriptor that becomes readable once the wait is over, for the
    // caller to sleep on along with its terminal; -1 when the wait cannot start (failure() says
    // why).
    int startWaiting(const WorldFiles& files);
    // Once that descriptor is readable: true when the lock is held; false with failure() set.
    bool finishWaiting();

    // Marks the start of this game's turn, for games waiting for the world (turnBeganAt). The
    // mark is a shared lock on one byte of the folder at the offset of the time in seconds since
    // 1970, so nothing is written into the world and the mark goes with the process. Call it once
    // the lock is held.
    void markTurnStart(std::time_t now);
    // When the turn of the game holding the world began, or nothing when no mark can be read.
    static std::optional<std::time_t> turnBeganAt(const WorldFiles& files);

    // Why the folder could not be locked; empty when another game holds it.
    const std::string& failure() const { return failure_; }

private:
    // Locks the folder open at `descriptor` (named `worldFolder` in messages).
    bool lock(int descriptor, const std::filesystem::path& worldFolder);

    int descriptor_ = -1;
    int waitEnded_ = -1;  // the read end of the waiting thread's pipe
    std::string folderText_;
    std::string failure_;
};

}  // namespace wayfarers
