// Reading recordings from the disk: a whole file to replay, or the live recording of the run
// being played, followed as it grows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wayfarers {

// The largest file read whole: a day's recording is a few hundred kilobytes.
constexpr std::uintmax_t LARGEST_READ_WHOLE = 256u * 1024u * 1024u;

// The whole file (a recording, or a file of the web component), or nothing with the reason in
// `error` ("records/x.cast: No such file or directory"; a file larger than LARGEST_READ_WHOLE is
// refused, and so is a folder).
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error);

// The recordings in the world's records folder (every *.cast file), sorted by name: by day, then
// by start; the runs nobody logged in to come last. Empty when there is no such folder.
std::vector<std::filesystem::path> recordingsOf(const std::filesystem::path& worldFolder);

// Whether a recording is being written now: its run holds the file's lock.
bool recordingIsLive(const std::filesystem::path& path);

// Follows the live recording of a world (the one whose run holds its lock), read as it grows.
// Only reads: nothing in the world is written, and no lock is kept.
class RecordingFollower {
public:
    explicit RecordingFollower(std::filesystem::path worldFolder) : world_(std::move(worldFolder)) {}
    ~RecordingFollower();
    RecordingFollower(const RecordingFollower&) = delete;
    RecordingFollower& operator=(const RecordingFollower&) = delete;

    // What the followed recording gained since the last look, as it is on the disk (its last line
    // may be unfinished). When none is followed, or the one followed has ended, a newer live one
    // is looked for first; `another` is then set if one is found, and its text comes from its
    // start.
    std::string look(bool& another);
    // Whether the recording followed is still being written.
    bool live() const { return live_; }

private:
    void follow(const std::filesystem::path& path);

    std::filesystem::path world_;
    std::filesystem::path path_;
    int descriptor_ = -1;
    int64_t read_ = 0;  // how much of it has been read
    bool live_ = false;
};

}  // namespace wayfarers
