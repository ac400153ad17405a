// The file a run's recording is written to, in the world folder's records/ folder.
//
// A recording grows line by line while the run goes on, so that a waiting player can watch it;
// each line goes out in one write. While it is written the file is locked (a write lock of its open
// file), which tells a watcher which recording is the live one; the lock ends with the run,
// however it ends.
//
// Recording never stops a run: the first thing that fails (the folder cannot be made, the disk is
// full) is remembered for the run to say once at its end, and nothing more is written after it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace wayfarers {

// The folder of the recordings, inside the world folder.
constexpr std::string_view RECORDS_FOLDER = "records";
constexpr std::string_view RECORDING_EXTENSION = ".cast";

// The name of a recording. Until the player is known: "started-20250314-183005.cast" (the start
// in local time). Then "day00012-20250314-183005-Aldric.cast": the world's day first, so that a
// listing sorts by day and then by the start; the player last, cut to letters, digits and '_'.
std::string recordingName(std::time_t start);
std::string recordingName(std::time_t start, int day, std::string_view player);

// A moment in local time, as strftime writes it with `format`.
std::string localTimeText(std::time_t when, const char* format);

class RecordingFile {
public:
    RecordingFile(std::filesystem::path worldFolder, std::time_t start);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Appends text in one write. The first append makes the folder and the file, under the name
    // for a start with no player yet.
    void append(std::string_view text);
    // Renames the file for the day and the player (again, if the player changes).
    void name(int day, std::string_view player);
    // Writes nothing more and ends the lock.
    void close();

    // The file's path, once it has been made.
    const std::filesystem::path& path() const { return path_; }
    // What failed, with the file's name under the world folder ("records/...: No space left on
    // device"); empty while nothing has.
    const std::string& failure() const { return failure_; }

private:
    void open();
    // Remembers the first failure, from errno, with the name of what failed.
    void remember(const std::string& what);
    // The same, and nothing more is written.
    void fail(const std::string& what);

    std::filesystem::path folder_;
    std::time_t start_;
    std::filesystem::path path_;
    int descriptor_ = -1;
    bool closed_ = false;
    std::string failure_;
};

}  // namespace wayfarers
