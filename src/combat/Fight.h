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
// The experience step of both endings: the winner gains INT(loser's value - winner's value / 2)
// (never below 0, never past 32767), the loser loses a third of it (never below 0 experience).
// Returns the experience gained.
long double awardExperience(Game& game, int16_t loser, int16_t winner);
void showFightHelp(Game& game);

}  // namespace wayfarers
