// Reading the wilderness: the location files, the character files of encounters, and the
// enemy drawn from a location's enemy list.
#pragma once

#include <cstdint>
#include <string>

namespace wayfarers {

struct Game;

// "core\loc\loc<n>.txt" and "core\loc\ch<n>.txt", as notices about a location or a character name them.
std::string locationFileName(int16_t location);
std::string characterFileName(int16_t number);

// A one-line notice about faulty world data, held until a key is pressed. The key prompt blanks
// the row above it, so an empty row goes between.
void showNotice(Game& game, const std::string& text);

// Reads core\loc\loc2.txt .. loc13.txt into locations 2..13.
void loadLocations(Game& game);

// Reads core\loc\ch<n>.txt into the encounter record; false (with a one-line notice) when missing.
bool loadCharacterEncounter(Game& game, int16_t number);

// Draws an enemy from the location's list into record 0; false (with a one-line notice naming
// the list or the file) when there is nothing to fight.
bool chooseEnemy(Game& game, int16_t location);

}  // namespace wayfarers
