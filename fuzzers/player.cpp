// Character and enemy files in all three layouts: read as a player's file (the checksum stop
// ends the run), read in the maintenance mode (signed anew), totalled, shown on the sheet, saved
// and read again, and read as the enemy of a hunt into record 0.
#include <cstdlib>

#include "FuzzGame.h"

#include "game/Totals.h"
#include "players/LevelUp.h"
#include "players/PlayerFiles.h"
#include "players/StatsSheet.h"

using namespace wayfarers;
using namespace wayfarers::fuzzing;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    {
        FuzzGame g(4, std::string(16, 'x'));
        g.writeFile("core\\player1.sav", input.whole());
        runStep([&] { loadPlayer(*g, 1, "core\\player1.sav"); });
    }
    {
        FuzzGame g(4, std::string(16, 'x'));
        (*g).world.maintenanceMode = true;
        g.writeFile("core\\player2.sav", input.whole());
        const bool loaded = runStep([&] { loadPlayer(*g, 2, "core\\player2.sav"); });
        if (loaded) {
            (*g).world.currentPlayer = 2;
            runStep([&] {
                computeTotals((*g).player(2));
                settleCharacter(*g, 2);
                showStats(*g, 2);
            });
            // What is saved reads back as the same file.
            check(savePlayer(*g, 2, "core\\player2.sav"));
            const std::string first = *(*g).io.files.read("core\\player2.sav");
            runStep([&] { loadPlayer(*g, 2, "core\\player2.sav"); });
            check(savePlayer(*g, 2, "core\\player2.sav"));
            check(*(*g).io.files.read("core\\player2.sav") == first);
        }
    }
    {
        FuzzGame g(4, std::string(16, 'x'));
        g.writeFile("foe\\enemy.txt", input.whole());
        runStep([&] {
            loadPlayer(*g, 0, "foe\\enemy.txt");
            computeTotals((*g).player(0));
            settleCharacter(*g, 0);
        });
    }
    return 0;
}
