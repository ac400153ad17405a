// The blacksmith's armour shop: buying and selling armour, and paid analysis of the equipment.
#pragma once

namespace wayfarers {

struct Game;

void armourShop(Game& game);

}  // namespace wayfarers
