/*
 * Raises a character's level once experience reaches the level's threshold, and keeps health, mana
 * and the first ability slot in order. settleCharacter is the entry point after a change. For the
 * player at the keyboard it calls checkLevelUp, which takes a copy of the record and slots and
 * then runs riseOneLevel. That applies the stored growth choices, the placed points and one slot
 * improvement, then calls settleCharacter again. A PlayerGone thrown during the rise puts the
 * copies back.
 */
#include "players/LevelUp.h"

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "game/SkillTable.h"
#include "players/StatsSheet.h"
#include "platform/Departure.h"

namespace wayfarers {

// The stat number picks the field, and the sum is taken in int and passed through wrap16 before it
// is stored. For example, raiseStat(game, c, 4, 2) adds 4 to intelligence, while stat 0 or 9 adds
// it to magic.
void raiseStat(Game& game, int16_t character, int16_t amount, int16_t stat) {
    PlayerRecord& p = game.player(character);
    switch (stat) {
        case STAT_STRENGTH:
            p.strength = wrap16(p.strength + amount);
            break;
        case STAT_INTELLIGENCE:
            p.intelligence = wrap16(p.intelligence + amount);
            break;
        case STAT_AGILITY:
            p.agility = wrap16(p.agility + amount);
            break;
        case STAT_ENDURANCE:
            p.endurance = wrap16(p.endurance + amount);
            break;
        default:
            p.magic = wrap16(p.magic + amount);
            break;
    }
}

// Follows the same pattern as raiseStat: a typed 7 and any number outside the menu both reach the
// default, so a mistyped choice feeds regular magic.
void raiseSkill(Game& game, int16_t character, int16_t amount, int16_t skill) {
    PlayerRecord& p = game.player(character);
    switch (skill) {
        case SKILL_DODGE:
            p.dodgeSkill = wrap16(p.dodgeSkill + amount);
            break;
        case SKILL_COMBAT:
            p.combatSkill = wrap16(p.combatSkill + amount);
            break;
        case SKILL_RUNNING:
            p.runningSkill = wrap16(p.runningSkill + amount);
            break;
        case SKILL_TOUGHNESS:
            p.toughnessSkill = wrap16(p.toughnessSkill + amount);
            break;
        case SKILL_TRICKERY:
            p.trickerySkill = wrap16(p.trickerySkill + amount);
            break;
        case SKILL_PERSONALITY:
            p.personalitySkill = wrap16(p.personalitySkill + amount);
            break;
        default:
            p.magicSkill = wrap16(p.magicSkill + amount);
            break;
    }
}

// From level 4634 on (a level read from an edited file) the product passes what 32 bits hold;
// such a threshold is out of reach of any experience, so it stays at the largest 32-bit value.
int32_t levelThreshold(int16_t level) {
    // The product is formed in long long so it can be compared with INT32_MAX without overflowing.
    // Level 3 needs 3*3*100 = 900, level 0 needs 0, and 4635*4635*100 = 2,148,322,500 is held at
    // INT32_MAX.
    const long long threshold = static_cast<long long>(level) * level * 100;
    return threshold > INT32_MAX ? INT32_MAX : static_cast<int32_t>(threshold);
}

void settleCharacter(Game& game, int16_t character) {
    PlayerRecord& p = game.player(character);
    // The level check comes before the clamps and only for a player's own character at the
    // keyboard, since a rise asks for choices; other characters and those with real 0 are only
    // clamped.
    if (character == game.world.currentPlayer && p.real != 0) checkLevelUp(game, character);
    if (p.experience < 0) p.experience = 0;
    // Health above the cap drops to it: 130 health against 120 endurance becomes 120.
    if (p.health > p.endurance) p.health = p.endurance;
    if (p.mana > p.magic) p.mana = p.magic;
    SkillSlot& first = game.slots(character)[1];
    // An empty first slot is refilled with the run skill at level 1, so slot 1 is never empty
    // after settling.
    if (first.skillNumber == 0) first = SkillSlot{1, SKILL_RUN};
}

static void placeStatPoints(Game& game, int16_t character) {
    // Counts down five picks of POINT_WORTH each. The record is read again on every pass, so the
    // shown values include points already placed. A number outside 1..5 still spends its point, on
    // magic.
    for (int16_t left = POINTS_TO_PLACE; left >= 1; --left) {
        clearTextWindow(game);
        const PlayerRecord& p = game.player(character);
        printLine(game, "Choose where to put a point. (you have" + numberText(left) + " points left.)");
        printLine(game, "(1) - Strength     (" + numberText(p.strength) + ")");
        printLine(game, "(2) - Intelligence (" + numberText(p.intelligence) + ")");
        printLine(game, "(3) - Agility      (" + numberText(p.agility) + ")");
        printLine(game, "(4) - Endurance    (" + numberText(p.endurance) + ")");
        printLine(game, "(5) - Magic        (" + numberText(p.magic) + ")");
        raiseStat(game, character, POINT_WORTH, readTypedInt16(game, "", true));
    }
}

// As with stats, a number outside the menu spends its point, here on regular magic.
static void placeSkillPoints(Game& game, int16_t character) {
    for (int16_t left = POINTS_TO_PLACE; left >= 1; --left) {
        clearTextWindow(game);
        const PlayerRecord& p = game.player(character);
        printLine(game, "Choose what skill to give a point:   (points " + numberText(left) + ")");
        printLine(game, "(1) - Dodge         (" + numberText(p.dodgeSkill) + ")");
        printLine(game, "(2) - Combat        (" + numberText(p.combatSkill) + ")");
        printLine(game, "(3) - Running       (" + numberText(p.runningSkill) + ")");
        printLine(game, "(4) - Toughness     (" + numberText(p.toughnessSkill) + ")");
        printLine(game, "(5) - Trickery      (" + numberText(p.trickerySkill) + ")");
        printLine(game, "(6) - Personality   (" + numberText(p.personalitySkill) + ")");
        printLine(game, "(7) - Regular magic (" + numberText(p.magicSkill) + ")");
        raiseSkill(game, character, POINT_WORTH, readTypedInt16(game, "", true));
    }
}

static bool inSomeSlot(const SkillSlotRow& slots, int16_t skill) {
    // Slots are numbered from 1 to SKILL_SLOT_COUNT, and index 0 is never looked at.
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        if (slots[static_cast<std::size_t>(i)].skillNumber == skill) return true;
    }
    return false;
}

