// Character and enemy files and their checksum.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wayfarers {

struct Game;

// The layouts of a character file. Files written since the version line was introduced carry a
// number of at least NEWER_LAYOUT first (this game writes CURRENT_LAYOUT); in the older layouts
// the first number is `real`.
constexpr int16_t CURRENT_LAYOUT = 106;
constexpr int16_t NEWER_LAYOUT = 100;
// A first slot number above this is really the strength of a file without skill slots (the
// oldest layout).
constexpr int16_t HIGHEST_SLOT_SKILL = 20;

// "core\player<n>.sav".
std::string playerFileName(int number);

// Reads a character file (any of its three layouts) into record r and its skill-slot row,
// then checks the checksum of a real character. False when the file could not be read (the
// record then keeps what it held).
bool loadPlayer(Game& game, int16_t record, std::string_view fileName);

// Writes record r in the current layout, replacing the file atomically. False when it fails.
bool savePlayer(Game& game, int16_t record, std::string_view fileName);

void computeChecksum(Game& game, int16_t record);

// On a mismatch of a real character: the cheat messages, and the run ends.
void verifyChecksum(Game& game, int16_t record);

// The maintenance pass: every enemy listed in foe\elistALL.txt re-signed and rewritten.
void resaveEnemies(Game& game);

}  // namespace wayfarers
