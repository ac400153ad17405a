#pragma once

namespace wayfarers {

struct Game;

void healingTemple(Game& game);

}  // namespace wayfarers
