// Rising in level, and keeping a character's health and mana within their maximums.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// Applied after any change to a character: the level check (for the character at the keyboard)
// and the caps of health and mana.
void settleCharacter(Game& game, int16_t character);
void checkLevelUp(Game& game, int16_t character);
// The experience a character of this level needs to rise: level x level x 100, in 32 bits.
int32_t levelThreshold(int16_t level);
// Stat 1 strength, 2 intelligence, 3 agility, 4 endurance, anything else magic.
void raiseStat(Game& game, int16_t character, int16_t amount, int16_t stat);
// Skill 1 dodge .. 6 personality, anything else regular magic.
void raiseSkill(Game& game, int16_t character, int16_t amount, int16_t skill);

}  // namespace wayfarers
