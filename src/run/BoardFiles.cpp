#include "run/BoardFiles.h"

#include "game/Console.h"
#include "game/Game.h"
#include "town/MessageBoard.h"

namespace wayfarers {

void startWorkingBoard(Game& game) {
    WorldFiles& files = game.io.files;
    // Without a permanent board, a working board left by a run that never saved must not
    // come back to life.
    if (!files.copy(BOARD_FILE, WORKING_BOARD_FILE)) files.remove(WORKING_BOARD_FILE);
}

void putBoardInPlace(Game& game) {
    WorldFiles& files = game.io.files;
    // One rename replaces the board: there is no moment without a whole board, so no backup
    // copy is needed.
    if (files.exists(WORKING_BOARD_FILE)) files.rename(WORKING_BOARD_FILE, BOARD_FILE);
    files.remove(WORKING_BOARD_FILE);
    files.remove(OLD_BOARD_FILE);
    // The save's key wait comes once every file is in place: whatever happens at it, the day is kept.
    pressAnyKey(game);
}

}  // namespace wayfarers
