// Waiting for another player's turn to end: the full-screen notice, and the sleep on the world's
// lock that ends by itself the moment the world is free.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace wayfarers {

class Screen;
class Display;
class WorldFiles;
class WorldLock;
class TurnWatch;

// "14:05" for a time of the same day as `now`, else "2026-12-12 14:05", in local time.
std::string turnStartText(std::time_t since, std::time_t now);

// Draws the notice on the whole screen: another player is on their turn (since when, if known),
// this one starts by itself when that turn is over, and Ctrl-C leaves.
void drawWaitingNotice(Screen& screen, std::optional<std::time_t> since, std::time_t now);

// Shows the notice and sleeps, without using the processor, until `lock` holds the world folder
// that `files` opened and another game holds now: true then. False when the folder cannot be
// locked at all (the lock's failure() says why). With `watch`, the turn being played is shown
// over the notice once its recording is found. A hang-up, Ctrl-C or a termination while waiting
// throws PlayerGone, and nothing of the world has been touched. The display must have been started.
bool waitForTurn(Display& terminal, Screen& screen, WorldLock& lock, const WorldFiles& files,
                 TurnWatch* watch = nullptr);

}  // namespace wayfarers
