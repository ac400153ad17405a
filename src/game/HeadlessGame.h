// A whole game with no terminal, for tests, fuzzers, benchmarks and the world author's tools.
#pragma once

#include <cstdint>
#include <filesystem>

#include "game/Game.h"
#include "platform/ScriptedDevices.h"

namespace wayfarers {

// Where a headless game's text goes: the whole screen, or the text window of play below the
// status lines.
enum class HeadlessWindow { WholeScreen, Play };

// Devices a user puts in place of the headless game's own (a keyboard nobody sits at, a clock
// that calls a fight off, seeded draws); each one left null keeps the game's own. They must
// outlive the game.
struct HeadlessDevices {
    Keyboard* keyboard = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    RunNotes* notes = nullptr;
};

// A screen that is only a model in memory, scripted keys, a clock whose pauses pass at once,
// scripted draws and the world files of one folder, all wired into one Game.
class HeadlessGame {
public:
    // Blank records 0..playerCount are made, and the first player, if any, is the current one.
    explicit HeadlessGame(const std::filesystem::path& worldFolder, int16_t playerCount = 0,
                          HeadlessWindow window = HeadlessWindow::WholeScreen, const HeadlessDevices& devices = {});
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Game& operator*() { return game; }

    Screen screen;
    ScriptedKeyboard keys;
    ManualClock clock;
    ScriptedRandom random;
    WorldFiles files;
    RunNotes notes;  // nobody records a headless game

private:
    Platform platform_;

public:
    Game game;
};

}  // namespace wayfarers
