/*
 * Reads recordings from a world's records folder, either whole for replay or bit by bit while a
 * run is still writing one. Whether a file is still being written is decided by asking, without
 * taking anything, whether some open file description holds a lock that a reader would meet.
 * RecordingFollower keeps one descriptor, its path and a read offset between calls to look(). When
 * the followed file has no writer left, look() moves to the most recently changed recording that
 * is live, leaving behind the file it was on.
 */
#include "platform/RecordingSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/RecordingFile.h"

namespace wayfarers {

namespace {

// The size of each read, both for whole files and for each step of following.
constexpr std::size_t READ_PIECE = 64 * 1024;

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    // If fstat fails, status stays zeroed, so S_ISDIR is false and the message says "not a file".
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path.string() + ": " + (S_ISDIR(status.st_mode) ? "a folder, not a recording" : "not a file");
        ::close(descriptor);
        return std::nullopt;
    }
    // The size is checked before reading so that a huge file is refused without being read. The
    // message rounds down, so a file of 256 MB and one byte is reported as "256 MB".
    if (static_cast<std::uintmax_t>(status.st_size) > LARGEST_READ_WHOLE) {
        error =
            path.string() + ": too large for a recording (" + std::to_string(status.st_size / (1024 * 1024)) + " MB)";
        ::close(descriptor);
        return std::nullopt;
    }
    std::string contents;
    std::string piece(READ_PIECE, '\0');
    // The loop stops once more than LARGEST_READ_WHOLE bytes are gathered, so a file that grows
    // after the size check is not read without limit.
    while (contents.size() <= LARGEST_READ_WHOLE) {
        const ssize_t n = ::read(descriptor, piece.data(), piece.size());
        if (n > 0) {
            contents.append(piece, 0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0) {
            error = path.string() + ": " + std::strerror(errno);
            ::close(descriptor);
            return std::nullopt;
        } else {
            break;
        }
    }
    ::close(descriptor);
    return contents;
}

std::vector<std::filesystem::path> recordingsOf(const std::filesystem::path& worldFolder) {
    const std::filesystem::path folder = worldFolder / RECORDS_FOLDER;
    std::vector<std::string> names;
    // A missing or unreadable folder leaves names empty, so the result is empty.
    if (DIR* directory = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            // The name must be longer than the extension, so a file named only by the extension is
            // left out.
            if (name.size() > RECORDING_EXTENSION.size() && name.ends_with(RECORDING_EXTENSION))
                names.emplace_back(name);
        }
        ::closedir(directory);
    }
    // Plain byte order of the names, so each call lists the same files in the same order.
    std::sort(names.begin(), names.end());
    std::vector<std::filesystem::path> paths;
    for (const std::string& name : names) paths.push_back(folder / name);
    return paths;
}

namespace {

// Whether the writer of the file behind an open descriptor still holds its lock. The system is
// only asked which lock a reader would meet: nothing is taken, so the writer is never in the way.
bool lockedByWriter(int descriptor) {
    struct flock asked {};
    asked.l_type = F_RDLCK;
    asked.l_whence = SEEK_SET;
    // With l_start and l_len zero, the question covers the whole file. A failing fcntl counts as
    // no writer.
    return ::fcntl(descriptor, F_OFD_GETLK, &asked) == 0 && asked.l_type != F_UNLCK;
}

// The time of a file's last change, or nothing.
std::optional<timespec> changedAt(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_mtim;
}

}  // namespace

bool recordingIsLive(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool live = lockedByWriter(descriptor);
    ::close(descriptor);
    return live;
}

RecordingFollower::~RecordingFollower() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void RecordingFollower::follow(const std::filesystem::path& path) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    path_ = path;
    read_ = 0;
    // A file that failed to open, or has no writer, is followed as ended, so the next look()
    // searches again.
    live_ = descriptor_ >= 0 && lockedByWriter(descriptor_);
}

std::string RecordingFollower::look(bool& another) {
    another = false;
    // The search runs only when nothing is followed or the followed file has ended. While the
    // followed one is live, the search is skipped.
    if (descriptor_ < 0 || !live_) {
        // The live recording is being written: the most recently changed one, nearly always.
        std::vector<std::pair<timespec, std::filesystem::path>> candidates;
        for (const std::filesystem::path& path : recordingsOf(world_)) {
            // The file just followed is skipped, so a finished recording is never picked again.
            if (path == path_) continue;
            if (const auto changed = changedAt(path)) candidates.emplace_back(*changed, path);
        }
        // Newest change first: seconds decide, and nanoseconds break ties.
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec > b.first.tv_sec
                                                    : a.first.tv_nsec > b.first.tv_nsec;
        });
        for (const auto& candidate : candidates) {
            if (!recordingIsLive(candidate.second)) continue;
            follow(candidate.second);
            another = descriptor_ >= 0;
            break;
        }
        // If no live recording is found, an ended one that is still open keeps being read to its
        // end.
        if (descriptor_ < 0) return "";
    }
    // Whatever was added; the writer's lock is looked at before the reading, so nothing written
    // before the run ended is missed.
    live_ = lockedByWriter(descriptor_);
    std::string added;
    std::string piece(READ_PIECE, '\0');
    while (true) {
        // pread at read_ does not depend on the descriptor's own position. Example: after 70000
        // bytes, read_ is 70000 and the next read starts there. An error other than EINTR ends the
        // loop and returns what was read so far.
        const ssize_t n = ::pread(descriptor_, piece.data(), piece.size(), static_cast<off_t>(read_));
        if (n > 0) {
            added.append(piece, 0, static_cast<std::size_t>(n));
            read_ += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return added;
}

}  // namespace wayfarers
