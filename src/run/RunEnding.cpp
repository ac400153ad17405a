#include "run/RunEnding.h"

#include <optional>
#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "platform/Terminal.h"
#include "run/Startup.h"
#include "run/WorldSave.h"

namespace wayfarers {

namespace {

// The day could not be kept: the player is told what failed before the run ends.
[[noreturn]] void tellNotSaved(Game& game, const std::string& reason) {
    clearTextWindow(game);
    setColour(game, COLOUR_LIGHT_RED);
    printLine(game, "The day could not be saved:");
    printLine(game, reason);
    setColour(game, COLOUR_WHITE);
    // Each line fits the 80 columns of the screen.
    printLine(game, "The files saved before it are whole, and the rest are as they were; this run's");
    printLine(game, "message board is kept beside the board.");
    printLine(game, "Free some room or fix the folder, then play again.");
    pressAnyKey(game);
    throw WorldNotSaved{reason};
}

}  // namespace

int playRun(Game& game) {
    try {
        playGame(game);
    } catch (const RunEnded& ending) {
        return finishRun(game, ending);
    } catch (const PlayerGone& gone) {
        // Before log-in there are no last words: the screen is left blank.
        if (!game.world.dayUnderWay) game.io.screen.reset();
        return finishRun(game, endingAfterDeparture(game, gone.how));
    }
}

RunEnded endingAfterDeparture(const Game& game, Departure how) {
    // Nobody waits at the idle limit's end: the game ends it, as it ends a day.
    const int status = how == Departure::Idle ? 0 : INPUT_CLOSED_STATUS;
    // The last words once logged in, and how the run ended in its recording.
    const char* lastWords = "The connection was lost; your day so far is saved.";
    std::string recorded = "the connection was lost";
    switch (how) {
        case Departure::Interrupted:
            lastWords = "The game was interrupted; your day so far is saved.";
            recorded = "interrupted";
            break;
        case Departure::Terminated:
            lastWords = "The game was stopped; your day so far is saved.";
            recorded = "stopped";
            break;
        case Departure::Idle:
            lastWords = "You were away from the keyboard too long; your day so far is saved.";
            recorded = "away from the keyboard too long";
            break;
        case Departure::ConnectionLost:
        case Departure::None:
            break;
    }
    if (!game.world.dayUnderWay) return RunEnded{status, false, {}, recorded + " before log-in"};
    return RunEnded{status, true, lastWords, recorded};
}

int finishRun(Game& game, const RunEnded& ending) {
    if (ending.saveWorld) {
        if (const std::optional<std::string> failure = saveWorld(game)) tellNotSaved(game, *failure);
    }
    if (!ending.lastWords.empty()) {
        clearTextWindow(game);
        printLine(game, ending.lastWords);
    }
    if (!ending.how.empty()) game.io.notes.ended(ending.how);
    return ending.status;
}

}  // namespace wayfarers
