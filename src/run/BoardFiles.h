// The board's files over a run: start-up makes a working copy, the end-of-run save puts it in
// place. Every step keeps core\towntxt.txt whole: it is always the old or the new board.
#pragma once

namespace wayfarers {

struct Game;

// Copies the permanent board to the working board, replacing any old working board.
void startWorkingBoard(Game& game);

// Makes the working board the permanent board and removes the working and backup copies. False
// when a step fails (WorldFiles::lastFailure says why); a working board that could not be put in
// place is kept.
bool putBoardInPlace(Game& game);

}  // namespace wayfarers
