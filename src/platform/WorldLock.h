// One game at a time in a world folder: the lock is held for the life of the process and the
// operating system releases it if the process dies.
#pragma once

#include <filesystem>
#include <string>

namespace wayfarers {

class WorldLock {
public:
    WorldLock() = default;
    ~WorldLock();
    WorldLock(const WorldLock&) = delete;
    WorldLock& operator=(const WorldLock&) = delete;

    // False when another process holds the world folder, or when the folder cannot be locked at
    // all (then failure() says why): a game never runs unlocked.
    bool acquire(const std::filesystem::path& worldFolder);

    // Why the folder could not be locked; empty when another game holds it.
    const std::string& failure() const { return failure_; }

private:
    int descriptor_ = -1;
    std::string failure_;
};

}  // namespace wayfarers
