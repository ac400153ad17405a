#include "run/WorldSave.h"

#include "game/Console.h"
#include "game/Game.h"
#include "platform/SignalsHeld.h"
#include "players/PlayerFiles.h"
#include "run/BoardFiles.h"
#include "run/WorldStateFile.h"
#include "town/Clans.h"

namespace wayfarers {

namespace {

// Every file of the day, in order; stops at the first that cannot be written and says why.
std::optional<std::string> writeDay(Game& game) {
    const WorldFiles& files = game.io.files;
    // The players of this run (every player in maintenance mode).
    for (int i = 1; i <= game.world.playerCount; ++i) {
        if (game.world.inPlay[static_cast<std::size_t>(i)] || game.world.maintenanceMode) {
            if (!savePlayer(game, static_cast<int16_t>(i), playerFileName(i))) return files.lastFailure();
        }
    }
    // The playable clans.
    if (!saveClans(game)) return files.lastFailure();
    // The world-state file, keeping the message someone may have changed meanwhile.
    std::string startupMessage = game.world.startupMessage;
    if (const auto state = readWorldStateFile(game)) startupMessage = state->startupMessage;
    if (!writeWorldStateFile(game, startupMessage)) return files.lastFailure();
    // This run's message board becomes the board.
    if (!putBoardInPlace(game)) return files.lastFailure();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> saveWorld(Game& game) {
    std::optional<std::string> failure;
    {
        // A hang-up, Ctrl-C or termination waits until the day is written, then acts.
        SignalsHeld held;
        failure = writeDay(game);
        if (!failure) noteDaySaved();
    }
    if (failure) return failure;
    // The save's key wait comes once every file is in place: whatever happens at it, the day is kept.
    pressAnyKey(game);
    return std::nullopt;
}

}  // namespace wayfarers
