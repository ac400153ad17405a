// Placeholders that keep the program linking until the wilderness is written.
#include "app/Game.h"
#include "world/Clock.h"
#include "world/LocationFiles.h"
#include "world/LocationLoop.h"

namespace wayfarers {

void locationLoop(Game& game) { game.currentPlayer().location = TOWN; }
void meetCharacter(Game&) {}
int16_t countOccurrences(std::string_view, std::string_view) { return 0; }

}  // namespace wayfarers
