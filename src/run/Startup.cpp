#include "run/Startup.h"

#include "run/RunEnding.h"

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "game/Totals.h"
#include "run/WorldStateFile.h"
#include "game/SkillTable.h"
#include "players/Login.h"
#include "players/StatsSheet.h"
#include "run/BoardFiles.h"
#include "town/Clans.h"
#include "town/ItemCatalogue.h"
#include "town/MessageBoard.h"
#include "town/TownSquare.h"
#include "wilderness/LocationFiles.h"
#include "wilderness/LocationLoop.h"

namespace wayfarers {

static bool isDigitKey(int key) { return key >= '0' && key <= '9'; }

// The world-state file gives the number of players and the day, and sizes every table once.
static void readWorldAndCreateTables(Game& game) {
    const auto state = readWorldStateFile(game);
    if (!state) {
        const WorldFiles& files = game.io.files;
        refuseWorld(files.shownName(WORLD_STATE_FILE) + ": the world-state file is missing or cannot be read (" +
                    files.lastFailureReason() + ")");
    }
    // A world that cannot be written is told before anyone plays a day that could not be saved.
    if (!game.io.files.canWriteIn("core")) {
        refuseWorld("the world cannot be written, so no day could be saved: " + game.io.files.lastFailure());
    }
    if (state->playerCount < 1) {
        refuseWorld("core\\main.txt: the number of players is " + std::to_string(state->playerCount) +
                    "; a world needs at least 1");
    }
    game.createTables(state->playerCount);
    game.world.currentDay = state->currentDay;
}

static void showTitle(Game& game) {
    setColour(game, COLOUR_WHITE);
    locate(game, 5, 10);
    printLine(game, "WAYFARERS");
    flushKeys(game);
    locate(game, 14, 1);
    printLine(game, "Press Z to skip intro, or any key to continue.");
    const int key = game.io.keyboard.wait();
    if (key == '0' + MAINTENANCE_DIGIT && !game.world.maintenanceDigitOff) {
        game.world.maintenanceMode = true;
        printLine(game, "__________________ Press a key _____________");
        const int second = game.io.keyboard.wait();
        game.world.currentPlayer = static_cast<int16_t>(isDigitKey(second) ? second - '0' : 0);
        flushKeys(game);
    }
}

void playGame(Game& game) {
    game.io.screen.reset();
    game.actionScores = ActionScores{};
    readWorldAndCreateTables(game);
    sizeItemTables(game);
    showTitle(game);
    // Housekeeping once the title is up, before anything of the world is written: the temporary
    // files that a save cut short by a crash left behind (the run holds the world's lock).
    game.io.files.removeLeftoverTemporaries();
    locate(game, 25, 1);
    printLine(game, "LOADING...");
    startupAdministration(game);
    setUpTextWindow(game);
    loadArmourCatalogue(game);
    loadWeaponCatalogue(game, PRIMARY_WEAPON);
    loadWeaponCatalogue(game, SECONDARY_WEAPON);
    loadLocations(game);
    loadClans(game);
    initSkillTable(game);
    selectPlayer(game);
    computeTotals(game.currentPlayer());
    showStats(game, game.world.currentPlayer);
    mainLoop(game);
}

void mainLoop(Game& game) {
    while (true) {
        PlayerRecord& player = game.currentPlayer();
        if (player.location < TOWN || player.location > LOCATION_COUNT) player.location = TOWN;
        if (player.location == TOWN) {
            townSquare(game);
        } else {
            locationLoop(game);
        }
    }
}

static bool maintenanceAsked(const Game& game) { return game.world.currentPlayer == MAINTENANCE_DIGIT; }

// The hidden questions of the person who runs the game. They write only the world-state file
// and the board: no player or clan has been read yet, so nothing else may be overwritten.
static void administrationQuestions(Game& game, std::string startupMessage) {
    if (answerYesNo(readTypedLine(game, "Change StartUp message?", false)) == 1) {
        startupMessage = readTypedLine(game, "New message:", false);
    }
    if (answerYesNo(readTypedLine(game, "Alter number of players?", false)) == 1) {
        // A count below 1 (a mistyped or empty answer gives 0) would leave a world nobody can
        // log in to, refused at every start: the number stays as it was.
        const int16_t players = readTypedInt16(game, "Players:", false);
        if (players >= 1) {
            game.world.playerCount = players;
        } else {
            printLine(game, "A world needs at least one player.");
        }
    }
    if (answerYesNo(readTypedLine(game, "Increase day by one?", false)) == 1) {
        game.world.currentDay = wrap16(game.world.currentDay + 1);
    }
    print(game, "Day: ");
    printNumber(game, game.world.currentDay);
    game.io.screen.endLine();
    if (answerYesNo(readTypedLine(game, "Change day to a new number?", false)) == 1) {
        game.world.currentDay = readTypedInt16(game, "Day:", false);
    }
    if (!writeWorldStateFile(game, startupMessage) || !putBoardInPlace(game)) {
        throw WorldNotSaved{game.io.files.lastFailure()};
    }
    pressAnyKey(game);
    endRun("the world's settings were changed");
}

void startupAdministration(Game& game) {
    startWorkingBoard(game);
    std::string startupMessage;
    if (const auto state = readWorldStateFile(game)) {
        startupMessage = state->startupMessage;
        game.world.currentDay = state->currentDay;
    }
    const std::string dayAnswer =
        readTypedLine(game, "Increase day by one? (say yes if all players have taken their turn for today) ", false);
    if (answerYesNo(dayAnswer) == 1) game.world.currentDay = wrap16(game.world.currentDay + 1);
    std::string answer;
    if (maintenanceAsked(game)) {
        printLine(game, "Little Error: Don't panic.");
        answer = readTypedLine(game, "Press ENTER to start the game...", false);
    }
    if (maintenanceAsked(game) && answer == "Go away!") administrationQuestions(game, startupMessage);
    game.world.startupMessage = startupMessage;
}

void setUpTextWindow(Game& game) {
    game.io.screen.reset();
    game.io.screen.setTextWindow(PLAY_WINDOW_TOP, SCREEN_ROWS);
    clearTextWindow(game);
}

}  // namespace wayfarers
