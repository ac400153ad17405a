// One game at a time in a world folder: the lock is held for the life of the process and the
// operating system releases it if the process dies.
#pragma once

#include <filesystem>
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

    // Why the folder could not be locked; empty when another game holds it.
    const std::string& failure() const { return failure_; }

private:
    // Locks the folder open at `descriptor` (named `worldFolder` in messages).
    bool lock(int descriptor, const std::filesystem::path& worldFolder);

    int descriptor_ = -1;
    std::string failure_;
};

}  // namespace wayfarers
