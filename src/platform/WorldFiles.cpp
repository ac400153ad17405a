#include "platform/WorldFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "base/Numbers.h"

namespace wayfarers {

namespace fs = std::filesystem;

namespace {
DiskStepHook diskStepHook = nullptr;
}

void setDiskStepHook(DiskStepHook hook) { diskStepHook = hook; }

// False, with errno set, when the hook makes this step fail.
[[nodiscard]] static bool beforeDiskStep(const fs::path& path) {
    if (diskStepHook == nullptr) return true;
    const int failure = diskStepHook(path);
    if (failure == 0) return true;
    errno = failure;
    return false;
}

bool WorldFiles::failed(const fs::path& path) const {
    const int cause = errno;
    std::error_code error;
    const fs::path relative = path.lexically_relative(root_);
    const std::string shown = relative.empty() || *relative.begin() == ".." ? path.string() : relative.generic_string();
    lastFailure_ = shown + ": " + (cause != 0 ? std::strerror(cause) : "failed");
    return false;
}

WorldFiles::WorldFiles(fs::path root) : root_(std::move(root)) {}

static std::vector<std::string> splitComponents(std::string_view name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

std::optional<fs::path> WorldFiles::resolve(std::string_view gameName) const {
    if (gameName.empty() || gameName.front() == '\\' || gameName.front() == '/') return std::nullopt;
    if (gameName.find(':') != std::string_view::npos) return std::nullopt;  // "C:\..." style
    const std::vector<std::string> parts = splitComponents(gameName);
    if (parts.empty()) return std::nullopt;
    fs::path path = root_;
    for (const std::string& part : parts) {
        if (part == "." || part == ".." || part.find('\0') != std::string::npos) return std::nullopt;
        fs::path exact = path / part;
        std::error_code error;
        if (fs::exists(exact, error)) {
            path = exact;
            continue;
        }
        const std::string wanted = lowerCase(part);
        fs::path found;
        if (fs::is_directory(path, error)) {
            for (const auto& entry : fs::directory_iterator(path, error)) {
                if (lowerCase(entry.path().filename().string()) == wanted) {
                    found = entry.path();
                    break;
                }
            }
        }
        path = found.empty() ? exact : found;
    }
    return path;
}

void WorldFiles::removeLeftoverTemporaries() const {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it.depth() > 2) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(".tmp-");
        // The names replace() makes: the file's own name, ".tmp-" and six characters.
        if (mark != std::string::npos && mark > 0 && name.size() == mark + 11 && it->is_regular_file(error)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

bool WorldFiles::exists(std::string_view gameName) const {
    const auto path = resolve(gameName);
    std::error_code error;
    return path && fs::is_regular_file(*path, error);
}

bool WorldFiles::present(std::string_view gameName) const {
    const auto path = resolve(gameName);
    std::error_code error;
    return path && fs::symlink_status(*path, error).type() != fs::file_type::not_found && !error;
}

std::optional<std::string> WorldFiles::read(std::string_view gameName) const {
    const auto path = resolve(gameName);
    if (!path) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*path, error)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    // A read that failed part of the way is no file at all, not a shorter one.
    if (in.bad()) return std::nullopt;
    return contents.str();
}

std::optional<std::uintmax_t> WorldFiles::size(std::string_view gameName) const {
    const auto path = resolve(gameName);
    if (!path) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*path, error)) return std::nullopt;
    const std::uintmax_t bytes = fs::file_size(*path, error);
    if (error) return std::nullopt;
    return bytes;
}

