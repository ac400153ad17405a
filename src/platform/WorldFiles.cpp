#include "platform/WorldFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/WholeWrite.h"

namespace wayfarers {

namespace fs = std::filesystem;

namespace {
DiskStepHook diskStepHook = nullptr;

// A folder's listing is kept only once the folder has been left alone this long: a change made
// within the same tick of the file system's clock as an earlier one may leave the folder's time
// unchanged (a tick is a few milliseconds on Linux, two seconds on FAT), and a listing taken
// between the two would go on looking current.
constexpr time_t SETTLED_SECONDS = 3;

// The names replace() gives its temporary files: the file's own name, ".tmp-" and six letters or
// digits drawn at random. Start-up removes exactly these, and nothing that merely looks alike.
constexpr std::string_view TEMPORARY_MARK = ".tmp-";
constexpr std::size_t TEMPORARY_RANDOM_LENGTH = 6;
constexpr std::string_view TEMPORARY_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// How many names are drawn before a temporary file is given up: a clash needs another file of
// that very name.
constexpr int TEMPORARY_ATTEMPTS = 100;
// The file made and removed to learn whether a folder can be written: a temporary file of its own.
constexpr std::string_view WRITE_PROBE = ".write-test";
// How deep below the world folder start-up looks for leftover temporaries: the game writes its
// files no deeper than core\clans\clan1.txt.
constexpr int TEMPORARY_DEPTH = 2;

constexpr std::size_t COPY_PIECE = 64 * 1024;
constexpr std::size_t FOLDER_READ_BYTES = 8 * 1024;

// A folder on the way to a file is opened only to name it (no right to read it is needed to pass
// through), and never through a symbolic link.
constexpr int FOLDER_ON_THE_WAY = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A file is read only when it is not a symbolic link, and is opened without waiting: a named pipe
// in place of a file would otherwise hold the open until something writes to it.
constexpr int FILE_FOR_READING = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

constexpr const char* SYMBOLIC_LINK_REASON = "a symbolic link, which the game does not follow";
constexpr const char* NOT_A_FILE_REASON = "not a regular file";

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }
    // Closes it now; false when closing reports an error (a write that did not reach the disk).
    bool close() {
        const int descriptor = std::exchange(descriptor_, -1);
        return descriptor < 0 || ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return folder;
    std::string path = folder;
    path += '/';
    path += name;
    return path;
}

}  // namespace

struct WorldFiles::Place {
    Descriptor held;        // the folder's own handle, when it is not the world folder itself
    int folder = -1;        // the open folder that holds the name; -1 when the way there failed
    int failure = 0;        // why the way failed, as an errno value
    std::string folderKey;  // that folder below the world folder ("core/clans"), as on the disk
    std::string name;       // the last component, as on the disk when it is there; empty for a folder

    std::string relative() const { return joined(folderKey, name); }
};

void setDiskStepHook(DiskStepHook hook) { diskStepHook = hook; }

// False, with errno set, when the hook makes this step fail.
[[nodiscard]] static bool beforeDiskStep(const fs::path& path) {
    if (diskStepHook == nullptr) return true;
    const int failure = diskStepHook(path);
    if (failure == 0) return true;
    errno = failure;
    return false;
}

WorldFiles::WorldFiles(fs::path root) : root_(std::move(root)) {
    folder_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be passed through but not listed is still a world, though not one that
    // can be locked.
    if (folder_ < 0 && errno == EACCES) folder_ = ::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        openError_ = errno;
        openFailure_ = root_.string() + ": " + std::strerror(openError_);
    }
}

WorldFiles::~WorldFiles() {
    if (folder_ >= 0) ::close(folder_);
}

fs::path WorldFiles::hostPath(const std::string& relative) const { return root_ / relative; }

bool WorldFiles::failed(const std::string& relative, const std::string& reason) const {
    lastFailureReason_ = reason;
    lastFailure_ = relative + ": " + reason;
    return false;
}

bool WorldFiles::failed(const std::string& relative, int cause) const {
    if (cause == ELOOP) return failed(relative, std::string(SYMBOLIC_LINK_REASON));
    return failed(relative, std::string(cause != 0 ? std::strerror(cause) : "failed"));
}

bool WorldFiles::failedOutside(std::string_view gameName) const {
    return failed(std::string(gameName), std::string("the name leads outside the world folder"));
}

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

