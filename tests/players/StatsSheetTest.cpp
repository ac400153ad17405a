/*
 * Tests the three-page stats sheet drawn by showStats: the stats with a table of totals, then the
 * day, experience bar, gold and equipment, then the ten skill slots. The Sheet fixture builds a
 * two-player game with a skill table, a clan, weapon and armour tables and a known character, and
 * computes its totals. showPages types a set number of keys and catches ScriptExhausted, so the
 * page reached after those keys is left on screen for the row and colour checks. placed builds an
 * expected row from texts set at 1-based columns.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "game/Totals.h"
#include "game/SkillTable.h"
#include "players/StatsSheet.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::blocks;
using wayfarers::testing::TestGame;

namespace {

// A row built from texts placed at columns.
std::string placed(std::initializer_list<std::pair<int, std::string>> parts) {
    // Each part resizes the row to column - 1, padding with spaces or cutting it short, then
    // appends its text; for example, {{1, "INT:  101 "}, {13, "Level:  2"}} pads the first text to
    // 12 characters before adding the second.
    std::string row;
    for (const auto& [column, text] : parts) {
        row.resize(static_cast<std::size_t>(column - 1), ' ');
        row += text;
    }
    return row;
}

// p refers to record 1 of t; it is declared after t, so t already exists when p is bound.
struct Sheet {
    TestGame t{2};
    PlayerRecord& p = t.player(1);

    Sheet() {
        initSkillTable(*t);
        // The trailing spaces are trimmed on screen: the title ends "Titania's followers:".
        t.game.clans[2].name = "Titania's followers  ";
        t.game.items.weapons[PRIMARY_WEAPON].resize(2);
        // Entry 0 is what an out-of-range weapon number shows, as the record-zero test checks.
        t.game.items.weapons[PRIMARY_WEAPON][0].name = "none";
        t.game.items.weapons[PRIMARY_WEAPON][1].name = "Pointy stick";
        t.game.items.weapons[PRIMARY_WEAPON][1].description = "A stick with a point.";
        t.game.items.weapons[SECONDARY_WEAPON].resize(2);
        t.game.items.weapons[SECONDARY_WEAPON][1].name = "Strangle-vine whip";
        t.game.items.armours.resize(1);
        t.game.items.armours[0].name = "Nothing";
        p.real = 6;
        p.name = "Aldric";
        p.clan = 2;
        p.strength = 132;
        p.intelligence = 101;
        p.agility = 140;
        p.endurance = 125;
        p.magic = 90;
        p.dodgeSkill = 110;
        p.combatSkill = 120;
        p.runningSkill = 130;
        p.toughnessSkill = 140;
        p.trickerySkill = 150;
        p.personalitySkill = 160;
        p.magicSkill = 170;
        p.level = 2;
        p.experience = 250;
        p.score = 12345;
        p.health = 100;
        p.mana = 45;
        p.gold = 1000;
        p.timeOfDay = 650;
        p.weapon = 1;
        p.secondaryWeapon = 1;
        t.game.world.currentDay = 5;
        // Slots are {level, number}; slot 5 holds number 99, which is not in the skill table, so
        // it shows "-none-" with a maximum of 0.
        t.game.slots(1)[1] = {2, SKILL_RUN};
        t.game.slots(1)[3] = {1, SKILL_EVADE};
        t.game.slots(1)[5] = {4, 99};
        computeTotals(t.player(1));
    }

    // Shows the sheet with `keys` key presses; the script then runs out, leaving that page in view.
    void showPages(int keys, int16_t character = 1) {
        // One 'k' for each page to move past.
        t.keys.type(std::string(static_cast<std::size_t>(keys), 'k'));
        try {
            showStats(*t, character);
        } catch (const ScriptExhausted&) {
        }
    }
};

}  // namespace

TEST(StatsSheet, FirstPageShowsStatsAndTheTableOfTotals) {
    Sheet s;
    s.showPages(0);
    TestGame& t = s.t;
    EXPECT_EQ(t.rowText(10), "Stats for Aldric, of Titania's followers:");
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_WHITE);
    EXPECT_EQ(t.rowText(11), "STR:  132");
    EXPECT_EQ(t.rowText(12), placed({{1, "INT:  101 "}, {13, "Level:  2"}}));
    EXPECT_EQ(t.rowText(13), placed({{1, "AGI:  140 "}, {13, "Score:  12345"}}));
    EXPECT_EQ(t.rowText(14), "END:  125");
    EXPECT_EQ(t.rowText(15), "MAG:  90");
    EXPECT_EQ(t.colourAt(11, 1), COLOUR_YELLOW);
    EXPECT_EQ(t.colourAt(12, 13), COLOUR_WHITE);
    EXPECT_EQ(t.rowText(16), "");
    EXPECT_EQ(t.rowText(17), "NAME     TOTAL   SKILL       STAT BONUS        MISC BONUS");
    EXPECT_EQ(t.colourAt(17, 1), COLOUR_LIGHT_RED);
    // Each total is the skill plus its stat: weapon 120 + 132 = 252, running 130 + 140 = 270,
    // toughness 140 + 132 = 272, dodging 110 + 140 = 250, trickery 150 + 101 = 251, personality
    // 160 + 101 = 261, magic 170 + 90 = 260.
    EXPECT_EQ(t.rowText(18), placed({{1, "Weapon      252 "}, {18, " 120 "}, {30, "(STR):  132"}}));
    EXPECT_EQ(t.rowText(19), placed({{1, "Running     270 "}, {18, " 130 "}, {30, "(AGI):  140"}}));
    EXPECT_EQ(t.rowText(20), placed({{1, "Toughness   272 "}, {18, " 140 "}, {30, "(STR):  132"}}));
    EXPECT_EQ(t.rowText(21), placed({{1, "Dodging     250 "}, {18, " 110 "}, {30, "(AGI):  140"}}));
    EXPECT_EQ(t.rowText(22), placed({{1, "Trickery    251 "}, {18, " 150 "}, {30, "(INT):  101"}}));
    EXPECT_EQ(t.rowText(23), placed({{1, "Personality 261 "}, {18, " 160 "}, {30, "(INT):  101"}}));
    EXPECT_EQ(t.rowText(24).substr(0, 40), placed({{1, "Base magic  260 "}, {18, " 170 "}, {30, "(MAG):  90 "}}));
    EXPECT_EQ(t.colourAt(18, 1), COLOUR_YELLOW);
}

TEST(StatsSheet, TotalsAlwaysBelongToTheCharactersCurrentNumbers) {
    // As after a level rise at log-in, before anything else has counted the totals.
    Sheet s;
    // With the stored totals zeroed, the weapon row shows 120 + 200 = 320, so the sheet works out
    // its totals itself.
    s.p.totalWeapon = 0;
    s.p.totalRunning = 0;
    s.p.strength = 200;
    s.showPages(0);
    EXPECT_EQ(s.t.rowText(18), placed({{1, "Weapon      320 "}, {18, " 120 "}, {30, "(STR):  200"}}));
    EXPECT_EQ(s.t.rowText(19), placed({{1, "Running     270 "}, {18, " 130 "}, {30, "(AGI):  140"}}));
}

TEST(StatsSheet, SecondPageShowsTheDayExperienceGoldAndEquipment) {
    Sheet s;
    s.showPages(1);
    TestGame& t = s.t;
    // Nothing of the first page is left beside the day line.
    EXPECT_EQ(t.rowText(10), "Day:  5  TIME: 6:30");
    // Level 3 needs 400 points, so 250 leaves 150; the five blocks split into three yellow and two
    // white.
    EXPECT_EQ(t.rowText(11), "Experience points:  250 ,  150  till level  3 ." + blocks(5));
    // The bar starts in the column right after the text, that is, its length plus 1.
    const int bar = static_cast<int>(std::string("Experience points:  250 ,  150  till level  3 .").size()) + 1;
    EXPECT_EQ(t.colourAt(11, bar), COLOUR_YELLOW);
    EXPECT_EQ(t.colourAt(11, bar + 2), COLOUR_YELLOW);
    EXPECT_EQ(t.colourAt(11, bar + 3), COLOUR_WHITE);
    EXPECT_EQ(t.colourAt(11, bar + 4), COLOUR_WHITE);
    EXPECT_EQ(t.rowText(12), "Gold:  1000");
    EXPECT_EQ(t.rowText(13), "");
    EXPECT_EQ(t.rowText(14), "Weapon: Pointy stick");
    EXPECT_EQ(t.colourAt(14, 1), COLOUR_RED);
    EXPECT_EQ(t.rowText(15), "Description: A stick with a point.");
    EXPECT_EQ(t.rowText(16), "Secondary Weapon: Strangle-vine whip");
    EXPECT_EQ(t.colourAt(16, 1), COLOUR_CYAN);
    EXPECT_EQ(t.rowText(18), "Armour: Nothing");
    EXPECT_EQ(t.colourAt(18, 1), COLOUR_GREEN);
    EXPECT_EQ(t.rowText(20), "");
    EXPECT_EQ(t.rowText(21).substr(0, 13), "Health:  100 ");
    EXPECT_EQ(t.rowText(22).substr(0, 12), "Mana:    45 ");
}

TEST(StatsSheet, ExperienceLineAndBarCases) {
    struct Case {
        int16_t level;
        int16_t experience;
        std::string line;
        int yellow;
        int white;
    };
    const Case cases[] = {
        {0, 1, "Experience points:  1 , -1  till level  1 .", 1, 0},
        {2, 0, "Experience points:  0 ,  400  till level  3 .", 0, 0},
        {1, 100, "Experience points:  100 ,  0  till level  2 .", 1, 0},
        {1, 99, "Experience points:  99 ,  1  till level  2 .", 1, 1},
        // Past level 18 the experience still needed is counted in 32 bits.
        {19, 100, "Experience points:  100 ,  36000  till level  20 .", 1, 360},
    };
    for (const Case& c : cases) {
        Sheet s;
        s.p.level = c.level;
        s.p.experience = c.experience;
        s.showPages(1);
        // The bar may run on past the row's end; read the line and the bar across rows.
        std::string text;
        for (int row = 11; row <= 30; ++row) {
            const std::string r = s.t.rowText(row);
            // rfind with position 0 tests whether the row starts with "Gold:", which marks the end
            // of the line and its bar.
            if (r.rfind("Gold:", 0) == 0) break;
            text += r;
        }
        EXPECT_EQ(text, c.line + blocks(c.yellow + c.white)) << c.line;
    }
}

TEST(StatsSheet, EnemySheetShowsItsLevelInTheTitleAndSkipsThePlayerLines) {
    Sheet s;
    // Real 0 makes an enemy sheet: the title shows the level, and the Level and Score columns are
    // left out.
    s.p.real = 0;
    s.p.name = "Cave troll";
    s.p.level = 3;
    s.showPages(0);
    EXPECT_EQ(s.t.rowText(10), "Stats for Cave troll, level  3");
    EXPECT_EQ(s.t.rowText(12), "INT:  101");
    EXPECT_EQ(s.t.rowText(13), "AGI:  140");

    Sheet second;
    second.p.real = 0;
    second.showPages(1);
    // The enemy's second page starts with gold, with no day or experience lines.
    EXPECT_EQ(second.t.rowText(11), "Gold:  1000");
    EXPECT_EQ(second.t.windowText().find("Day:"), std::string::npos);
    EXPECT_EQ(second.t.windowText().find("Experience"), std::string::npos);
}

TEST(StatsSheet, ThirdPageListsTheTenSlots) {
    Sheet s;
    s.showPages(2);
    TestGame& t = s.t;
    EXPECT_EQ(t.rowText(10), "SKILLS:");
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_WHITE);
    EXPECT_EQ(t.rowText(11), "NUMBER   NAME                LEVEL");
    EXPECT_EQ(t.colourAt(11, 1), COLOUR_LIGHT_RED);
    EXPECT_EQ(t.rowText(12), placed({{1, " 1 "}, {10, "Run"}, {30, " 2  of  5"}}));
    EXPECT_EQ(t.rowText(13), placed({{1, " 2 "}, {10, "-none-"}, {30, " 0  of  0"}}));
    EXPECT_EQ(t.rowText(14), placed({{1, " 3 "}, {10, "Evade"}, {30, " 1  of  5"}}));
    EXPECT_EQ(t.rowText(16), placed({{1, " 5 "}, {10, "-none-"}, {30, " 4  of  0"}}));
    EXPECT_EQ(t.rowText(21), placed({{1, " 10 "}, {10, "-none-"}, {30, " 0  of  0"}}));
    EXPECT_EQ(t.colourAt(12, 1), COLOUR_YELLOW);
    EXPECT_EQ(t.rowText(22), "Press any key.");
}

TEST(StatsSheet, AllThreePagesWaitForAKeyEach) {
    Sheet s;
    s.t.keys.type("abc");
    showStats(*s.t, 1);
    // The sheet uses up all three keys, one for each page.
    EXPECT_EQ(s.t.keys.pending(), 0u);
}

TEST(StatsSheet, WorksForRecordZeroAndForClansOrItemsOutsideTheTables) {
    Sheet s;
    s.t.player(0) = s.p;
    s.t.player(0).clan = 7;
    // Weapon 40 lies outside the two-entry table, and the sheet shows entry 0, "none".
    s.t.player(0).weapon = 40;
    s.t.player(0).armour = -3;
    s.showPages(1, 0);
    EXPECT_EQ(s.t.rowText(14), "Weapon: none");

    Sheet first;
    first.t.player(0) = first.p;
    // A clan of -1 shows an empty clan name in the title.
    first.t.player(0).clan = -1;
    first.showPages(0, 0);
    EXPECT_EQ(first.t.rowText(10), "Stats for Aldric, of :");
}
