// One attack of the side whose turn it is, with the weapon named by attackChoice.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

// Hit or miss, damage after armour and toughness, and the confusion a wound may bring.
// The caller ends the turn.
void resolveAttack(Game& game);

// The strength word for an attack or defence value, and the end of the line.
void describeStrength(Game& game, int16_t value);

}  // namespace wayfarers
