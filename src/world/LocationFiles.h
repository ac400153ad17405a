// Reading the wilderness: the location files, the character files of encounters, and the
// enemy drawn from a location's enemy list.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// Reads core\loc\loc2.txt .. loc13.txt into locations 2..13.
void loadLocations(Game& game);

// Reads core\loc\ch<n>.txt into the encounter record; false (with a one-line notice) when missing.
bool loadCharacterEncounter(Game& game, int16_t number);

// Draws an enemy from the location's list into record 0; false (with a one-line notice naming
// the list or the file) when there is nothing to fight.
bool chooseEnemy(Game& game, int16_t location);

}  // namespace wayfarers
