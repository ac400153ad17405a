// Rising in level, and keeping a character's health and mana within their maximums.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// What a level rise gives: the primary stat and skill grow by PRIMARY_GROWTH, the secondary ones
// by SECONDARY_GROWTH, and the player places POINTS_TO_PLACE points of POINT_WORTH each among the
// stats and as many among the skills.
constexpr int16_t PRIMARY_GROWTH = 20;
constexpr int16_t SECONDARY_GROWTH = 10;
constexpr int16_t POINTS_TO_PLACE = 5;
constexpr int16_t POINT_WORTH = 4;

// Applied after any change to a character: the level check (for the character at the keyboard)
// and the caps of health and mana.
void settleCharacter(Game& game, int16_t character);
// The level rise, with its screens, once the experience has reached the level's threshold. With
// the player gone it waits for their next log-in; a rise the player leaves half made is undone.
void checkLevelUp(Game& game, int16_t character);
// The experience a character of this level needs to rise: level x level x 100, in 32 bits.
int32_t levelThreshold(int16_t level);
// Stat 1 strength, 2 intelligence, 3 agility, 4 endurance, anything else magic.
void raiseStat(Game& game, int16_t character, int16_t amount, int16_t stat);
// Skill 1 dodge .. 6 personality, anything else regular magic.
void raiseSkill(Game& game, int16_t character, int16_t amount, int16_t skill);

}  // namespace wayfarers
