// The two moves made instead of attacking: evading for an evade bonus, and running away.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// The luck in evading and running away: a draw below this is added to the values that draw, and
// the computer side reckons with the best of it when it weighs these moves.
constexpr int ESCAPE_LUCK = 500;

// On success the acting side is ready to dodge for two turn starts; at skill level 3 or more
// the turn goes on. Failure ends the turn, and below level 2 confuses.
void evade(Game& game, int16_t skillLevel);

// Always ends the turn; on success marks the acting side as fled.
void runAway(Game& game, int16_t skillLevel);

}  // namespace wayfarers
