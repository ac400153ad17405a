// What a run writes at its end, and in what order.
#pragma once

#include <optional>
#include <string>

namespace wayfarers {

struct Game;

// The end-of-run save: players in play, clans 1..4, the world-state file and the board, then the
// save's key wait. It stops at the first file that cannot be written, with every file still old
// or new, and returns why (the file and the system's words); nothing when the day is saved.
std::optional<std::string> saveWorld(Game& game);

}  // namespace wayfarers
