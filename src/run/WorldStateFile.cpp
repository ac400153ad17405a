#include "run/WorldStateFile.h"

#include "game/Game.h"
#include "base/Values.h"

namespace wayfarers {

std::optional<WorldStateFile> readWorldStateFile(Game& game) {
    const auto contents = game.io.files.read(WORLD_STATE_FILE);
    if (!contents) return std::nullopt;
    ValueReader reader(*contents);
    WorldStateFile state;
    reader.read(state.startupMessage);
    reader.read(state.playerCount);
    reader.read(state.currentDay);
    return state;
}

bool writeWorldStateFile(Game& game, const std::string& startupMessage) {
    ValueWriter writer;
    writer.textLine(startupMessage).numberLine(game.world.playerCount).numberLine(game.world.currentDay);
    return game.io.files.replace(WORLD_STATE_FILE, writer.str());
}

}  // namespace wayfarers
