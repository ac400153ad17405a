// A whole game in memory: scripted keys, a manual clock, chosen random draws and a temporary
// world folder that is removed afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "platform/ScriptedDevices.h"

namespace wayfarers::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestGame {
public:
    // A game with `playerCount` blank records and the text window of play (rows 10..30).
    explicit TestGame(int16_t playerCount = 4);

    Game& operator*() { return game; }

    PlayerRecord& player(int number) { return game.player(number); }

    // Writes a file into the world folder; the name may use "\" as the game does.
    void writeFile(std::string_view gameName, std::string_view contents);
    // Reads a file of the world folder; empty when missing.
    std::string readFile(std::string_view gameName) const;
    bool fileExists(std::string_view gameName) const;

    // The screen row as text, trailing blanks removed.
    std::string rowText(int row) const { return screen.rowText(row); }
    int colourAt(int row, int column) const { return screen.colourAt(row, column); }
    // Every row of the text window joined with line ends, for looking for a message.
    std::string windowText() const;
    // All rows of the screen, for failure messages.
    std::string dump() const;

    TemporaryFolder folder;
    Screen screen;
    ScriptedKeyboard keys;
    ManualClock clock;
    ScriptedRandom random;
    WorldFiles files;
    Platform platform;
    Game game;
};

// Runs an operation that may end the run, and ends it as the run layer does (the end-of-run save
// when the day is kept, then the last words). The exit status, or nothing when it returned.
std::optional<int> runToEnd(Game& game, const std::function<void()>& operation);

// n full blocks, as the bars draw them.
std::string blocks(int n);

}  // namespace wayfarers::testing
