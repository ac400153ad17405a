#include "platform/FolderChanges.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace wayfarers {

namespace {

// What is noticed: a recording made or renamed, a line written, a run's end (its file closed).
// Reading, opening and closing after reading are not: a watcher's own reads wake nobody.
constexpr uint32_t NOTICED = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE;

}  // namespace

FolderChanges::FolderChanges() : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderChanges::~FolderChanges() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool FolderChanges::watch(const std::filesystem::path& folder) {
    if (descriptor_ < 0) return false;
    return ::inotify_add_watch(descriptor_, folder.c_str(), NOTICED | IN_ONLYDIR) >= 0;
}

void FolderChanges::clear() {
    if (descriptor_ < 0) return;
    alignas(inotify_event) std::array<char, 4096> notices{};
    while (true) {
        const ssize_t n = ::read(descriptor_, notices.data(), notices.size());
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        return;  // none left (EAGAIN), or nothing more to be had
    }
}

}  // namespace wayfarers
