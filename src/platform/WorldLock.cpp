#include "platform/WorldLock.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>

#include "platform/WorldFiles.h"

namespace wayfarers {

WorldLock::~WorldLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool WorldLock::acquire(const std::filesystem::path& worldFolder) {
    failure_.clear();
    return lock(::open(worldFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), worldFolder);
}

bool WorldLock::acquire(const WorldFiles& files) {
    failure_.clear();
    if (!files.opened()) {
        failure_ = files.openFailure();
        return false;
    }
    // A descriptor of its own for the same folder: the lock is the folder's, not the name's.
    return lock(::openat(files.folderHandle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), files.root());
}

bool WorldLock::lock(int descriptor, const std::filesystem::path& worldFolder) {
    // The folder itself is locked, so no lock file is left behind in the world.
    descriptor_ = descriptor;
    if (descriptor_ < 0) {
        failure_ = worldFolder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) failure_ = worldFolder.string() + ": " + std::strerror(errno);
        ::close(descriptor_);
        descriptor_ = -1;
        return false;
    }
    return true;
}

}  // namespace wayfarers
