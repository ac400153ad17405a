// The three-page character sheet.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

void showStats(Game& game, int16_t character);

}  // namespace wayfarers
