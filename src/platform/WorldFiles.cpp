#include "platform/WorldFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>
#include <vector>

namespace wayfarers {

namespace fs = std::filesystem;

namespace {
DiskStepHook diskStepHook = nullptr;

// A folder's listing is kept only once the folder has been left alone this long: a change made
// within the same tick of the file system's clock as an earlier one may leave the folder's time
// unchanged (a tick is a few milliseconds on Linux, two seconds on FAT), and a listing taken
// between the two would go on looking current.
constexpr time_t SETTLED_SECONDS = 3;

// The names replace() gives its temporary files: the file's own name, ".tmp-" and six characters.
constexpr std::string_view TEMPORARY_MARK = ".tmp-";
constexpr std::size_t TEMPORARY_SUFFIX_LENGTH = 11;
// How deep below the world folder start-up looks for leftover temporaries: the game writes its
// files no deeper than core\clans\clan1.txt.
constexpr int TEMPORARY_DEPTH = 2;

constexpr std::size_t COPY_PIECE = 64 * 1024;
constexpr std::size_t FOLDER_READ_BYTES = 8 * 1024;
}  // namespace

void setDiskStepHook(DiskStepHook hook) { diskStepHook = hook; }

// False, with errno set, when the hook makes this step fail.
[[nodiscard]] static bool beforeDiskStep(const fs::path& path) {
    if (diskStepHook == nullptr) return true;
    const int failure = diskStepHook(path);
    if (failure == 0) return true;
    errno = failure;
    return false;
}

std::string WorldFiles::shownPath(const fs::path& path) const {
    const fs::path relative = path.lexically_relative(root_);
    return relative.empty() || *relative.begin() == ".." ? path.string() : relative.generic_string();
}

std::string WorldFiles::shownName(std::string_view gameName) const {
    if (const auto path = resolve(gameName)) return shownPath(*path);
    std::string name(gameName);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

bool WorldFiles::failed(const fs::path& path) const {
    const int cause = errno;
    lastFailure_ = shownPath(path) + ": " + (cause != 0 ? std::strerror(cause) : "failed");
    return false;
}

WorldFiles::WorldFiles(fs::path root) : root_(std::move(root)), rootText_(root_.string()) {}

static bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

static bool settled(const timespec& changed) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return changed.tv_sec + SETTLED_SECONDS < now.tv_sec;
}

static bool sameNameInAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

static std::string joinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

const std::vector<std::string>* WorldFiles::listing(const std::string& folder) const {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    const auto known = listings_.find(folder);
    if (known != listings_.end()) {
        if (sameTime(known->second.changed, info.st_mtim)) return &known->second.names;
        listings_.erase(known);
    }
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return nullptr;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
    ::closedir(directory);
    if (settled(info.st_mtim)) return &(listings_[folder] = Listing{info.st_mtim, std::move(names)}).names;
    // A listing of a folder changed a moment ago serves this lookup only.
    lastListing_ = std::move(names);
    return &lastListing_;
}

std::optional<std::string> WorldFiles::hostPath(std::string_view gameName) const {
    if (gameName.empty() || gameName.front() == '\\' || gameName.front() == '/') return std::nullopt;
    if (gameName.find(':') != std::string_view::npos) return std::nullopt;  // "C:\..." style
    std::string path = rootText_;
    bool named = false;
    std::size_t at = 0;
    while (at < gameName.size()) {
        std::size_t end = gameName.find_first_of("\\/", at);
        if (end == std::string_view::npos) end = gameName.size();
        const std::string_view part = gameName.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        if (part == "." || part == ".." || part.find('\0') != std::string_view::npos) return std::nullopt;
        named = true;
        const std::string folder = path;
        path = joinPath(folder, part);
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) continue;
        // Not there as spelled: the first entry of the folder with the same name in any case.
        if (const std::vector<std::string>* names = listing(folder)) {
            for (const std::string& name : *names) {
                if (sameNameInAnyCase(name, part)) {
                    path = joinPath(folder, name);
                    break;
                }
            }
        }
    }
    if (!named) return std::nullopt;
    return path;
}

std::optional<fs::path> WorldFiles::resolve(std::string_view gameName) const {
    auto path = hostPath(gameName);
    if (!path) return std::nullopt;
    return fs::path(std::move(*path));
}

// Whether a folder entry is a temporary file of replace().
static bool isTemporaryName(std::string_view name) {
    const std::size_t mark = name.rfind(TEMPORARY_MARK);
    return mark != std::string_view::npos && mark > 0 && name.size() == mark + TEMPORARY_SUFFIX_LENGTH;
}

