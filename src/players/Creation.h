// Making a new character in the current player's slot.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// The `real` of a character made here; any value but 0 marks a player's character.
constexpr int16_t NEW_CHARACTER_REAL = 6;

void createCharacter(Game& game);
void chooseStatsAndSkills(Game& game);
void showClanHelp(Game& game);
void showBeginnerHelp(Game& game);

}  // namespace wayfarers
