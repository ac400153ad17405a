/*
 * Shows one character's sheet as three pages in turn: stats with their totals, then experience,
 * gold, equipment and the health and mana bars, then the skill slots. Each page ends by waiting
 * for a key and clearing the text window, so the next page starts on an empty window. showStats
 * recounts the totals before the first page, so every page reads the same freshly counted record.
 * printSkillSlotRows is also public and prints the slot rows from any starting row.
 */
#include "players/StatsSheet.h"

#include <algorithm>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "game/Totals.h"
#include "game/SkillTable.h"
#include "players/LevelUp.h"

namespace wayfarers {

// Slots are indexed from 1 to SKILL_SLOT_COUNT, and slot i goes on row firstRow + i - 1. With
// firstRow 12, slot 1 is on row 12 and slot 3 on row 14. The number, name and level start at
// columns 1, 10 and 30.
void printSkillSlotRows(Game& game, int16_t character, int firstRow) {
    const SkillSlotRow& slots = game.slots(character);
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        const SkillSlot& slot = slots[static_cast<std::size_t>(i)];
        const SkillRecord& skill = skillEntry(game, slot.skillNumber);
        const int row = firstRow + i - 1;
        locate(game, row, 1);
        printNumber(game, i);
        locate(game, row, 10);
        print(game, skill.name.trimmed());
        locate(game, row, 30);
        printNumber(game, slot.skillLevel);
        print(game, " of ");
        printNumber(game, skill.maxSkillLevel);
    }
}

// A bar part never runs longer than this many blocks, whatever a hand-edited level asks for.
constexpr long long MOST_BAR_BLOCKS = 400;

// A clan number outside 0..CLAN_COUNT, as a hand-edited file could hold, gives an empty name
// instead of indexing game.clans.
static std::string clanName(const Game& game, int16_t clan) {
    if (clan < 0 || clan > CLAN_COUNT) return "";
    return game.clans[static_cast<std::size_t>(clan)].name.trimmed();
}

// One block for each of 1, 101, 201, ... that does not exceed the amount.
static std::string experienceBlocks(long long amount) {
    // The block count is (amount - 1) / 100 + 1, capped at MOST_BAR_BLOCKS. For example, 1 or 100
    // gives one block, 101 gives two and 250 gives three. Any amount below 1 gives nothing,
    // including a negative amount still needed.
    if (amount < 1) return "";
    return std::string(static_cast<std::size_t>(std::min((amount - 1) / 100 + 1, MOST_BAR_BLOCKS)), FULL_BLOCK);
}

// Prints one row of the totals table: the label and total from column 1, the skill at column 18,
// and the governing stat's label and value at column 30.
static void totalsRow(Game& game, int row, std::string_view label, int16_t total, int16_t skill,
                      std::string_view statLabel, int16_t stat) {
    locate(game, row, 1);
    print(game, label);
    printNumber(game, total);
    locate(game, row, 18);
    printNumber(game, skill);
    locate(game, row, 30);
    print(game, statLabel);
    printNumber(game, stat);
}

// Any nonzero real counts as a real character. A real character's heading names the clan, and its
// level and score go at column 13 of rows 12 and 13; any other record gets its level in the
// heading instead. The totals rows 18 to 24 each pair a total with its skill and the stat behind
// it.
static void statsPage(Game& game, int16_t character) {
    const PlayerRecord& p = game.player(character);
    const bool real = p.real != 0;
    clearTextWindow(game);
    setColour(game, COLOUR_WHITE);
    if (real) {
        printLine(game, "Stats for " + p.name.trimmed() + ", of " + clanName(game, p.clan) + ":");
    } else {
        printLine(game, "Stats for " + p.name.trimmed() + ", level " + numberText(p.level));
    }
    setColour(game, COLOUR_YELLOW);
    printLine(game, "STR: " + numberText(p.strength));
    printLine(game, "INT: " + numberText(p.intelligence));
    printLine(game, "AGI: " + numberText(p.agility));
    printLine(game, "END: " + numberText(p.endurance));
    printLine(game, "MAG: " + numberText(p.magic));
    setColour(game, COLOUR_WHITE);
    if (real) {
        locate(game, 12, 13);
        printLine(game, "Level: " + numberText(p.level));
        locate(game, 13, 13);
        printLine(game, "Score: " + numberText(p.score));
    }
    locate(game, 16, 1);
    printLine(game);
    setColour(game, COLOUR_LIGHT_RED);
    printLine(game, "NAME     TOTAL   SKILL       STAT BONUS        MISC BONUS");
    setColour(game, COLOUR_YELLOW);
    totalsRow(game, 18, "Weapon     ", p.totalWeapon, p.combatSkill, "(STR): ", p.strength);
    totalsRow(game, 19, "Running    ", p.totalRunning, p.runningSkill, "(AGI): ", p.agility);
    totalsRow(game, 20, "Toughness  ", p.totalToughness, p.toughnessSkill, "(STR): ", p.strength);
    totalsRow(game, 21, "Dodging    ", p.totalDodging, p.dodgeSkill, "(AGI): ", p.agility);
    totalsRow(game, 22, "Trickery   ", p.totalTrickery, p.trickerySkill, "(INT): ", p.intelligence);
    totalsRow(game, 23, "Personality", p.totalPersonality, p.personalitySkill, "(INT): ", p.intelligence);
    totalsRow(game, 24, "Base magic ", p.totalMagic, p.magicSkill, "(MAG): ", p.magic);
    flushKeys(game);
    pressAnyKey(game);
    clearTextWindow(game);
}