static bool anyNewSkill(const SkillSlotRow& slots) {
    // Learnable skills are table entries 1..SKILL_TABLE_SIZE-1. Skill 0 is never asked about, so
    // empty slots (skill 0) never make a skill count as held.
    for (int16_t k = 1; k < SKILL_TABLE_SIZE; ++k) {
        if (!inSomeSlot(slots, k)) return true;
    }
    return false;
}

static bool atMaximum(const Game& game, const SkillSlot& slot) {
    return slot.skillLevel == skillEntry(game, slot.skillNumber).maxSkillLevel;
}

// A slot can be improved unless it holds a skill at its maximum and nothing new can replace it.
static bool anySlotImprovable(const Game& game, const SkillSlotRow& slots) {
    // Any skill not yet learned makes the rise possible, since an empty or maxed slot can take it.
    // Without one, only a non-empty slot below its maximum counts.
    if (anyNewSkill(slots)) return true;
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        const SkillSlot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.skillNumber != 0 && !atMaximum(game, slot)) return true;
    }
    return false;
}

// Lists the skills not yet in a slot and puts the chosen one in `slot` at level 1. False when
// there is nothing left to learn, so the slot screen can offer its slots again.
static bool chooseNewSkill(Game& game, int16_t character, int slot) {
    SkillSlotRow& slots = game.slots(character);
    if (!anyNewSkill(slots)) {
        printLine(game, "There are no new skills left for you to learn.");
        pressAnyKey(game);
        return false;
    }
    // Keeps asking until a listed number is typed; an out-of-range or already-held number redraws
    // the whole list.
    while (true) {
        printLine(game);
        setColour(game, COLOUR_YELLOW);
        for (int16_t k = 1; k < SKILL_TABLE_SIZE; ++k) {
            if (inSomeSlot(slots, k)) continue;
            const SkillRecord& skill = skillEntry(game, k);
            printLine(game, "(" + numberText(k) + ") - " + skill.name.trimmed());
            printLine(game, skill.description.trimmed());
            // The list pauses once after skill 5, and only when skill 5 itself is listed.
            if (k == 5) pressAnyKey(game);
        }
        printLine(game, "Choose the skill you want");
        const int16_t chosen = readTypedInt16(game, "", false);
        if (chosen < 1 || chosen >= SKILL_TABLE_SIZE || inSomeSlot(slots, chosen)) continue;
        // The new skill replaces whatever the slot held, so a skill swapped out loses its level,
        // and the newcomer starts at level 1.
        slots[static_cast<std::size_t>(slot)] = SkillSlot{1, chosen};
        return true;
    }
}

