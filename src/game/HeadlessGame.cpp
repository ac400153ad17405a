/*
 * Wires the headless parts into one Game, takes each supplied device in place of the object's own,
 * then makes blank tables and picks the current player.
 */
#include "game/HeadlessGame.h"

#include "game/Console.h"

namespace wayfarers {

// Members are built in declaration order, so the devices and files exist before platform_ refers
// to them, and platform_ before game.
HeadlessGame::HeadlessGame(const std::filesystem::path& worldFolder, int16_t playerCount, HeadlessWindow window,
                           const HeadlessDevices& devices)
    : files(worldFolder),
      platform_{screen,
                devices.keyboard != nullptr ? *devices.keyboard : keys,
                devices.clock != nullptr ? *devices.clock : clock,
                devices.random != nullptr ? *devices.random : random,
                files,
                devices.notes != nullptr ? *devices.notes : notes},
      game(platform_) {
    game.createTables(playerCount);
    // With no players the current one is record 0.
    game.world.currentPlayer = playerCount >= 1 ? 1 : 0;
    if (window == HeadlessWindow::Play) screen.setTextWindow(PLAY_WINDOW_TOP, SCREEN_ROWS);
}

}  // namespace wayfarers
