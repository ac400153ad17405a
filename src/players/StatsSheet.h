// The three-page character sheet, its totals counted afresh each time it is shown.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

void showStats(Game& game, int16_t character);

// The ten ability slots, one per row from `firstRow`: number, the skill's name, level " of " highest.
void printSkillSlotRows(Game& game, int16_t character, int firstRow);

}  // namespace wayfarers
