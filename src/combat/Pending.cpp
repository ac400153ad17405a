// Placeholders that keep the program linking until the fight is written.
#include "app/Game.h"
#include "combat/Fight.h"
#include "combat/Hunt.h"
#include "combat/SkillTable.h"

namespace wayfarers {

void resetFight(Game& game) { game.fight = FightState{}; }
void fightEnemy(Game&) {}
void fightPlayer(Game&, int16_t) {}
void runFight(Game&) {}
void announceEncounter(Game&) {}
void swapSides(Game&) {}
void showFightHelp(Game&) {}
void huntEnemy(Game&) {}
void challengePlayer(Game&) {}
void specialMoves(Game&, int16_t) {}

}  // namespace wayfarers
