// The world-state file core\main.txt: the start-up message, the number of players and the day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wayfarers {

struct Game;

inline constexpr const char* WORLD_STATE_FILE = "core\\MAIN.txt";

struct WorldStateFile {
    std::string startupMessage;
    int16_t playerCount = 0;
    int16_t currentDay = 0;
};

// The three fields, or nothing when the file cannot be opened. Missing fields read as 0 or empty.
std::optional<WorldStateFile> readWorldStateFile(Game& game);

// Writes the three fields (message quoted, one per line), replacing the file atomically.
bool writeWorldStateFile(Game& game, const std::string& startupMessage);

}  // namespace wayfarers
