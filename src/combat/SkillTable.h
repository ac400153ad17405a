// The special moves that exist, and the menu that uses them in a fight.
#pragma once

#include <cstdint>

namespace wayfarers {

struct Game;

constexpr int16_t SKILL_RUN = 1;
constexpr int16_t SKILL_EVADE = 2;

// Fills skill table entries 0..10.
void initSkillTable(Game& game);

// The keyboard side's special-moves menu, or the slot `computerSlot` chosen by the computer side.
void specialMoves(Game& game, int16_t computerSlot = 0);

// The skill table entry a slot's number names; a number outside 0..10 reads as entry 0.
struct SkillRecord;
const SkillRecord& skillEntry(const Game& game, int number);

}  // namespace wayfarers
