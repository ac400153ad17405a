// Random whole numbers drawn from the game's random source.
#pragma once

namespace wayfarers {

struct Game;

// A fresh draw times n, rounded down: a whole number from 0 to n - 1, each equally likely.
// Every call takes exactly one draw.
long long drawBelow(Game& game, int n);

}  // namespace wayfarers
