#include "platform/WorldLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace wayfarers {

WorldLock::~WorldLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool WorldLock::acquire(const std::filesystem::path& worldFolder) {
    // The folder itself is locked, so no lock file is left behind in the world.
    descriptor_ = ::open(worldFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) return true;  // a missing folder is reported by the start-up itself
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
        return false;
    }
    return true;
}

}  // namespace wayfarers
