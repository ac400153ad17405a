/*
 * Fills the skill table with its fixed entries and reads it within bounds, so a slot whose number
 * lies outside the table reads as the "-none-" entry.
 */
#include "game/SkillTable.h"

#include "game/Game.h"

namespace wayfarers {

void initSkillTable(Game& game) {
    // Every entry other than 0, run and evade stays blank, SKILL_SILENT included.
    game.skills.fill(SkillRecord{});
    game.skills[0] = SkillRecord{"-none-", "", 0};
    game.skills[SKILL_RUN] = SkillRecord{
        "Run", "1 - Can flee from combat, failure causes confusion. 2 - no confusion. 3-5 - higher chance of success.",
        5};
    game.skills[SKILL_EVADE] = SkillRecord{"Evade",
                                           "Can evade and gain evade bonus, failure causes confusion. 2 - no "
                                           "confusion. 3 - no end turn on success. 4-5 - higher chance of success.",
                                           5};
}

const SkillRecord& skillEntry(const Game& game, int number) {
    // A number of 11 or -1 both give entry 0 rather than an index out of the array.
    if (number < 0 || number >= SKILL_TABLE_SIZE) return game.skills[0];
    return game.skills[static_cast<std::size_t>(number)];
}

}  // namespace wayfarers
