#pragma once

namespace wayfarers {

struct Game;

void weaponShop(Game& game);

}  // namespace wayfarers