const std::vector<std::string>* WorldFiles::listing(int folder, const std::string& key) const {
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    const auto known = listings_.find(key);
    if (known != listings_.end()) {
        if (sameTime(known->second.changed, info.st_mtim)) return &known->second.names;
        listings_.erase(known);
    }
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) return nullptr;
    DIR* directory = ::fdopendir(readable);
    if (directory == nullptr) {
        ::close(readable);
        return nullptr;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
    ::closedir(directory);
    if (settled(info.st_mtim)) return &(listings_[key] = Listing{info.st_mtim, std::move(names)}).names;
    // A listing of a folder changed a moment ago serves this lookup only.
    lastListing_ = std::move(names);
    return &lastListing_;
}

std::string WorldFiles::spelling(int folder, const std::string& key, std::string_view part) const {
    std::string name(part);
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return name;
    // Not there as spelled: the first entry of the folder with the same name in any case.
    if (const std::vector<std::string>* names = listing(folder, key)) {
        for (const std::string& entry : *names) {
            if (sameNameInAnyCase(entry, part)) return entry;
        }
    }
    return name;
}

// The components of a game file name ("core\\clans\\clan1.txt"), or false for a name that would
// leave the world folder: absolute, with a drive, with "." or "..", or naming nothing.
static bool splitGameName(std::string_view gameName, std::vector<std::string_view>& parts) {
    if (gameName.empty() || gameName.front() == '\\' || gameName.front() == '/') return false;
    if (gameName.find(':') != std::string_view::npos) return false;  // "C:\..." style
    std::size_t at = 0;
    while (at < gameName.size()) {
        std::size_t end = gameName.find_first_of("\\/", at);
        if (end == std::string_view::npos) end = gameName.size();
        const std::string_view part = gameName.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        if (part == "." || part == ".." || part.find('\0') != std::string_view::npos) return false;
        parts.push_back(part);
    }
    return !parts.empty();
}

