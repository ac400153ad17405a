/*
 * Plays the computer side's turn by scoring each possible action and carrying out the best one.
 * Each pass of chooseComputerAction resets game.actionScores and fills it. Indices -1 and -2 hold
 * the weapon attacks with classes 1 and 2, and indices 1 to SKILL_SLOT_COUNT hold the skill slots.
 * The highest score wins: a skill goes to specialMoves, and a weapon sets attackChoice, attacks
 * and ends the turn. The loop repeats until game.fight.turnOver is set, so a skill that leaves the
 * turn open is followed by a fresh scoring. Scores are printed only in maintenance mode.
 */
#include "combat/ComputerChoice.h"

#include "game/Console.h"
#include "game/Draws.h"
#include "game/Game.h"
#include "combat/Attack.h"
#include "combat/EvadeAndRun.h"
#include "combat/FightSides.h"
#include "combat/SpecialMoves.h"
#include "game/SkillTable.h"

namespace wayfarers {

namespace {

// The actor is losing badly: under a third of the other side's health and under a quarter of its own endurance.
bool inDanger(const PlayerRecord& actor, const PlayerRecord& opponent) {
    // Example: opponent health 90 gives a limit of about 29.7; an actor with health 20 and
    // endurance 100 is under both that and 25, so it is in danger.
    return actor.health < static_cast<long double>(opponent.health) * single(0.33f) &&
           actor.health < static_cast<long double>(actor.endurance) / 4.0L;
}

void showScore(Game& game, int16_t score) {
    if (!game.world.maintenanceMode) return;
    printNumber(game, score);
    printLine(game);
}

int16_t scoreRun(Game& game, const SkillSlot& slot) {
    const PlayerRecord& actor = actorRecord(game);
    const PlayerRecord& opponent = opponentRecord(game);
    if (game.fight.turnOver) return 0;
    // A run is considered only when the actor is in danger or the opponent is at least three
    // levels higher.
    if (!inDanger(actor, opponent) && !(opponent.level >= actor.level + 3)) return 0;
    const int16_t chase =
        wrap16(opponent.totalWeapon + opponent.totalRunning + weaponOf(game, opponent, PRIMARY_WEAPON).accuracy);
    // This estimate uses ESCAPE_LUCK itself where runAway adds drawBelow(game, ESCAPE_LUCK), and
    // it leaves out the level bonus and the dodge and confusion scaling.
    const int16_t flight = wrap16(2 * actor.totalRunning + ESCAPE_LUCK);
    if (chase >= flight) return 0;
    // Even when a run looks possible, a random value of 0.25 or less scores it 0; otherwise level
    // 2 scores 200.
    const int16_t score = game.io.random.next() > 0.25 ? wrap16(slot.skillLevel * 100) : int16_t{0};
    showScore(game, score);
    return score;
}

int16_t scoreEvade(Game& game, const SkillSlot& slot) {
    const PlayerRecord& actor = actorRecord(game);
    const PlayerRecord& opponent = opponentRecord(game);
    if (game.fight.turnOver) return 0;
    int16_t score = 0;
    const int16_t hold = wrap16(weaponOf(game, opponent, PRIMARY_WEAPON).accuracy + opponent.totalWeapon);
    const int16_t escape = wrap16(actor.totalDodging + actor.totalTrickery + ESCAPE_LUCK);
    // An evade already in force scores 0. Otherwise a level-2 skill scores 20, or 200 when the
    // actor is in danger, is outleveled by three or more, or carries a weapon that keeps the evade
    // bonus.
    if (hold < escape && game.fight.actorDodge == 0) {
        score = wrap16(slot.skillLevel * 10);
        const int16_t more = wrap16(slot.skillLevel * 90);
        if (inDanger(actor, opponent) || opponent.level > actor.level + 2) {
            score = wrap16(score + more);
        } else if (weaponOf(game, actor, PRIMARY_WEAPON).special == SPECIAL_KEEPS_EVADE_BONUS ||
                   weaponOf(game, actor, SECONDARY_WEAPON).special == SPECIAL_KEEPS_EVADE_BONUS) {
            score = wrap16(score + more);
        }
    }
    showScore(game, score);
    return score;
}

}  // namespace

int16_t scoreWeaponAttack(Game& game, int16_t weaponClass) {
    const PlayerRecord& actor = actorRecord(game);
    const PlayerRecord& opponent = opponentRecord(game);
    const WeaponRecord& weapon = weaponOf(game, actor, weaponClass);
    // Example: accuracy 40 + damage 60 − armour 20 + own total 50 − opponent total 30 − dodging 10
    // − weapon defences 15 gives 65, before the bonuses and the draw.
    int16_t s = wrap16(weapon.accuracy + weapon.damage);
    s = wrap16(s - armourDefence(game, opponent, weapon.damageType));
    s = wrap16(actor.totalWeapon + s - opponent.totalWeapon - opponent.totalDodging);
    s = wrap16(s - weaponOf(game, opponent, PRIMARY_WEAPON).defence -
               weaponOf(game, opponent, SECONDARY_WEAPON).defence);
    if (game.fight.actorDodge > 0 && weapon.special == SPECIAL_KEEPS_EVADE_BONUS) s = wrap16(s + 400);
    // Any code past the evade one counts, even those the fight gives no effect.
    if (weapon.special > SPECIAL_KEEPS_EVADE_BONUS) s = wrap16(s + 200);
    s = wrap16(s + drawBelow(game, 500));
    // The floor of 1 means that a skill scoring 0 can never outrank a weapon attack under the
    // strict comparison.
    if (s < 1) s = 1;
    showScore(game, s);
    return s;
}

int16_t scoreSkill(Game& game, int16_t slotNumber) {
    if (slotNumber < 1 || slotNumber > SKILL_SLOT_COUNT) return 0;
    // Slots are indexed directly by their 1-based number, and the slot is taken as a copy.
    const SkillSlot slot = game.slots(game.fight.actor)[static_cast<std::size_t>(slotNumber)];
    switch (slot.skillNumber) {
        case SKILL_RUN:
            return scoreRun(game, slot);
        case SKILL_EVADE:
            return scoreEvade(game, slot);
        default:
            return 0;
    }
}

void chooseComputerAction(Game& game) {
    while (!game.fight.turnOver) {
        ActionScores& scores = game.actionScores;
        scores = ActionScores{};
        for (int v = -2; v <= SKILL_SLOT_COUNT; ++v) {
            // The negated index is the weapon class: -1 scores class 1 and -2 scores class 2.
            if (v < 0) scores[v] = scoreWeaponAttack(game, static_cast<int16_t>(-v));
            if (v > 0) scores[v] = scoreSkill(game, static_cast<int16_t>(v));
        }
        // Strictly higher only: on a tie the earlier action stays chosen.
        int best = -1;
        for (int v = -2; v <= SKILL_SLOT_COUNT; ++v) {
            // best starts at -1, so weapon class 1 is chosen unless some action scores strictly
            // higher.
            if (scores[v] > scores[best]) best = v;
        }
        if (best >= 0) {
            // The turn ends only if specialMoves sets turnOver; otherwise the loop scores again
            // with the changed fight state.
            specialMoves(game, static_cast<int16_t>(best));
        } else {
            game.fight.attackChoice = static_cast<int16_t>(-best);
            resolveAttack(game);
            game.fight.turnOver = true;
        }
    }
}

}  // namespace wayfarers
