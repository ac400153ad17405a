// A whole game for one fuzz input: the headless game over a world folder kept for the life of
// the fuzzing process (emptied for each input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "game/Game.h"
#include "game/HeadlessGame.h"

namespace wayfarers::fuzzing {

// The input as bytes, cut into pieces at NUL bytes: piece 0 is the file under test, the others
// feed what the target needs besides (a second file, a key script). Missing pieces are empty.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

    const std::string& whole() const { return bytes_; }
    std::string piece(std::size_t index) const;
    // A byte of the input mapped into [0, 1), for the random draws; 0 when the input is short.
    double draw(std::size_t index) const;

private:
    std::string bytes_;
};

// The folder every input writes into; emptied before each input so nothing leaks between runs.
const std::filesystem::path& fuzzWorldFolder();

// The headless game over the emptied fuzz folder, with the text window of play, every
// random draw 0 unless the target scripts others.
class FuzzGame : public HeadlessGame {
public:
    // A game with `playerCount` blank records and `keys` queued.
    explicit FuzzGame(int16_t playerCount = 4, std::string_view keys = {});

    // Writes a file where the game looks for `gameName`; false when the host cannot hold it
    // (a name leaving the folder, too long, a file where a folder belongs).
    bool writeFile(std::string_view gameName, std::string_view contents);
};

// Runs one step of a loader. The ends a loader may legitimately reach under scripted devices
// (the run ends, the script runs out of keys, the world is refused) stop the step quietly;
// anything else escapes and libFuzzer reports it as a finding.
bool runStep(const std::function<void()>& step);

}  // namespace wayfarers::fuzzing
