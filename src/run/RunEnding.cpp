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
    try {
        pressAnyKey(game);
    } catch (const InputClosed&) {
    }
    throw WorldNotSaved{reason};
}

}  // namespace

int playRun(Game& game) {
    try {
        playGame(game);
    } catch (const RunEnded& ending) {
        return finishRun(game, ending);
    }
}

int finishRun(Game& game, const RunEnded& ending) {
    if (ending.saveWorld) {
        std::optional<std::string> failure;
        try {
            failure = saveWorld(game);
        } catch (const InputClosed&) {
            throw InputClosedAfterSave{};
        }
        if (failure) tellNotSaved(game, *failure);
    }
    if (!ending.lastWords.empty()) {
        clearTextWindow(game);
        printLine(game, ending.lastWords);
    }
    if (!ending.how.empty()) game.io.notes.ended(ending.how);
    return ending.status;
}

}  // namespace wayfarers
