// Loading the weapons and armours, and the item description screen.
#pragma once

#include <cstdint>

#include "game/ItemRecords.h"

namespace wayfarers {

struct Game;

// What the description screen describes: a weapon of either class, or an armour.
enum ItemKind : int16_t {
    KIND_PRIMARY_WEAPON = PRIMARY_WEAPON,
    KIND_SECONDARY_WEAPON = SECONDARY_WEAPON,
    KIND_ARMOUR = 3,
};

// Sizes the weapon and armour tables from the counts at the head of the catalogue files.
void sizeItemTables(Game& game);
void loadArmourCatalogue(Game& game);
// The primary weapons from core\weps.txt, the secondary ones from core\weps2.txt.
void loadWeaponCatalogue(Game& game, int16_t weaponClass);
void describeItem(Game& game, int16_t kind, int16_t number);

}  // namespace wayfarers
