// One game at a time in a world folder: the lock is held for the life of the process and the
// operating system releases it if the process dies.
#pragma once

#include <filesystem>

namespace wayfarers {

class WorldLock {
public:
    WorldLock() = default;
    ~WorldLock();
    WorldLock(const WorldLock&) = delete;
    WorldLock& operator=(const WorldLock&) = delete;

    // False when another process holds the world folder.
    bool acquire(const std::filesystem::path& worldFolder);

private:
    int descriptor_ = -1;
};

}  // namespace wayfarers
