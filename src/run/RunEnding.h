// The one place where a run ends: the end-of-run save, the last words and the exit status.
#pragma once

#include <string>

namespace wayfarers {

struct Game;
struct RunEnded;

// Plays the whole run from the title screen and returns its exit status once it has ended
// (saved first when the day was kept). A world that cannot be played still throws
// WorldUnplayable, and an input that ended throws InputClosed, for the entry point to report.
int playRun(Game& game);

// The input ended at the save's key wait, once every file of the day was in place.
struct InputClosedAfterSave {};

// A file of the world could not be written: the run ends having said so on the screen, with
// every file still old or new. `reason` names the file and gives the system's words.
struct WorldNotSaved {
    std::string reason;
};

// Ends a run as a feature reported it: the end-of-run save when the day is kept, then the last
// words on a cleared text window. Returns the exit status; throws InputClosedAfterSave when the
// input ends at the save's key wait, WorldNotSaved when a file cannot be written.
int finishRun(Game& game, const RunEnded& ending);

}  // namespace wayfarers
