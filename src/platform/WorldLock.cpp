#include "platform/WorldLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/WorldFiles.h"

namespace wayfarers {

namespace {

// What the waiting thread sends when its wait is over: this for a lock taken, else the error.
constexpr unsigned char LOCK_TAKEN = 0;

// Takes the lock on `folder`, sleeping until the game that holds it has ended, then says how it
// went on `report` and closes both (its own copies: the lock stays with the folder's shared open
// description, which the game holds too).
void waitForLock(int folder, int report) {
    int error = 0;
    while (::flock(folder, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    const unsigned char said = error == 0 ? LOCK_TAKEN : static_cast<unsigned char>(error > 255 ? EIO : error);
    while (::write(report, &said, 1) < 0 && errno == EINTR) {
    }
    ::close(report);
    ::close(folder);
}

// A descriptor of its own for the folder the world files opened, or -1.
int openFolder(const WorldFiles& files) {
    if (!files.opened()) return -1;
    return ::openat(files.folderHandle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

WorldLock::~WorldLock() {
    if (waitEnded_ >= 0) ::close(waitEnded_);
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
    return lock(openFolder(files), files.root());
}

bool WorldLock::lock(int descriptor, const std::filesystem::path& worldFolder) {
    // The folder itself is locked, so no lock file is left behind in the world.
    folderText_ = worldFolder.string();
    descriptor_ = descriptor;
    if (descriptor_ < 0) {
        failure_ = folderText_ + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) failure_ = folderText_ + ": " + std::strerror(errno);
        ::close(descriptor_);
        descriptor_ = -1;
        return false;
    }
    return true;
}

int WorldLock::startWaiting(const WorldFiles& files) {
    failure_.clear();
    folderText_ = files.root().string();
    if (descriptor_ < 0) descriptor_ = openFolder(files);
    std::array<int, 2> pipe{-1, -1};
    const int threadsFolder = descriptor_ >= 0 ? ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0) : -1;
    if (threadsFolder < 0 || ::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        failure_ = files.opened() ? folderText_ + ": " + std::strerror(errno) : files.openFailure();
        if (threadsFolder >= 0) ::close(threadsFolder);
        return -1;
    }
    // The thread takes no signal: they all go to the thread that watches the terminal.
    sigset_t all;
    sigfillset(&all);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        // Left to run on its own: a game that stops waiting ends the program, and the thread with it.
        std::thread(waitForLock, threadsFolder, pipe[1]).detach();
    } catch (const std::system_error& error) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        failure_ = folderText_ + ": " + error.what();
        ::close(threadsFolder);
        ::close(pipe[0]);
        ::close(pipe[1]);
        return -1;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    waitEnded_ = pipe[0];
    return waitEnded_;
}

bool WorldLock::finishWaiting() {
    unsigned char said = EIO;
    ssize_t n = 0;
    while ((n = ::read(waitEnded_, &said, 1)) < 0 && errno == EINTR) {
    }
    ::close(waitEnded_);
    waitEnded_ = -1;
    if (n == 1 && said == LOCK_TAKEN) return true;
    failure_ = folderText_ + ": " + std::strerror(n == 1 ? said : EIO);
    return false;
}

void WorldLock::markTurnStart(std::time_t now) {
    if (descriptor_ < 0 || now < 0) return;
    struct flock mark {};
    mark.l_type = F_RDLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = static_cast<off_t>(now);
    mark.l_len = 1;
    // A folder whose file system keeps no such locks shows waiting games no time: nothing more.
    ::fcntl(descriptor_, F_OFD_SETLK, &mark);
}

std::optional<std::time_t> WorldLock::turnBeganAt(const WorldFiles& files) {
    const int folder = openFolder(files);
    if (folder < 0) return std::nullopt;
    // The first lock that a write lock over the whole folder would meet: the holder's mark.
    struct flock asked {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    asked.l_start = 0;
    asked.l_len = 0;
    const bool answered = ::fcntl(folder, F_OFD_GETLK, &asked) == 0;
    ::close(folder);
    if (!answered || asked.l_type == F_UNLCK) return std::nullopt;
    return static_cast<std::time_t>(asked.l_start);
}

}  // namespace wayfarers
