// Making a new character in the current player's slot.
#pragma once

namespace wayfarers {

struct Game;

void createCharacter(Game& game);
void chooseStatsAndSkills(Game& game);
void showClanHelp(Game& game);
void showBeginnerHelp(Game& game);

}  // namespace wayfarers
