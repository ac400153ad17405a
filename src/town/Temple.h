// The healing temple: healing bought with gold, and prayer.
#pragma once

namespace wayfarers {

struct Game;

void healingTemple(Game& game);

}  // namespace wayfarers
