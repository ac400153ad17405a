/*
 * Scales one draw from the game's random source to a whole number below n.
 */
#include "game/Draws.h"

#include "base/Numbers.h"
#include "game/Game.h"

namespace wayfarers {

long long drawBelow(Game& game, int n) {
    return static_cast<long long>(intFloor(static_cast<long double>(game.io.random.next()) * n));
}

}  // namespace wayfarers
