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
    std::vector<bool> inPlay;      // per record number 0..playerCount: logged in or fought this run
};

}  // namespace wayfarers