std::optional<std::string> WorldFiles::readPart(std::string_view gameName, std::uintmax_t offset,
                                                std::size_t length) const {
    const auto path = resolve(gameName);
    if (!path) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(*path, error)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::uintmax_t total = fs::file_size(*path, error);
    if (error) return std::nullopt;
    if (offset >= total || length == 0) return std::string();
    const std::uintmax_t available = total - offset;
    std::string part(static_cast<std::size_t>(available < length ? available : length), '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    part.resize(static_cast<std::size_t>(in.gcount()));
    return part;
}

static bool writeAll(int descriptor, std::string_view contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

static bool writeAllAndSync(int descriptor, std::string_view contents, const fs::path& path) {
    if (!beforeDiskStep(path) || !writeAll(descriptor, contents)) return false;
    return beforeDiskStep(path) && ::fsync(descriptor) == 0;
}

// The new contents go to a temporary file beside `path` (written by `fill`, which also flushes
// it to disk), which is then renamed over the old file; the rename is made durable too.
// A replaced file keeps the old file's permission bits; a new file follows the umask.
static mode_t permissionsFor(const fs::path& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// On failure errno says why; the old file is untouched and no temporary file is left.
template <typename Fill>
static bool replaceAtomically(const fs::path& path, Fill fill) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::string temporary = path.string() + ".tmp-XXXXXX";
    if (!beforeDiskStep(temporary)) return false;
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return false;
    bool replaced = fill(descriptor, fs::path(temporary));
    ::fchmod(descriptor, permissionsFor(path));
    replaced = ::close(descriptor) == 0 && replaced;
    replaced = replaced && beforeDiskStep(path) && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!replaced) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        errno = cause;
        return false;
    }
    // The rename is made durable too; a folder that cannot be flushed still holds the new file.
    if (!beforeDiskStep(path.parent_path())) return true;
    const int directory = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool WorldFiles::replace(std::string_view gameName, std::string_view contents) const {
    const auto path = resolve(gameName);
    if (!path) return false;
    const bool replaced = replaceAtomically(*path, [&](int descriptor, const fs::path& temporary) {
        return writeAllAndSync(descriptor, contents, temporary);
    });
    return replaced || failed(*path);
}

bool WorldFiles::append(std::string_view gameName, std::string_view contents) const {
    const auto path = resolve(gameName);
    if (!path) return false;
    std::error_code error;
    fs::create_directories(path->parent_path(), error);
    if (!beforeDiskStep(*path)) return failed(*path);
    const int descriptor = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (descriptor < 0) return failed(*path);
    // An append cut short (a full disk) would leave half an entry that spoils every later read:
    // the file is put back to its old length.
    struct stat before {};
    const bool measured = ::fstat(descriptor, &before) == 0;
    bool written = writeAllAndSync(descriptor, contents, *path);
    const int cause = errno;
    if (!written && measured && ::ftruncate(descriptor, before.st_size) == 0) ::fsync(descriptor);
    written = ::close(descriptor) == 0 && written;
    if (written) return true;
    errno = cause;
    return failed(*path);
}

bool WorldFiles::copy(std::string_view fromName, std::string_view toName,
                      const std::function<void(std::string_view)>& eachPiece) const {
    // A piece at a time: the board grows without end, and a copy must not hold it all in memory.
    const auto from = resolve(fromName);
    const auto to = resolve(toName);
    std::error_code error;
    if (!from || !to) return false;
    if (!fs::is_regular_file(*from, error)) {
        errno = error ? error.value() : EISDIR;
        return failed(*from);
    }
    const int source = ::open(from->c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return failed(*from);
    const bool copied = replaceAtomically(*to, [&](int descriptor, const fs::path& temporary) {
        if (!beforeDiskStep(temporary)) return false;
        std::vector<char> piece(64 * 1024);
        while (true) {
            const ssize_t n = ::read(source, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            const std::string_view bytes(piece.data(), static_cast<std::size_t>(n));
            if (!writeAll(descriptor, bytes)) return false;
            if (eachPiece) eachPiece(bytes);
        }
        return beforeDiskStep(temporary) && ::fsync(descriptor) == 0;
    });
    const int cause = errno;
    ::close(source);
    errno = cause;
    return copied || failed(*to);
}

bool WorldFiles::rename(std::string_view fromName, std::string_view toName) const {
    const auto from = resolve(fromName);
    const auto to = resolve(toName);
    if (!from || !to) return false;
    if (!beforeDiskStep(*to) || ::rename(from->c_str(), to->c_str()) != 0) return failed(*to);
    if (!beforeDiskStep(to->parent_path())) return true;
    const int directory = ::open(to->parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool WorldFiles::canWriteIn(std::string_view gameFolder) const {
    const auto folder = resolve(gameFolder);
    if (!folder) return false;
    std::string probe = (*folder / ".write-test-XXXXXX").string();
    if (!beforeDiskStep(probe)) return failed(*folder);
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) return failed(*folder);
    ::close(descriptor);
    ::unlink(probe.c_str());
    return true;
}

bool WorldFiles::remove(std::string_view gameName) const {
    const auto path = resolve(gameName);
    if (!path) return false;
    std::error_code error;
    if (fs::exists(*path, error) && !beforeDiskStep(*path)) return failed(*path);
    fs::remove(*path, error);
    if (!error) return true;
    errno = error.value();
    return failed(*path);
}

}  // namespace wayfarers
