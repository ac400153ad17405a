// The world-state file core\main.txt: the start-up message, the number of players and the day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wayfarers {

struct Game;
class WorldFiles;

// Any spelling finds the file (names are matched without regard to case); this one is the way
// worlds spell it, so that finding it takes one look at the disk instead of a look through core.
inline constexpr const char* WORLD_STATE_FILE = "core\\main.txt";

struct WorldStateFile {
    std::string startupMessage;
    int16_t playerCount = 0;
    int16_t currentDay = 0;
};

// The three fields, or nothing when the file cannot be opened. Missing fields read as 0 or empty.
std::optional<WorldStateFile> readWorldStateFile(Game& game);

// Said before the game takes the terminal over, when the world folder holds nothing by the name of
// the world-state file: the folder looked in, as the system writes it, and how to go on. Nothing
// when there is a world.
std::optional<std::string> missingWorldMessage(const WorldFiles& files);

// Writes the three fields (message quoted, one per line), replacing the file atomically.
bool writeWorldStateFile(Game& game, const std::string& startupMessage);

}  // namespace wayfarers
