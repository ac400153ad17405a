// Placeholders that keep the program linking until the players' screens and files are written.
// Each definition moves out of this file as the real one is written; the file then goes.
#include "app/Console.h"
#include "app/Game.h"
#include "app/RunEnd.h"
#include "players/Creation.h"
#include "players/LevelUp.h"
#include "players/Login.h"
#include "players/PlayerFiles.h"
#include "players/StatsSheet.h"

namespace wayfarers {

std::string playerFileName(int number) { return "core\\player" + std::to_string(number) + ".sav"; }
void loadPlayer(Game&, int16_t, std::string_view) {}
bool savePlayer(Game&, int16_t, std::string_view) { return false; }
void computeChecksum(Game&, int16_t) {}
void verifyChecksum(Game&, int16_t) {}
void saveWorld(Game&) {}
void resaveEnemies(Game&) {}
void selectPlayer(Game& game) {
    printLine(game, "Player selection is not ready in this build.");
    pressAnyKey(game);
    endRun(0);
}
void checkPassword(Game&, std::string_view) {}
void createCharacter(Game&) {}
void chooseStatsAndSkills(Game&) {}
void showClanHelp(Game&) {}
void showBeginnerHelp(Game&) {}
void settleCharacter(Game& game, int16_t character) {
    PlayerRecord& p = game.player(character);
    if (p.health > p.endurance) p.health = p.endurance;
    if (p.mana > p.magic) p.mana = p.magic;
}
void checkLevelUp(Game&, int16_t) {}
void raiseStat(Game&, int16_t, int16_t, int16_t) {}
void raiseSkill(Game&, int16_t, int16_t, int16_t) {}
void showStats(Game&, int16_t) {}

}  // namespace wayfarers
