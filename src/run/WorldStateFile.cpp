/*
 * Reads and writes the world-state file as three values in a fixed order (start-up message, player
 * count, current day) through the value reader and writer, and builds the message shown for a
 * folder without that file.
 */
#include "run/WorldStateFile.h"

#include <filesystem>

#include "game/Game.h"
#include "base/Values.h"
#include "platform/WorldFiles.h"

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

std::optional<std::string> missingWorldMessage(const WorldFiles& files) {
    // A world-state file that is there but cannot be read is refused at start-up, by its name.
    if (files.present(WORLD_STATE_FILE)) return std::nullopt;
    std::error_code error;
    // The folder is shown absolute and normalised; if that fails it is shown as given.
    std::filesystem::path folder = std::filesystem::absolute(files.root(), error).lexically_normal();
    if (error) folder = files.root();
    std::string shown = folder.string();
    // A normalised folder can end in a slash, as in "/worlds/one/"; the slash is dropped, but a
    // lone "/" is kept.
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return "wayfarers: there is no world in " + shown +
           " (core/main.txt is missing there); give the folder of a world with --world DIR, or run ./play"
           " for the sample world";
}

bool writeWorldStateFile(Game& game, const std::string& startupMessage) {
    ValueWriter writer;
    writer.textLine(startupMessage).numberLine(game.world.playerCount).numberLine(game.world.currentDay);
    return game.io.files.replace(WORLD_STATE_FILE, writer.str());
}

}  // namespace wayfarers
