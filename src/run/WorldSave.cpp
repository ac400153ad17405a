#include "run/WorldSave.h"

#include "game/Game.h"
#include "players/PlayerFiles.h"
#include "run/BoardFiles.h"
#include "run/WorldStateFile.h"
#include "town/Clans.h"

namespace wayfarers {

void saveWorld(Game& game) {
    // 1. The players of this run (every player in the maintenance mode).
    for (int i = 1; i <= game.world.playerCount; ++i) {
        if (game.world.inPlay[static_cast<std::size_t>(i)] == 1 || game.world.debugMode == 1) {
            savePlayer(game, static_cast<int16_t>(i), playerFileName(i));
        }
    }
    // 2. The playable clans.
    saveClans(game);
    // 3. The world-state file, keeping the message someone may have changed meanwhile.
    std::string startupMessage = game.world.startupMessage;
    if (const auto state = readWorldStateFile(game)) startupMessage = state->startupMessage;
    writeWorldStateFile(game, startupMessage);
    // 4. This run's message board becomes the board.
    putBoardInPlace(game);
}

}  // namespace wayfarers
