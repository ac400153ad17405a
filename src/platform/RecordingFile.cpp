#include "platform/RecordingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/WholeWrite.h"

namespace wayfarers {

namespace {

// A player's part of a file name is cut to this many characters.
constexpr std::size_t LONGEST_PLAYER_PART = 24;
// Two runs that start in the same second (a quick hand-over at one keyboard) get "-2", "-3", ...
constexpr int MOST_SAME_NAMES = 9;
constexpr int WIDEST_DAY = 5;

std::string startText(std::time_t start) { return localTimeText(start, "%Y%m%d-%H%M%S"); }

// The player's name as a part of a file name: letters and digits as they are, anything else a
// '_' (one for each run of them), never empty.
std::string playerPart(std::string_view player) {
    std::string part;
    for (const char c : player) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            part += c;
        } else if (!part.empty() && part.back() != '_') {
            part += '_';
        }
        if (part.size() >= LONGEST_PLAYER_PART) break;
    }
    while (!part.empty() && part.back() == '_') part.pop_back();
    return part.empty() ? "someone" : part;
}

// The day as five digits (a negative day, which only a host's typing makes, keeps its sign).
std::string dayPart(int day) {
    std::string digits = std::to_string(day < 0 ? -day : day);
    if (digits.size() < WIDEST_DAY) digits.insert(0, WIDEST_DAY - digits.size(), '0');
    return (day < 0 ? "day-" : "day") + digits;
}

// The name with "-2", "-3", ... before its extension.
std::string numbered(const std::string& name, int number) {
    if (number < 2) return name;
    const std::size_t dot = name.size() - RECORDING_EXTENSION.size();
    return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
}

}  // namespace

std::string localTimeText(std::time_t when, const char* format) {
    std::tm local{};
    ::localtime_r(&when, &local);
    std::array<char, 64> text{};
    std::strftime(text.data(), text.size(), format, &local);
    return text.data();
}

std::string recordingName(std::time_t start) {
    return "started-" + startText(start) + std::string(RECORDING_EXTENSION);
}

std::string recordingName(std::time_t start, int day, std::string_view player) {
    return dayPart(day) + "-" + startText(start) + "-" + playerPart(player) + std::string(RECORDING_EXTENSION);
}

RecordingFile::RecordingFile(std::filesystem::path worldFolder, std::time_t start)
    : folder_(std::move(worldFolder) / RECORDS_FOLDER), start_(start) {}

RecordingFile::~RecordingFile() { close(); }

void RecordingFile::remember(const std::string& what) {
    if (failure_.empty()) failure_ = what + ": " + std::strerror(errno);
}

void RecordingFile::fail(const std::string& what) {
    remember(what);
    close();
}

void RecordingFile::open() {
    if (::mkdir(folder_.c_str(), 0777) != 0 && errno != EEXIST) {
        fail(std::string(RECORDS_FOLDER));
        return;
    }
    const std::string name = recordingName(start_);
    for (int number = 1; number <= MOST_SAME_NAMES; ++number) {
        path_ = folder_ / numbered(name, number);
        descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
        if (descriptor_ >= 0 || errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        fail(std::string(RECORDS_FOLDER) + "/" + path_.filename().string());
        return;
    }
    // A write lock over the whole file, held until the file is closed or the process ends: a
    // watcher finds the live recording by it. It is a record lock of this open file, which a
    // watcher only asks about (it takes none), so a watcher that looks the moment the file appears
    // can never keep the run from taking it.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ::fcntl(descriptor_, F_OFD_SETLK, &whole);
}

void RecordingFile::append(std::string_view text) {
    if (closed_) return;
    if (descriptor_ < 0) {
        open();
        if (descriptor_ < 0) return;
    }
    if (!writeWhole(descriptor_, text)) fail(std::string(RECORDS_FOLDER) + "/" + path_.filename().string());
}

void RecordingFile::name(int day, std::string_view player) {
    if (closed_ || descriptor_ < 0) return;
    const std::string name = recordingName(start_, day, player);
    if (path_.filename() == name) return;
    std::filesystem::path target;
    for (int number = 1; number <= MOST_SAME_NAMES; ++number) {
        target = folder_ / numbered(name, number);
        if (target == path_ || ::access(target.c_str(), F_OK) != 0) break;
    }
    // The world is locked, so nothing else makes files here between the look and the rename.
    // A recording that cannot be renamed goes on under the name it has.
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        remember(std::string(RECORDS_FOLDER) + "/" + target.filename().string());
        return;
    }
    path_ = target;
}

void RecordingFile::close() {
    closed_ = true;
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace wayfarers
