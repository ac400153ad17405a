// Placeholders that keep the program linking until the item catalogue is written.
#include "app/Game.h"
#include "town/ItemCatalogue.h"

namespace wayfarers {

void sizeItemTables(Game&) {}
void loadArmourCatalogue(Game&) {}
void loadWeaponCatalogue(Game&, int16_t) {}
void describeItem(Game&, int16_t, int16_t) {}

}  // namespace wayfarers
