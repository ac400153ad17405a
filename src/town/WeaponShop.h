// The weapon store: buying and selling primary and secondary weapons.
#pragma once

namespace wayfarers {

struct Game;

void weaponShop(Game& game);

}  // namespace wayfarers
