// The wilderness screen.
//
// The wilderness reaches sideways into every other feature: the players' rules (the clock, the
// stats sheet, the enemy files), the fight it starts (combat/Fight.h, combat/FightSides.h) and
// the town's board and clans, where a defeat between players' characters is told
// (town/MessageBoard.h, town/Clans.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace wayfarers {

struct Game;

// One location's screen and menu; returns when the current player's location has changed.
void locationLoop(Game& game);

// Plays the encounter held in the encounter record.
void meetCharacter(Game& game);

// Places where `needle` occurs in `haystack`, overlapping ones counted; 0 when either is empty.
int16_t countOccurrences(std::string_view haystack, std::string_view needle);

}  // namespace wayfarers
