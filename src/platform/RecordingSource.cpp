#include "platform/RecordingSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/RecordingFile.h"

namespace wayfarers {

namespace {

constexpr std::size_t READ_PIECE = 64 * 1024;

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = path.string() + ": " + (S_ISDIR(status.st_mode) ? "a folder, not a recording" : "not a file");
        ::close(descriptor);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > LARGEST_READ_WHOLE) {
        error =
            path.string() + ": too large for a recording (" + std::to_string(status.st_size / (1024 * 1024)) + " MB)";
        ::close(descriptor);
        return std::nullopt;
    }
    std::string contents;
    std::string piece(READ_PIECE, '\0');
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
    if (DIR* directory = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name.size() > RECORDING_EXTENSION.size() && name.ends_with(RECORDING_EXTENSION))
                names.emplace_back(name);
        }
        ::closedir(directory);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::filesystem::path> paths;
    for (const std::string& name : names) paths.push_back(folder / name);
    return paths;
}

bool recordingIsLive(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // The writer holds an exclusive lock; a shared one cannot be had while it does. Taken (for an
    // instant) it is let go at once, and nothing is written.
    const bool live = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return live;
}

}  // namespace wayfarers
