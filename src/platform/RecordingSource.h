// Reading recordings from the disk: a whole file to replay, or the live recording of the run
// being played, followed as it grows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace wayfarers {

// The largest recording read whole: a day's recording is a few hundred kilobytes.
constexpr std::uintmax_t LARGEST_RECORDING = 256u * 1024u * 1024u;

// The whole file, or nothing with the reason in `error` ("records/x.cast: No such file or
// directory"; a file larger than LARGEST_RECORDING is refused).
std::optional<std::string> readRecordingFile(const std::filesystem::path& path, std::string& error);

}  // namespace wayfarers
