// Loading the weapons and armours, and the item description screen.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// Sizes the weapon and armour tables from the counts at the head of the catalogue files.
void sizeItemTables(Game& game);
void loadArmourCatalogue(Game& game);
// Class 1 from core\weps.txt, class 2 from core\weps2.txt.
void loadWeaponCatalogue(Game& game, int16_t weaponClass);
// Kind 1 primary weapon, 2 secondary weapon, 3 armour.
void describeItem(Game& game, int16_t kind, int16_t number);

}  // namespace wayfarers
