// The town square: its menu, the way out of town, and the town's screens it leads to.
//
// The town reaches sideways into the players' rules only: the stats sheet (players/StatsSheet.h),
// the level check after healing (players/LevelUp.h) and the time that passes on the way out and
// at the temple (players/CharacterClock.h).
#pragma once

namespace wayfarers {

struct Game;

// The town's menu; returns after the current player has left for the cave or the forest.
void townSquare(Game& game);

}  // namespace wayfarers