// needed is counted as a long long, so it can go negative once experience passes the threshold.
// The next level is wrapped to 16 bits the same way other day and level sums are.
static void experienceLine(Game& game, int16_t character) {
    const PlayerRecord& p = game.player(character);
    print(game, "Day: " + numberText(game.world.currentDay));
    printTimeLine(game, character);
    // Counted in 32 bits, so the levels past 18 show what they really need.
    const long long needed = static_cast<long long>(levelThreshold(p.level)) - p.experience;
    const std::string progress = "Experience points: " + numberText(p.experience) + ", " + numberText(needed) +
                                 " till level " + numberText(wrap16(p.level + 1)) + ".";
    // The blocks after it say nothing the numbers do not: read aloud, the line is its words.
    game.io.screen.describeLine(progress);
    print(game, progress);
    // With no experience there are no bars at all. Otherwise the yellow blocks show what was
    // earned and the white blocks show what remains; there are no white blocks once needed is 0 or
    // less.
    if (p.experience > 0) {
        setColour(game, COLOUR_YELLOW);
        print(game, experienceBlocks(p.experience));
        setColour(game, COLOUR_WHITE);
        print(game, experienceBlocks(needed));
    }
}

// The experience line is printed only for real characters. The endLine after it closes that line,
// or, when it was skipped, whatever line the cursor is on.
static void equipmentPage(Game& game, int16_t character) {
    const PlayerRecord& p = game.player(character);
    setColour(game, COLOUR_WHITE);
    if (p.real != 0) experienceLine(game, character);
    game.io.screen.endLine();
    printLine(game, "Gold: " + numberText(p.gold));
    printLine(game);
    // The weapons are looked up by number in the primary and secondary catalogues, and the armour
    // in its own catalogue.
    const WeaponRecord& weapon = game.items.weapon(PRIMARY_WEAPON, p.weapon);
    setColour(game, COLOUR_RED);
    printLine(game, "Weapon: " + weapon.name.trimmed());
    printLine(game, "Description: " + weapon.description.trimmed());
    const WeaponRecord& secondary = game.items.weapon(SECONDARY_WEAPON, p.secondaryWeapon);
    setColour(game, COLOUR_CYAN);
    printLine(game, "Secondary Weapon: " + secondary.name.trimmed());
    printLine(game, "Description: " + secondary.description.trimmed());
    const ArmourRecord& armour = game.items.armour(p.armour);
    setColour(game, COLOUR_GREEN);
    printLine(game, "Armour: " + armour.name.trimmed());
    printLine(game, "Description: " + armour.description.trimmed());
    printLine(game);
    setColour(game, COLOUR_WHITE);
    showHealthBar(game, character);
    setColour(game, COLOUR_WHITE);
    showManaBar(game, character);
    flushKeys(game);
    flushKeys(game);
    pressAnyKey(game);
    clearTextWindow(game);
}

// The heading takes the lines just above row 12, where printSkillSlotRows is told to start.
static void skillsPage(Game& game, int16_t character) {
    setColour(game, COLOUR_WHITE);
    printLine(game, "SKILLS:                    ");
    setColour(game, COLOUR_LIGHT_RED);
    printLine(game, "NUMBER   NAME                LEVEL");
    setColour(game, COLOUR_YELLOW);
    printSkillSlotRows(game, character, 12);
    locate(game, 22, 1);
    flushKeys(game);
    flushKeys(game);
    pressAnyKey(game);
    clearTextWindow(game);
}

void showStats(Game& game, int16_t character) {
    // The sheet may come before anything else has counted the totals (a level rise while the
    // character is brought to today): it never shows totals of numbers that have changed.
    computeTotals(game.player(character));
    // The pages come in a fixed order, and each one clears the window before the next starts.
    statsPage(game, character);
    equipmentPage(game, character);
    skillsPage(game, character);
}

}  // namespace wayfarers
