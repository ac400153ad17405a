// Placeholders that keep the program linking until the town's services are written.
#include "app/Game.h"
#include "town/ArmourShop.h"
#include "town/MessageBoard.h"
#include "town/Temple.h"
#include "town/TownSquare.h"
#include "town/WeaponShop.h"

namespace wayfarers {

void townSquare(Game& game) { game.currentPlayer().location = 3; }
void armourShop(Game&) {}
void weaponShop(Game&) {}
void healingTemple(Game&) {}

}  // namespace wayfarers
