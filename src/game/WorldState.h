// The world-wide values of a run: the world-state file's numbers, who plays, and the mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wayfarers {

struct WorldState {
    std::string startupMessage;
    int16_t playerCount = 0;
    int16_t currentDay = 0;
    int16_t currentPlayer = 0;
    bool maintenanceMode = false;  // the maintenance digit was pressed at the title
    // The maintenance digit is an ordinary key at the title (a game hosted for remote players,
    // whose host administers the world by running the game locally without this).
    bool maintenanceDigitOff = false;
    std::vector<bool> inPlay;  // per record number 0..playerCount: logged in or fought this run
    // A character has logged in (or been created): from here the day is kept however the run
    // ends, a hang-up and an interrupt included.
    bool dayUnderWay = false;
    // Nobody is at the keyboard any more (a hang-up, an interrupt, the idle limit): key waits pass
    // at once, a fight under way is played out with the computer choosing for the player's side,
    // and the run ends at the next question.
    bool playerGone = false;
};

}  // namespace wayfarers
