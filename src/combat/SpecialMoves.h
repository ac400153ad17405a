// The special-moves menu of a fight.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// The keyboard side's special-moves menu, or the slot `computerSlot` chosen by the computer (for
// its own side, or for the keyboard side once its player has gone).
void specialMoves(Game& game, int16_t computerSlot = 0);

}  // namespace wayfarers
