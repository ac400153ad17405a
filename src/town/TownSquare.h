#pragma once

namespace wayfarers {

struct Game;

// The town's menu; returns after the current player has left for the cave or the forest.
void townSquare(Game& game);

}  // namespace wayfarers
