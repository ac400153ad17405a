// The player list, the password, and bringing the character to today.
//
// The players' rules reach sideways into the town for one thing only: the clan competition
// (town/Clans.h), whose daily payment comes at log-in and whose leading clan a new character may
// not join.
#pragma once

#include <string_view>

namespace wayfarers {

struct Game;

// Sets currentPlayer to the character who plays this run (may create one; may end the run).
void selectPlayer(Game& game);

// Checks the typed password against the current player's, and offers a change.
void checkPassword(Game& game, std::string_view typed);

}  // namespace wayfarers
