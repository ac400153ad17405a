// What a run writes at its end, and in what order.
#pragma once

namespace wayfarers {

struct Game;

// The end-of-run save: players in play, clans 1..4, the world-state file and the board.
void saveWorld(Game& game);

}  // namespace wayfarers
