#include "platform/RecordingSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wayfarers {

namespace {

constexpr std::size_t READ_PIECE = 64 * 1024;

}  // namespace

std::optional<std::string> readRecordingFile(const std::filesystem::path& path, std::string& error) {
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
    if (static_cast<std::uintmax_t>(status.st_size) > LARGEST_RECORDING) {
        error =
            path.string() + ": too large for a recording (" + std::to_string(status.st_size / (1024 * 1024)) + " MB)";
        ::close(descriptor);
        return std::nullopt;
    }
    std::string contents;
    std::string piece(READ_PIECE, '\0');
    while (contents.size() <= LARGEST_RECORDING) {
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

}  // namespace wayfarers
