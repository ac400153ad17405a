/*
 * Derives a record's play totals from stat-plus-skill pairs and, for real characters only, its
 * worth.
 */
#include "game/Totals.h"

#include "base/Numbers.h"
#include "game/PlayerRecord.h"

namespace wayfarers {

void computeTotals(PlayerRecord& p) {
    p.totalWeapon = wrap16(p.strength + p.combatSkill);
    p.totalRunning = wrap16(p.agility + p.runningSkill);
    p.totalToughness = wrap16(p.strength + p.toughnessSkill);
    p.totalDodging = wrap16(p.agility + p.dodgeSkill);
    p.totalTrickery = wrap16(p.intelligence + p.trickerySkill);
    p.totalPersonality = wrap16(p.intelligence + p.personalitySkill);
    p.totalMagic = wrap16(p.magic + p.magicSkill);
    // Enemies (real 0) keep their loaded value; a real level 3 gets 3 x 30 + 50 = 140.
    if (p.real != 0) p.value = wrap16(p.level * 30 + 50);
}

}  // namespace wayfarers
