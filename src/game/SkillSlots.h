// The ability slots every record number holds: the special moves a combatant has learnt.
#pragma once

#include <array>
#include <cstdint>

namespace wayfarers {

constexpr int16_t SKILL_SLOT_COUNT = 10;

struct SkillSlot {
    int16_t skillLevel = 0;   // 0 = nothing learnt
    int16_t skillNumber = 0;  // index into the skill table; 0 = "-none-"
};

// Slots 0..10 of one record number; slots 1..10 are used.
using SkillSlotRow = std::array<SkillSlot, SKILL_SLOT_COUNT + 1>;

}  // namespace wayfarers
