#include "game/StartupFiles.h"

#include "game/Game.h"
#include "game/RunEnd.h"

namespace wayfarers {

std::optional<std::string> readStartupFile(Game& game, std::string_view gameName) {
    std::optional<std::string> contents = game.io.files.read(gameName);
    if (!contents) refuseIfUnreadable(game, gameName);
    return contents;
}

void refuseIfUnreadable(Game& game, std::string_view gameName) {
    const WorldFiles& files = game.io.files;
    if (!files.present(gameName)) return;
    // The reason is the last failed read's: the caller has just failed to read this file.
    refuseWorld(files.shownName(gameName) + ": the file exists but cannot be read (" + files.lastFailureReason() +
                "); nothing was played or written");
}

}  // namespace wayfarers