std::optional<WorldFiles::Place> WorldFiles::place(std::string_view gameName, Target target) const {
    std::vector<std::string_view> parts;
    if (!splitGameName(gameName, parts)) return std::nullopt;
    Place where;
    where.folder = folder_;
    if (folder_ < 0) {
        where.failure = openError_;
        for (const std::string_view part : parts) where.name = joined(where.name, part);
        return where;
    }
    const std::size_t folders = target == Target::Folder ? parts.size() : parts.size() - 1;
    for (std::size_t i = 0; i < folders && where.folder >= 0; ++i) {
        // Spelled as given first: a world spelled as the game spells it costs one call a folder.
        std::string name(parts[i]);
        Descriptor next(::openat(where.folder, name.c_str(), FOLDER_ON_THE_WAY));
        if (!next.valid() && errno == ENOENT) {
            name = spelling(where.folder, where.folderKey, parts[i]);
            if (name != parts[i]) next = Descriptor(::openat(where.folder, name.c_str(), FOLDER_ON_THE_WAY));
            if (!next.valid() && name == parts[i]) errno = ENOENT;
        }
        if (!next.valid()) {
            where.failure = errno;
            // A folder opened without following links refuses a link as not being a folder.
            struct stat info {};
            if (where.failure == ENOTDIR && ::fstatat(where.folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                where.failure = ELOOP;
            }
            where.folder = -1;
        } else {
            where.held = std::move(next);
            where.folder = where.held.get();
        }
        where.folderKey = joined(where.folderKey, name);
        if (where.folder < 0) {
            // The rest of the name as given, for messages.
            for (std::size_t rest = i + 1; rest < parts.size(); ++rest) where.name = joined(where.name, parts[rest]);
            return where;
        }
    }
    if (target == Target::File) {
        where.name =
            where.folder >= 0 ? spelling(where.folder, where.folderKey, parts.back()) : std::string(parts.back());
    }
    return where;
}

std::optional<fs::path> WorldFiles::resolve(std::string_view gameName) const {
    const auto where = place(gameName);
    if (!where) return std::nullopt;
    return hostPath(where->relative());
}

std::string WorldFiles::shownName(std::string_view gameName) const {
    if (const auto where = place(gameName)) return where->relative();
    std::string name(gameName);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

// Whether a folder entry is named as replace() names its temporary files: a name of its own, the
// mark and exactly six letters or digits.
static bool isTemporaryName(std::string_view name) {
    const std::size_t tail = TEMPORARY_MARK.size() + TEMPORARY_RANDOM_LENGTH;
    if (name.size() <= tail) return false;  // no name of its own before the mark
    const std::size_t mark = name.size() - tail;
    if (name.substr(mark, TEMPORARY_MARK.size()) != TEMPORARY_MARK) return false;
    const std::string_view drawn = name.substr(mark + TEMPORARY_MARK.size());
    return std::all_of(drawn.begin(), drawn.end(),
                       [](char c) { return TEMPORARY_ALPHABET.find(c) != std::string_view::npos; });
}

// Looks through the open folder `folder` for temporaries of replace() and removes them, then
// through its folders while `depth` allows. The entries are read straight from the system, a
// buffer at a time, with nothing kept: this runs at every start, over every folder of the world.
// Only regular files are removed, and no link is followed: the game never makes a link.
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
            if (type == DT_UNKNOWN) {
                struct stat info {};
                if (::fstatat(folder, nameStart, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISREG(info.st_mode) ? DT_REG : (S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN);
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
    if (folder_ < 0) return;
    const int descriptor = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    alignas(dirent64) std::array<char, FOLDER_READ_BYTES> buffer;
    removeTemporariesIn(descriptor, TEMPORARY_DEPTH, buffer);
    ::close(descriptor);
    listings_.clear();  // the folders may have changed
}

int WorldFiles::openForReading(const Place& where, std::uintmax_t& length) const {
    if (where.folder < 0) {
        failed(where.relative(), where.failure);
        return -1;
    }
    Descriptor file(::openat(where.folder, where.name.c_str(), FILE_FOR_READING));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0) {
        failed(where.relative(), errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        failed(where.relative(), std::string(NOT_A_FILE_REASON));
        return -1;
    }
    length = static_cast<std::uintmax_t>(info.st_size);
    return file.release();
}

bool WorldFiles::exists(std::string_view gameName) const {
    const auto where = place(gameName);
    struct stat info {};
    return where && where->folder >= 0 &&
           ::fstatat(where->folder, where->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

bool WorldFiles::present(std::string_view gameName) const {
    const auto where = place(gameName);
    if (!where) return false;
    // A folder on the way that is there but cannot be passed may hold the file.
    if (where->folder < 0) return where->failure != ENOENT;
    struct stat info {};
    return ::fstatat(where->folder, where->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

std::optional<std::string> WorldFiles::read(std::string_view gameName) const {
    const auto where = place(gameName);
    if (!where) {
        failedOutside(gameName);
        return std::nullopt;
    }
    std::uintmax_t length = 0;
    Descriptor file(openForReading(*where, length));
    if (!file.valid()) return std::nullopt;
    const std::string tooLong =
        "longer than the " + std::to_string(WHOLE_FILE_LIMIT) + " bytes the game reads of a file";
    if (length > WHOLE_FILE_LIMIT) {
        failed(where->relative(), tooLong);
        return std::nullopt;
    }
    // The length read first is only a guide: a file that grows meanwhile is read to its end, up to
    // the limit.
    std::string contents(static_cast<std::size_t>(length) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == contents.size()) {
            if (contents.size() > WHOLE_FILE_LIMIT) {
                failed(where->relative(), tooLong);
                return std::nullopt;
            }
            contents.resize(std::min(contents.size() * 2, static_cast<std::size_t>(WHOLE_FILE_LIMIT) + 1));
        }
        const ssize_t n = ::read(file.get(), contents.data() + filled, contents.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed(where->relative(), errno);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    contents.resize(filled);
    return contents;
}

std::optional<std::uintmax_t> WorldFiles::size(std::string_view gameName) const {
    const auto where = place(gameName);
    if (!where) return std::nullopt;
    std::uintmax_t length = 0;
    const Descriptor file(openForReading(*where, length));
    if (!file.valid()) return std::nullopt;
    return length;
}

std::optional<std::string> WorldFiles::readPart(std::string_view gameName, std::uintmax_t offset,
                                                std::size_t length) const {
    const auto where = place(gameName);
    if (!where) {
        failedOutside(gameName);
        return std::nullopt;
    }
    std::uintmax_t total = 0;
    const Descriptor file(openForReading(*where, total));
    if (!file.valid()) return std::nullopt;
    if (offset >= total || length == 0) return std::string();
    const std::uintmax_t available = total - offset;
    std::string part(static_cast<std::size_t>(available < length ? available : length), '\0');
    std::size_t filled = 0;
    while (filled < part.size()) {
        const ssize_t n =
            ::pread(file.get(), part.data() + filled, part.size() - filled, static_cast<off_t>(offset + filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed(where->relative(), errno);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    part.resize(filled);
    return part;
}

static bool writeAllAndSync(int descriptor, std::string_view contents, const fs::path& path) {
    if (!beforeDiskStep(path) || !writeWhole(descriptor, contents)) return false;
    return beforeDiskStep(path) && ::fsync(descriptor) == 0;
}

// A replaced file keeps the old file's permission bits; a new file follows the umask.
static mode_t permissionsFor(int folder, const std::string& name) {
    struct stat old {};
    if (::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        return old.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Six letters or digits, drawn from the system's random source (or, should that fail, from the
// clock and the process number), for a temporary file's name.
static std::string drawnLetters() {
    static std::uint64_t calls = 0;
    std::array<unsigned char, TEMPORARY_RANDOM_LENGTH> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) != static_cast<ssize_t>(bytes.size())) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                            (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++calls * 0x9E3779B97F4A7C15ULL);
        for (unsigned char& byte : bytes) {
            mix ^= mix >> 29;
            mix *= 0xBF58476D1CE4E5B9ULL;
            byte = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string letters;
    for (const unsigned char byte : bytes) letters += TEMPORARY_ALPHABET[byte % TEMPORARY_ALPHABET.size()];
    return letters;
}

// Makes a new temporary file for `stem` in the open folder, named as isTemporaryName expects, and
// gives its descriptor (or -1 with errno set); `name` is set to its name.
static int createTemporary(int folder, const std::string& stem, std::string& name) {
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        name = stem + std::string(TEMPORARY_MARK) + drawnLetters();
        const int descriptor =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// Makes a rename in the open folder durable; a folder that cannot be flushed still holds the file.
static void flushFolder(int folder, const fs::path& path) {
    if (!beforeDiskStep(path)) return;
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// The new contents go to a temporary file beside the file (written by `fill`, which also flushes
// it to disk), which is then renamed over the old file; the rename is made durable too. On
// failure errno says why; the old file is untouched and no temporary file is left.
template <typename Fill>
bool WorldFiles::replaceAt(const Place& where, Fill fill) const {
    const mode_t permissions = permissionsFor(where.folder, where.name);
    if (!beforeDiskStep(hostPath(where.relative() + std::string(TEMPORARY_MARK) + "XXXXXX"))) return false;
    std::string temporary;
    Descriptor file(createTemporary(where.folder, where.name, temporary));
    if (!file.valid()) return false;
    bool replaced = fill(file.get(), hostPath(joined(where.folderKey, temporary)));
    int cause = errno;
    ::fchmod(file.get(), permissions);
    if (!file.close() && replaced) {
        replaced = false;
        cause = errno;
    }
    if (replaced) {
        replaced = beforeDiskStep(hostPath(where.relative())) &&
                   ::renameat(where.folder, temporary.c_str(), where.folder, where.name.c_str()) == 0;
        cause = errno;
    }
    if (!replaced) {
        ::unlinkat(where.folder, temporary.c_str(), 0);
        errno = cause;
        return false;
    }
    flushFolder(where.folder, hostPath(where.folderKey));
    return true;
}

bool WorldFiles::replace(std::string_view gameName, std::string_view contents) const {
    const auto where = place(gameName);
    if (!where) return failedOutside(gameName);
    if (where->folder < 0) return failed(where->relative(), where->failure);
    listings_.clear();  // the folder changes
    const bool replaced = replaceAt(*where, [&](int descriptor, const fs::path& temporary) {
        return writeAllAndSync(descriptor, contents, temporary);
    });
    return replaced || failed(where->relative(), errno);
}

bool WorldFiles::append(std::string_view gameName, std::string_view contents) const {
    const auto where = place(gameName);
    if (!where) return failedOutside(gameName);
    const std::string relative = where->relative();
    if (where->folder < 0) return failed(relative, where->failure);
    listings_.clear();  // the folder changes
    const fs::path path = hostPath(relative);
    if (!beforeDiskStep(path)) return failed(relative, errno);
    Descriptor file(::openat(where->folder, where->name.c_str(),
                             O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat before {};
    if (!file.valid() || ::fstat(file.get(), &before) != 0) return failed(relative, errno);
    if (!S_ISREG(before.st_mode)) return failed(relative, std::string(NOT_A_FILE_REASON));
    // An append cut short (a full disk) would leave half an entry that spoils every later read:
    // the file is put back to its old length.
    if (!writeAllAndSync(file.get(), contents, path)) {
        const int cause = errno;
        if (::ftruncate(file.get(), before.st_size) == 0) ::fsync(file.get());
        return failed(relative, cause);
    }
    return file.close() || failed(relative, errno);
}

bool WorldFiles::copy(std::string_view fromName, std::string_view toName,
                      const std::function<void(std::string_view)>& eachPiece) const {
    // A piece at a time: the board grows without end, and a copy must not hold it all in memory.
    const auto from = place(fromName);
    if (!from) return failedOutside(fromName);
    const auto to = place(toName);
    if (!to) return failedOutside(toName);
    std::uintmax_t length = 0;
    const Descriptor source(openForReading(*from, length));
    if (!source.valid()) return false;
    if (to->folder < 0) return failed(to->relative(), to->failure);
    listings_.clear();  // the target's folder changes
    int readFailure = 0;
    const bool copied = replaceAt(*to, [&](int descriptor, const fs::path& temporary) {
        if (!beforeDiskStep(temporary)) return false;
        // Not zeroed first: only what a read fills is touched, a few pages for a short board.
        const std::unique_ptr<char[]> piece(new char[COPY_PIECE]);
        while (true) {
            const ssize_t n = ::read(source.get(), piece.get(), COPY_PIECE);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                readFailure = errno;
                return false;
            }
            if (n == 0) break;
            const std::string_view bytes(piece.get(), static_cast<std::size_t>(n));
            if (!writeWhole(descriptor, bytes)) return false;
            if (eachPiece) eachPiece(bytes);
        }
        return beforeDiskStep(temporary) && ::fsync(descriptor) == 0;
    });
    if (copied) return true;
    // A read that failed is the source's fault; anything else, the target's.
    return readFailure != 0 ? failed(from->relative(), readFailure) : failed(to->relative(), errno);
}

bool WorldFiles::rename(std::string_view fromName, std::string_view toName) const {
    const auto from = place(fromName);
    if (!from) return failedOutside(fromName);
    const auto to = place(toName);
    if (!to) return failedOutside(toName);
    if (from->folder < 0) return failed(from->relative(), from->failure);
    if (to->folder < 0) return failed(to->relative(), to->failure);
    listings_.clear();  // the folder changes
    if (!beforeDiskStep(hostPath(to->relative())) ||
        ::renameat(from->folder, from->name.c_str(), to->folder, to->name.c_str()) != 0) {
        return failed(to->relative(), errno);
    }
    flushFolder(to->folder, hostPath(to->folderKey));
    return true;
}

bool WorldFiles::canWriteIn(std::string_view gameFolder) const {
    const auto where = place(gameFolder, Target::Folder);
    if (!where) return failedOutside(gameFolder);
    if (where->folder < 0) return failed(where->relative(), where->failure);
    listings_.clear();  // a file is made and removed there
    const std::string probeStem(WRITE_PROBE);
    if (!beforeDiskStep(hostPath(joined(where->folderKey, probeStem + std::string(TEMPORARY_MARK) + "XXXXXX")))) {
        return failed(where->folderKey, errno);
    }
    std::string probe;
    Descriptor file(createTemporary(where->folder, probeStem, probe));
    if (!file.valid()) return failed(where->folderKey, errno);
    file.close();
    ::unlinkat(where->folder, probe.c_str(), 0);
    return true;
}

bool WorldFiles::remove(std::string_view gameName) const {
    const auto where = place(gameName);
    if (!where) return failedOutside(gameName);
    const std::string relative = where->relative();
    // A file in a folder that is not there is not there either.
    if (where->folder < 0) return where->failure == ENOENT || failed(relative, where->failure);
    listings_.clear();  // the folder changes
    struct stat info {};
    if (::fstatat(where->folder, where->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT || failed(relative, errno);
    }
    if (S_ISDIR(info.st_mode)) return failed(relative, EISDIR);
    if (!beforeDiskStep(hostPath(relative)) || ::unlinkat(where->folder, where->name.c_str(), 0) != 0) {
        return failed(relative, errno);
    }
    return true;
}

}  // namespace wayfarers
