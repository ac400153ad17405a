// The one place where a run ends: the end-of-run save, the last words and the exit status.
#pragma once

#include <string>

#include "game/RunEnd.h"
#include "platform/Departure.h"

namespace wayfarers {

struct Game;

// Plays the whole run from the title screen and returns its exit status once it has ended
// (saved first when the day was kept). When the player goes (a hang-up, Ctrl-C, a termination,
// the idle limit) after a character has logged in, a fight under way is played out and the day
// so far is saved as at a day's end; before that nothing is saved. A world that cannot be played
// still throws WorldUnplayable, for the entry point to report.
int playRun(Game& game);

// The end of a run whose player has gone, `how`: the save and the words that say what happened
// when a character had logged in; otherwise nothing is saved. Exit status 0 at the idle limit,
// else INPUT_CLOSED_STATUS (an interrupt or a termination then ends the program by its signal).
RunEnded endingAfterDeparture(const Game& game, Departure how);

// A file of the world could not be written: the run ends having said so on the screen, with
// every file still old or new. `reason` names the file and gives the system's words.
struct WorldNotSaved {
    std::string reason;
};

// Ends a run as a feature reported it: the end-of-run save when the day is kept, then the last
// words on a cleared text window. Returns the exit status; throws WorldNotSaved when a file
// cannot be written.
int finishRun(Game& game, const RunEnded& ending);

}  // namespace wayfarers
