// The fight: its start, the turn loop, the endings and the help text.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

void resetFight(Game& game);
// The current player against the enemy already loaded into record 0.
void fightEnemy(Game& game);
// The current player against another player's character, controlled by the computer.
void fightPlayer(Game& game, int16_t opponent);
void runFight(Game& game);
void announceEncounter(Game& game);
void swapSides(Game& game);
void showFightHelp(Game& game);

}  // namespace wayfarers
