// The one place where a run ends: the end-of-run save, the last words and the exit status.
#pragma once

namespace wayfarers {

struct Game;
struct RunEnded;

// Plays the whole run from the title screen and returns its exit status once it has ended
// (saved first when the day was kept). A world that cannot be played still throws
// WorldUnplayable, and an input that ended throws InputClosed, for the entry point to report.
int playRun(Game& game);

// The input ended at the save's key wait, once every file of the day was in place.
struct InputClosedAfterSave {};

// Ends a run as a feature reported it: the end-of-run save when the day is kept, then the last
// words on a cleared text window. Returns the exit status; throws InputClosedAfterSave when the
// input ends at the save's key wait.
int finishRun(Game& game, const RunEnded& ending);

}  // namespace wayfarers
