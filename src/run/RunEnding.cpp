#include "run/RunEnding.h"

#include "game/Console.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "platform/Terminal.h"
#include "run/Startup.h"
#include "run/WorldSave.h"

namespace wayfarers {

int playRun(Game& game) {
    try {
        playGame(game);
    } catch (const RunEnded& ending) {
        return finishRun(game, ending);
    }
}

int finishRun(Game& game, const RunEnded& ending) {
    if (ending.saveWorld) {
        try {
            saveWorld(game);
        } catch (const InputClosed&) {
            throw InputClosedAfterSave{};
        }
    }
    if (!ending.lastWords.empty()) {
        clearTextWindow(game);
        printLine(game, ending.lastWords);
    }
    return ending.status;
}

}  // namespace wayfarers
