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

}  // namespace wayfarers
