#include "run/BoardFiles.h"

#include "game/Game.h"
#include "game/RunEnd.h"
#include "town/MessageBoard.h"

namespace wayfarers {

void startWorkingBoard(Game& game) {
    WorldFiles& files = game.io.files;
    // The copy reads the whole board once, and learns on the way where its last day heading
    // stands, so that no post of this run has to read the board back.
    BoardEndScanner scanner;
    if (files.copy(BOARD_FILE, WORKING_BOARD_FILE, [&](std::string_view piece) { scanner.add(piece); })) {
        game.workingBoardEnd = scanner.finish();
        return;
    }
    // A board that exists but cannot be copied (no room, a read error) is never replaced by a
    // new board of this run's posts alone: the world is refused before anyone plays.
    if (files.present(BOARD_FILE)) {
        refuseWorld("the message board cannot be copied for this run, so its history would be lost: " +
                    files.lastFailure());
    }
    // Without a permanent board, a working board left by a run that never saved must not
    // come back to life.
    files.remove(WORKING_BOARD_FILE);
    game.workingBoardEnd = BoardEnd{};
}

bool putBoardInPlace(Game& game) {
    WorldFiles& files = game.io.files;
    // One rename replaces the board: there is no moment without a whole board, so no backup
    // copy is needed. When it fails, the working board (the day's posts) is kept.
    if (files.exists(WORKING_BOARD_FILE) && !files.rename(WORKING_BOARD_FILE, BOARD_FILE)) return false;
    return files.remove(WORKING_BOARD_FILE) && files.remove(OLD_BOARD_FILE);
}

}  // namespace wayfarers
