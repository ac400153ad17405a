// The town square of Alloshire: the ways out to the cave and the forest, and the town's services.
#include "town/TownSquare.h"

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "players/StatsSheet.h"
#include "town/ArmourShop.h"
#include "town/Clans.h"
#include "town/MessageBoard.h"
#include "town/Temple.h"
#include "town/WeaponShop.h"
#include "players/CharacterClock.h"

namespace wayfarers {

namespace {

// Redraws the time line and the health and mana bars of the current player at the top of every
// pass of the square; the colour is set to dark grey again before each line and after the last, so
// the description that follows prints in dark grey.
void showTownStatus(Game& game) {
    const int16_t current = game.world.currentPlayer;
    game.io.screen.clearTextWindow();
    setColour(game, COLOUR_DARK_GREY);
    showTimeLine(game, current);
    setColour(game, COLOUR_DARK_GREY);
    showHealthBar(game, current);
    setColour(game, COLOUR_DARK_GREY);
    showManaBar(game, current);
    setColour(game, COLOUR_DARK_GREY);
}

void describeTown(Game& game) {
    printLine(game, "You are standing inside the wreckage of Alloshire. A few tiny buildings hide ");
    printLine(game,
              "amongst the wreckage of what used to be one of the greatest citys of the land. A single "
              "mirrim-flower is the only sign of the cities former glory.");
    printLine(game, "Several minstrils are sitting on a corner, singing out the scores of the ");
    printLine(game, "clans in the Competition.");
}

void showTownMenu(Game& game) {
    setColour(game, COLOUR_WHITE);
    printLine(game, "Go to the (C)ave");
    printLine(game, "Visit Milk tree (F)orest");
    printLine(game);
    printLine(game, "View the Clan (S)cores");
    printLine(game, "(R)ead the message board");
    printLine(game, "(P)ost a message");
    printLine(game);
    printLine(game, "(W)eapon shop");
    printLine(game, "(A)rmour shop");
    printLine(game, "(H)ealing temple");
    printLine(game, "Show (STATS)");
}

// The walk out of town takes an hour, and what happens on the way happens before arriving.
void walkTo(Game& game, int16_t location) {
    // The hour is the same for the cave and the forest, whereas the walk back from a wilderness
    // location costs that location's own town distance.
    passTime(game, CLOCK_UNITS_PER_HOUR, TIME_TRAVEL);
    game.currentPlayer().location = location;
}

}  // namespace

void townSquare(Game& game) {
    while (true) {
        showTownStatus(game);
        describeTown(game);
        showTownMenu(game);
        // The answer is lower-cased, so "STATS" or "C" work too; only "c" and "f" end the loop,
        // and any other answer, unknown or empty included, redraws the square once the chosen
        // service returns.
        const std::string answer = lowerCase(readTypedLine(game, "What do you want to do?", false));
        if (answer == "c") {
            walkTo(game, CAVE);
            return;
        }
        if (answer == "f") {
            walkTo(game, FOREST);
            return;
        }
        if (answer == "r") {
            // The same working board file that the wilderness posts defeats between players'
            // characters to.
            readBoard(game, WORKING_BOARD_FILE);
        } else if (answer == "p") {
            postMessage(game);
        } else if (answer == "w") {
            weaponShop(game);
        } else if (answer == "h") {
            healingTemple(game);
        } else if (answer == "a") {
            armourShop(game);
        } else if (answer == "s" || answer == "scores" || answer == "clan scores" || answer == "clans") {
            showClanScores(game);
        } else if (answer == "stats") {
            showStats(game, game.world.currentPlayer);
        }
    }
}

}  // namespace wayfarers
