// The run from the title screen to the main loop, and the start-up questions.
#pragma once

namespace wayfarers {

struct Game;

// The key at the title screen that turns on maintenance mode.
constexpr int MAINTENANCE_DIGIT = 7;

// The whole run. It never returns normally: every end of a run throws RunEnded, and a world
// that cannot be played throws WorldUnplayable. Once the title is up it removes the temporary
// files a crashed save left behind, so the caller must hold the world's lock.
[[noreturn]] void playGame(Game& game);

void startupAdministration(Game& game);
void setUpTextWindow(Game& game);

// The main loop: the town or the wilderness, by the current player's location, forever.
[[noreturn]] void mainLoop(Game& game);

}  // namespace wayfarers
