// The board's files over a run: start-up makes a working copy, the end-of-run save puts it in
// place. Every step keeps core\towntxt.txt whole: it is always the old or the new board.
#pragma once

namespace wayfarers {

struct Game;

// Copies the permanent board to the working board, replacing any old working board.
void startWorkingBoard(Game& game);

// Makes the working board the permanent board (with the save's key wait), then removes the
// working and backup copies.
void putBoardInPlace(Game& game);

}  // namespace wayfarers