static void showSlots(Game& game, int16_t character) {
    clearTextWindow(game);
    setColour(game, COLOUR_WHITE);
    printLine(game, "Choose an ability slot to improve");
    printLine(game, "SKILLS:                    ");
    setColour(game, COLOUR_LIGHT_RED);
    printLine(game, "NUMBER   NAME                LEVEL");
    printSkillSlotRows(game, character, 13);
}

// The one ability-slot improvement of a level rise.
static void improveSlot(Game& game, int16_t character) {
    while (true) {
        // Checked on every pass so the loop cannot keep asking when nothing can change; in that
        // case the rise ends without a slot improvement.
        if (!anySlotImprovable(game, game.slots(character))) {
            clearTextWindow(game);
            setColour(game, COLOUR_WHITE);
            printLine(game, "Every ability you have is at its highest level.");
            pressAnyKey(game);
            return;
        }
        showSlots(game, character);
        locate(game, 23, 1);
        const int16_t chosen = readTypedInt16(game, "", true);
        // An out-of-range slot number just redraws the slot screen.
        if (chosen < 1 || chosen > SKILL_SLOT_COUNT) continue;
        SkillSlot& slot = game.slots(character)[static_cast<std::size_t>(chosen)];
        if (slot.skillNumber == 0) {
            printLine(game, "Do you really want a new skill in this slot?");
            // Any answer but a plain no (-1) goes on; if nothing is left to learn, chooseNewSkill
            // returns false and the slot screen comes back.
            if (answerYesNo(readTypedLine(game, "", false)) == -1) continue;
            if (chooseNewSkill(game, character, chosen)) return;
            continue;
        }
        if (atMaximum(game, slot)) {
            printLine(game, "You cannot upgrade this skill, it is at maximum level.");
            // A maxed slot goes straight to replacement without asking.
            if (chooseNewSkill(game, character, chosen)) return;
            continue;
        }
        printLine(game, "Do you really want to upgrade this skill?");
        // Declining the upgrade offers replacement instead, so the loop ends only with a change
        // made or nothing left to improve.
        if (answerYesNo(readTypedLine(game, "", false)) == -1) {
            if (chooseNewSkill(game, character, chosen)) return;
            continue;
        }
        slot.skillLevel = wrap16(slot.skillLevel + 1);
        return;
    }
}

// The level rise itself: its screens, the points placed and the slot improved.
static void riseOneLevel(Game& game, int16_t character) {
    PlayerRecord& p = game.player(character);
    clearTextWindow(game);
    setColour(game, COLOUR_YELLOW);
    printLine(game, "Your level has risen!");
    pressAnyKey(game);
    p.experience = 0;  // a surplus is not carried over
    p.level = wrap16(p.level + 1);
    // The four growth choices come before the placed points; with strength as primary and agility
    // as secondary, strength gains 20 and agility 10.
    raiseStat(game, character, PRIMARY_GROWTH, p.primaryStat);
    raiseStat(game, character, SECONDARY_GROWTH, p.secondaryStat);
    raiseSkill(game, character, PRIMARY_GROWTH, p.primarySkill);
    raiseSkill(game, character, SECONDARY_GROWTH, p.secondarySkill);
    placeStatPoints(game, character);
    placeSkillPoints(game, character);
    improveSlot(game, character);
    // This call re-enters checkLevelUp, which returns at once because experience is now 0. One
    // rise therefore happens per call, however far the experience had passed the threshold.
    settleCharacter(game, character);
    showStats(game, character);
}

void checkLevelUp(Game& game, int16_t character) {
    PlayerRecord& p = game.player(character);
    // The threshold is counted in 32 bits: from level 19 on it is beyond what experience can hold.
    if (p.experience < levelThreshold(p.level) || p.experience <= 0) return;
    // Its choices are the player's: with the player gone the rise waits for their next log-in,
    // and one left half made is undone (the experience that earns it is kept).
    if (game.world.playerGone) return;
    // At level 2 the threshold is 400, so experience 400 rises and 399 does not. Experience 0
    // never rises, even at level 0 where the threshold is 0. The copy covers the slot row too,
    // since a rise changes both.
    const PlayerRecord before = p;
    const SkillSlotRow slotsBefore = game.slots(character);
    try {
        riseOneLevel(game, character);
    } catch (const PlayerGone&) {
        // Putting both copies back undoes the half-made rise. Setting playerGone makes later
        // checks return before any screen, and the exception stops here instead of reaching the
        // caller.
        game.player(character) = before;
        game.slots(character) = slotsBefore;
        game.world.playerGone = true;
    }
}

}  // namespace wayfarers
