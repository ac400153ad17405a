// The special moves that exist: the skill table of the fight's special-moves menu.
#pragma once

#include <cstdint>

#include "base/FixedText.h"

namespace wayfarers {

struct Game;

struct SkillRecord {
    FixedText<16> name;
    FixedText<256> description;  // room for the longest of the table's own texts, shown whole
    int16_t maxSkillLevel = 0;
};

constexpr int16_t SKILL_TABLE_SIZE = 11;  // entries 0..10

constexpr int16_t SKILL_RUN = 1;
constexpr int16_t SKILL_EVADE = 2;
// A blank entry that the special moves pass over without a word; the other blank entries
// answer "Not avalible".
constexpr int16_t SKILL_SILENT = 3;

// Fills skill table entries 0..10.
void initSkillTable(Game& game);

// The skill table entry a slot's number names; a number outside 0..10 reads as entry 0.
const SkillRecord& skillEntry(const Game& game, int number);

}  // namespace wayfarers