// Looks through the open folder `folder` for temporaries of replace() and removes them, then
// through its folders while `depth` allows. The entries are read straight from the system, a
// buffer at a time, with nothing kept: this runs at every start, over every folder of the world.
static void removeTemporariesIn(int folder, int depth, std::span<char> buffer) {
    std::vector<std::string> inner;
    while (true) {
        const ssize_t filled = ::getdents64(folder, buffer.data(), buffer.size());
        if (filled <= 0) break;
        for (ssize_t at = 0; at < filled;) {
            dirent64 entry{};
            std::memcpy(&entry, buffer.data() + at, std::min(sizeof entry, static_cast<std::size_t>(filled - at)));
            const char* nameStart = buffer.data() + at + offsetof(dirent64, d_name);
            if (entry.d_reclen == 0) break;
            at += entry.d_reclen;
            const std::string_view name(nameStart);
            if (name == "." || name == "..") continue;
            unsigned char type = entry.d_type;
            if (type == DT_UNKNOWN || type == DT_LNK) {
                // Links count as what they point to for files, but no linked folder is entered.
                struct stat info {};
                const int follow = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
                if (::fstatat(folder, nameStart, &info, follow) != 0) continue;
                type = S_ISREG(info.st_mode) ? DT_REG : (S_ISDIR(info.st_mode) && type != DT_LNK ? DT_DIR : DT_UNKNOWN);
            }
            if (type == DT_REG && isTemporaryName(name)) {
                ::unlinkat(folder, nameStart, 0);
            } else if (type == DT_DIR && depth > 0) {
                inner.emplace_back(name);
            }
        }
    }
    for (const std::string& name : inner) {
        const int descriptor = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) continue;
        removeTemporariesIn(descriptor, depth - 1, buffer);
        ::close(descriptor);
    }
}

void WorldFiles::removeLeftoverTemporaries() const {
    const int descriptor = ::open(rootText_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    alignas(dirent64) std::array<char, FOLDER_READ_BYTES> buffer;
    removeTemporariesIn(descriptor, TEMPORARY_DEPTH, buffer);
    ::close(descriptor);
    listings_.clear();  // the folders may have changed
}

// A regular file's contents, or nothing when it is not one or cannot be read.
static std::optional<std::string> readRegularFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    // The size read first is only a guide: a file that grows meanwhile is read to its end.
    std::string contents(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == contents.size()) contents.resize(contents.size() * 2);
        const ssize_t n = ::read(descriptor, contents.data() + filled, contents.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(descriptor);
    contents.resize(filled);
    return contents;
}

bool WorldFiles::exists(std::string_view gameName) const {
    const auto path = hostPath(gameName);
    struct stat info {};
    return path && ::stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WorldFiles::present(std::string_view gameName) const {
    const auto path = hostPath(gameName);
    struct stat info {};
    return path && ::lstat(path->c_str(), &info) == 0;
}

std::optional<std::string> WorldFiles::read(std::string_view gameName) const {
    const auto path = hostPath(gameName);
    if (!path) return std::nullopt;
    return readRegularFile(*path);
}

std::optional<std::uintmax_t> WorldFiles::size(std::string_view gameName) const {
    const auto path = hostPath(gameName);
    struct stat info {};
    if (!path || ::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(info.st_size);
}

std::optional<std::string> WorldFiles::readPart(std::string_view gameName, std::uintmax_t offset,
                                                std::size_t length) const {
    const auto path = hostPath(gameName);
    if (!path) return std::nullopt;
    const int descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    const auto total = static_cast<std::uintmax_t>(info.st_size);
    if (offset >= total || length == 0) {
        ::close(descriptor);
        return std::string();
    }
    const std::uintmax_t available = total - offset;
    std::string part(static_cast<std::size_t>(available < length ? available : length), '\0');
    std::size_t filled = 0;
    while (filled < part.size()) {
        const ssize_t n =
            ::pread(descriptor, part.data() + filled, part.size() - filled, static_cast<off_t>(offset + filled));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(descriptor);
    part.resize(filled);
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
    listings_.clear();  // the folder changes
    const bool replaced = replaceAtomically(*path, [&](int descriptor, const fs::path& temporary) {
        return writeAllAndSync(descriptor, contents, temporary);
    });
    return replaced || failed(*path);
}

bool WorldFiles::append(std::string_view gameName, std::string_view contents) const {
    const auto path = resolve(gameName);
    if (!path) return false;
    listings_.clear();  // the folder changes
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
    listings_.clear();  // the target's folder changes
    const bool copied = replaceAtomically(*to, [&](int descriptor, const fs::path& temporary) {
        if (!beforeDiskStep(temporary)) return false;
        // Not zeroed first: only what a read fills is touched, a few pages for a short board.
        const std::unique_ptr<char[]> piece(new char[COPY_PIECE]);
        while (true) {
            const ssize_t n = ::read(source, piece.get(), COPY_PIECE);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            const std::string_view bytes(piece.get(), static_cast<std::size_t>(n));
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
    listings_.clear();  // the folder changes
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
    listings_.clear();  // a file is made and removed there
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
    listings_.clear();  // the folder changes
    std::error_code error;
    if (fs::exists(*path, error) && !beforeDiskStep(*path)) return failed(*path);
    fs::remove(*path, error);
    if (!error) return true;
    errno = error.value();
    return failed(*path);
}

}  // namespace wayfarers
