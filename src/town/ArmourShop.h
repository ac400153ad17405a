#pragma once

namespace wayfarers {

struct Game;

void armourShop(Game& game);

}  // namespace wayfarers
