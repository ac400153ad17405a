// The two ways the wilderness screen starts a fight.
#pragma once

namespace wayfarers {

struct Game;

// "f": search the current location for an enemy and fight it.
void huntEnemy(Game& game);

// "p": list the other players' characters resting here and challenge one of them.
void challengePlayer(Game& game);

}  // namespace wayfarers
