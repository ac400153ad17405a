/*
 * Checks how a character rises in level, using a test game driven by a key script. raiseStat and
 * raiseSkill map a number to one field. settleCharacter clamps health, mana and experience and
 * fills an empty first slot, then decides whether a rise is due. A rise runs its screens in a
 * fixed order: a key for the message, five stat points, five skill points, a slot choice with its
 * upgrade or new-skill screens, then three keys for the stats sheet. Each test types its keys in
 * exactly that order. Tests that only want to look at one screen let the script run out and catch
 * ScriptExhausted; the rest check that no key is left pending, so a missing or extra prompt fails
 * them.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "game/SkillTable.h"
#include "players/LevelUp.h"
#include "platform/Departure.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// Gives the player every stat and skill at 100, real 6, stat 1 and skill 1 as primary and 2 as
// secondary, and slot 1 holding Run at level 1. Growth and points then show as plain offsets from
// 100. Level and experience are left as the record has them.
void makeCharacter(TestGame& t, int number = 1) {
    PlayerRecord& p = t.player(number);
    p.real = 6;
    p.name = "Rook";
    p.strength = p.intelligence = p.agility = p.endurance = p.magic = 100;
    p.dodgeSkill = p.combatSkill = p.runningSkill = p.toughnessSkill = p.trickerySkill = p.personalitySkill =
        p.magicSkill = 100;
    p.health = 100;
    p.mana = 100;
    p.primaryStat = 1;
    p.secondaryStat = 2;
    p.primarySkill = 1;
    p.secondarySkill = 2;
    t.game.slots(number)[1] = {1, SKILL_RUN};
}

// Player 1 made as above with the skill table in place, at level 1 with 350 experience: one
// rise due.
PlayerRecord& characterDueARise(TestGame& t) {
    // The table comes first because the rise's slot screens show names and maximum levels from it.
    initSkillTable(*t);
    makeCharacter(t);
    PlayerRecord& p = t.player(1);
    p.level = 1;
    // 350 passes the level-1 threshold of 1 * 1 * 100 = 100, leaving a surplus of 250.
    p.experience = 350;
    return p;
}

// The ten points of a rise, all on stat 1 and skill 1.
void typePoints(TestGame& t) {
    // The first five lines are taken by the stat screen and the next five by the skill screen;
    // each point adds 4 to stat 1 or skill 1.
    for (int i = 0; i < 10; ++i) t.keys.typeLine("1");
}

// The three key waits of the stats sheet shown at the end of a rise.
void typeSheetKeys(TestGame& t) { t.keys.type("abc"); }

}  // namespace

// Stat numbers 1 to 5 and skill numbers 1 to 7 each pick one field. Any other number falls through
// to magic or magicSkill: 0, one past the range, or the int16 minimum.
TEST(RaiseStatAndSkill, NumbersNameTheFieldAndAnythingElseIsMagic) {
    struct StatCase {
        int16_t stat;
        // A pointer to member lets one loop check a different field for each case.
        int16_t PlayerRecord::*field;
    };
    const StatCase stats[] = {{1, &PlayerRecord::strength}, {2, &PlayerRecord::intelligence},
                              {3, &PlayerRecord::agility},  {4, &PlayerRecord::endurance},
                              {5, &PlayerRecord::magic},    {0, &PlayerRecord::magic},
                              {6, &PlayerRecord::magic},    {-32768, &PlayerRecord::magic}};
    for (const StatCase& c : stats) {
        TestGame t;
        makeCharacter(t);
        // Adds 4 to the chosen stat of player 1, so from all 100s that field is 104 and the five
        // stats sum to 504.
        raiseStat(*t, 1, 4, c.stat);
        EXPECT_EQ(t.player(1).*c.field, 104) << c.stat;
        const int16_t sum = static_cast<int16_t>(t.player(1).strength + t.player(1).intelligence + t.player(1).agility +
                                                 t.player(1).endurance + t.player(1).magic);
        EXPECT_EQ(sum, 504) << "only one stat changes, stat " << c.stat;
    }
    const StatCase skills[] = {
        {1, &PlayerRecord::dodgeSkill},     {2, &PlayerRecord::combatSkill},   {3, &PlayerRecord::runningSkill},
        {4, &PlayerRecord::toughnessSkill}, {5, &PlayerRecord::trickerySkill}, {6, &PlayerRecord::personalitySkill},
        {7, &PlayerRecord::magicSkill},     {0, &PlayerRecord::magicSkill},    {8, &PlayerRecord::magicSkill}};
    for (const StatCase& c : skills) {
        TestGame t;
        makeCharacter(t);
        // Skills are raised by 20 here, so the chosen one goes from 100 to 120.
        raiseSkill(*t, 1, 20, c.stat);
        EXPECT_EQ(t.player(1).*c.field, 120) << c.stat;
    }
    TestGame t;
    makeCharacter(t);
    t.player(1).strength = 32767;
    raiseStat(*t, 1, 1, 1);
    EXPECT_EQ(t.player(1).strength, -32768) << "stats wrap like every 16-bit number";
}

// Endurance caps health and magic caps mana: 130 is cut to 120 and 51 to 50. Negative experience
// becomes 0, and an empty slot 1 becomes Run at level 1. No key is pending because no rise screen
// was shown.
TEST(SettleCharacter, CapsHealthManaAndExperienceAndFillsTheRunSlot) {
    TestGame t;
    makeCharacter(t, 2);
    PlayerRecord& p = t.player(2);
    p.endurance = 120;
    p.health = 130;
    p.magic = 50;
    p.mana = 51;
    p.experience = -5;
    // Empties slot 1 so that the fill can be seen.
    t.game.slots(2)[1] = {};
    settleCharacter(*t, 2);
    EXPECT_EQ(p.health, 120);
    EXPECT_EQ(p.mana, 50);
    EXPECT_EQ(p.experience, 0);
    EXPECT_EQ(t.game.slots(2)[1].skillNumber, SKILL_RUN);
    EXPECT_EQ(t.game.slots(2)[1].skillLevel, 1);
    EXPECT_EQ(t.keys.pending(), 0u);
}

// With currentPlayer 1, none of these records rises in spite of 30000 experience. The enemy at
// number 0, player 2 with real 6, and player 1 with real 0 all keep level 0 and every point of
// experience.
TEST(SettleCharacter, OnlyTheRealCharacterAtTheKeyboardRises) {
    struct Case {
        const char* what;
        int number;
        int16_t real;
    };
    const Case cases[] = {
        {"an enemy", 0, 0}, {"another player's character", 2, 6}, {"the player's own enemy record", 1, 0}};
    for (const Case& c : cases) {
        TestGame t;
        t.game.world.currentPlayer = 1;
        makeCharacter(t, c.number);
        t.player(c.number).real = c.real;
        t.player(c.number).experience = 30000;
        settleCharacter(*t, static_cast<int16_t>(c.number));  // no key is scripted: a rise would throw
        EXPECT_EQ(t.player(c.number).level, 0) << c.what;
        EXPECT_EQ(t.player(c.number).experience, 30000) << c.what;
    }
}

// A rise comes once experience reaches level * level * 100. At level 1, 99 stays and 100 rises; at
// level 18, 32400 rises. Level 0 with 0 experience does not rise, while 1 does. A negative level
// squares to a positive threshold, so -3 with 900 rises to -2.
TEST(LevelThreshold, RisesExactlyAtLevelSquaredTimesHundred) {
    struct Case {
        int16_t level;
        int16_t experience;
        bool rises;
    };
    const Case cases[] = {
        {0, 0, false},
        {0, 1, true},
        {1, 99, false},
        {1, 100, true},
        {2, 399, false},
        {3, 900, true},
        {10, 9999, false},
        {18, 32399, false},
        {18, 32400, true},
        // From level 19 the threshold is beyond the largest experience: no rise on every point.
        {19, 32767, false},
        {200, 32767, false},
        {-3, 900, true},
    };
    for (const Case& c : cases) {
        TestGame t;
        initSkillTable(*t);
        makeCharacter(t);
        t.player(1).level = c.level;
        t.player(1).experience = c.experience;
        // A rise is given its full script: the message key, ten points, slot 1, yes to the upgrade
        // and the sheet keys. If a rise asked for keys that were not typed, ScriptExhausted would
        // escape and fail the case.
        if (c.rises) {
            t.keys.type("x");
            typePoints(t);
            t.keys.typeLine("1");
            t.keys.typeLine("y");
            typeSheetKeys(t);
        }
        settleCharacter(*t, 1);
        // After a rise, the level is one higher and experience starts again at 0.
        EXPECT_EQ(t.player(1).level, c.rises ? c.level + 1 : c.level) << c.level << " " << c.experience;
        EXPECT_EQ(t.player(1).experience, c.rises ? 0 : c.experience) << c.level << " " << c.experience;
        EXPECT_EQ(t.keys.pending(), 0u);
    }
    // levelThreshold returns a value wider than int16. 19 * 19 * 100 = 36100 is above 32767, so an
    // int16 experience can never reach it.
    EXPECT_EQ(levelThreshold(19), 36100);
    EXPECT_EQ(levelThreshold(200), 4000000);
}

// Growth comes before the points. The primary stat and primary skill each gain 20 and the
// secondaries 10. Toughness, primary here, ends at 120 and trickery at 110; each typed point then
// adds 4.
TEST(LevelRise, EndToEndWithGrowthPointsAndASlotUpgrade) {
    TestGame t;
    PlayerRecord& p = characterDueARise(t);
    p.primaryStat = 3;
    p.secondaryStat = 3;  // the same stat twice gains 30
    p.primarySkill = 4;
    p.secondarySkill = 5;
    p.health = 100;
    t.keys.type("k");                                                      // "Your level has risen!"
    // Two points on 1 make strength 108 and one on 2 makes intelligence 104. 0 and 9 both fall to
    // magic: 100 + 2 * 4 = 108.
    for (const char* n : {"1", "1", "2", "0", "9"}) t.keys.typeLine(n);    // stat points
    // Skills 1 and 6 gain 4 each, while 7, 0 and the non-number abc all land on magicSkill: 100 +
    // 3 * 4 = 112.
    for (const char* n : {"1", "7", "6", "0", "abc"}) t.keys.typeLine(n);  // skill points
    t.keys.typeLine("11");                                                 // not a slot: asked again
    t.keys.typeLine("1");
    t.keys.typeLine("yes");
    typeSheetKeys(t);
    settleCharacter(*t, 1);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.experience, 0) << "the surplus of 250 is lost";
    EXPECT_EQ(p.agility, 130);
    EXPECT_EQ(p.strength, 108);
    EXPECT_EQ(p.intelligence, 104);
    EXPECT_EQ(p.magic, 108);
    EXPECT_EQ(p.endurance, 100);
    EXPECT_EQ(p.toughnessSkill, 120);
    EXPECT_EQ(p.trickerySkill, 110);
    EXPECT_EQ(p.dodgeSkill, 104);
    EXPECT_EQ(p.personalitySkill, 104);
    EXPECT_EQ(p.magicSkill, 112);
    // Slot 1 keeps Run and moves from level 1 to 2 after the yes.
    EXPECT_EQ(t.game.slots(1)[1].skillLevel, 2);
    EXPECT_EQ(t.game.slots(1)[1].skillNumber, SKILL_RUN);
}

// The choices of a rise are the player's: with the player gone the rise waits for their next
// log-in, and one they leave half made is undone, the experience that earns it kept.
TEST(LevelRise, WaitsForThePlayerWhoHasGoneAndIsUndoneWhenLeftHalfMade) {
    // In the first case playerGone is already set, so no rise screen is shown and no key is typed.
    // In the second, the player leaves after one stat point and the part of the rise already made
    // is rolled back.
    for (const bool goneBefore : {true, false}) {
        SCOPED_TRACE(goneBefore ? "gone before the rise" : "gone at the second stat point");
        TestGame t;
        PlayerRecord& p = characterDueARise(t);
        // Copies are taken before the rise so that the rollback can be compared field by field.
        const PlayerRecord before = p;
        const SkillSlotRow slotsBefore = t.game.slots(1);
        t.game.world.playerGone = goneBefore;
        if (!goneBefore) {
            t.keys.type("k");      // "Your level has risen!"
            t.keys.typeLine("1");  // the first stat point
        }
        // Once the scripted keys are used up, the player departs with a lost connection.
        t.keys.leaveAfterScript(Departure::ConnectionLost);
        settleCharacter(*t, 1);
        EXPECT_TRUE(t.game.world.playerGone);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.experience, 350);
        EXPECT_EQ(p.strength, before.strength);
        EXPECT_EQ(p.agility, before.agility);
        EXPECT_EQ(p.combatSkill, before.combatSkill);
        EXPECT_EQ(t.game.slots(1)[1].skillLevel, slotsBefore[1].skillLevel);
        EXPECT_EQ(t.game.slots(1)[1].skillNumber, slotsBefore[1].skillNumber);
    }
}

// Experience 1 at level 0 starts a rise. The fifth point screen shows values after growth and the
// four points so far: strength 100 + 20 = 120 as primary, intelligence 100 + 10 + 4 * 4 = 126 as
// secondary, and one point left.
TEST(LevelRise, PointScreensShowTheCountdownAndTheValues) {
    TestGame t;
    initSkillTable(*t);
    makeCharacter(t);
    t.player(1).experience = 1;
    t.keys.type("k");
    for (int i = 0; i < 4; ++i) t.keys.typeLine("2");
    // Stops after four points to look at the fifth screen.
    try {
        settleCharacter(*t, 1);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(t.rowText(10), "Choose where to put a point. (you have 1  points left.)");
    EXPECT_EQ(t.rowText(11), "(1) - Strength     ( 120 )");
    EXPECT_EQ(t.rowText(12), "(2) - Intelligence ( 126 )");
    EXPECT_EQ(t.rowText(15), "(5) - Magic        ( 100 )");
    EXPECT_EQ(t.rowText(16), "?");
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_YELLOW);
}

// Slots 1 to 10 are listed on rows 13 to 22, each with its level and the table's maximum: Run and
// Evade allow 5 and an empty slot shows 0 of 0. The prompt follows on row 23.
TEST(LevelRise, SlotScreenListsTheTenSlots) {
    TestGame t;
    initSkillTable(*t);
    makeCharacter(t);
    t.game.slots(1)[1] = {3, SKILL_RUN};
    t.game.slots(1)[2] = {1, SKILL_EVADE};
    t.game.slots(1)[4] = {2, 77};  // a number outside the table shows as entry 0
    t.player(1).experience = 1;
    t.keys.type("k");
    typePoints(t);
    try {
        settleCharacter(*t, 1);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(t.rowText(10), "Choose an ability slot to improve");
    EXPECT_EQ(t.rowText(11), "SKILLS:");
    EXPECT_EQ(t.rowText(12), "NUMBER   NAME                LEVEL");
    EXPECT_EQ(t.colourAt(12, 1), COLOUR_LIGHT_RED);
    EXPECT_EQ(t.rowText(13), " 1       Run                  3  of  5");
    EXPECT_EQ(t.rowText(14), " 2       Evade                1  of  5");
    EXPECT_EQ(t.rowText(15), " 3       -none-               0  of  0");
    EXPECT_EQ(t.rowText(16), " 4       -none-               2  of  0");
    EXPECT_EQ(t.rowText(22), " 10      -none-               0  of  0");
    EXPECT_EQ(t.rowText(23), "?");
}

// Answering no to upgrading slot 1 opens the list of skills not yet held. Picking Run, which is
// held, shows the list again. Evade then replaces Run in slot 1 at level 1, not at Run's 3.
TEST(LevelRise, RefusingTheUpgradeReplacesTheSkillFromTheNewSkillList) {
    TestGame t;
    initSkillTable(*t);
    makeCharacter(t);
    t.game.slots(1)[1] = {3, SKILL_RUN};
    t.player(1).experience = 1;
    t.keys.type("k");
    typePoints(t);
    t.keys.typeLine("1");
    t.keys.typeLine("no");
    t.keys.type("p");      // the list pauses after skill 5
    t.keys.typeLine("1");  // Run sits in a slot: the list comes again
    t.keys.type("p");
    t.keys.typeLine("2");
    typeSheetKeys(t);
    settleCharacter(*t, 1);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.game.slots(1)[1].skillNumber, SKILL_EVADE);
    EXPECT_EQ(t.game.slots(1)[1].skillLevel, 1);
}

// For empty slot 3, nope returns to the slot screen while maybe opens the new-skill list. Slot 1
// stays at level 1, so only the chosen slot changes.
TEST(LevelRise, EmptySlotTakesANewSkillUnlessTheAnswerIsNo) {
    TestGame t;
    initSkillTable(*t);
    makeCharacter(t);
    t.player(1).experience = 1;
    t.keys.type("k");
    typePoints(t);
    t.keys.typeLine("3");
    t.keys.typeLine("nope");  // back to the slot screen
    t.keys.typeLine("3");
    t.keys.typeLine("maybe");  // neither yes nor no: the list
    t.keys.type("p");
    t.keys.typeLine("2");
    typeSheetKeys(t);
    settleCharacter(*t, 1);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.game.slots(1)[3].skillNumber, SKILL_EVADE);
    EXPECT_EQ(t.game.slots(1)[3].skillLevel, 1);
    EXPECT_EQ(t.game.slots(1)[1].skillLevel, 1);
}

// Slot 1 holds Run and slot 2 holds skill 4, so both are left out of the list, while Evade and
// skill 10 appear with their descriptions.
TEST(LevelRise, NewSkillListShowsOnlySkillsNotInASlot) {
    TestGame t;
    initSkillTable(*t);
    makeCharacter(t);
    t.game.slots(1)[2] = {1, 4};
    t.player(1).experience = 1;
    t.keys.type("k");
    typePoints(t);
    t.keys.typeLine("5");
    t.keys.typeLine("y");
    t.keys.type("p");
    try {
        settleCharacter(*t, 1);
    } catch (const ScriptExhausted&) {
    }
    const std::string window = t.windowText();
    EXPECT_EQ(window.find("( 1 ) - Run"), std::string::npos);
    EXPECT_NE(window.find("( 2 ) - Evade"), std::string::npos);
    EXPECT_NE(window.find("Can evade and gain evade bonus"), std::string::npos);
    // The table's own texts are shown whole, however long.
    EXPECT_NE(window.find("higher chance of success."), std::string::npos) << t.dump();
    const std::string evade = skillEntry(*t, SKILL_EVADE).description.trimmed();
    // 31 is the length of the expected ending, so this pins down the last words of Evade's
    // description in the table.
    EXPECT_EQ(evade.substr(evade.size() - 31), "4-5 - higher chance of success.");
    EXPECT_EQ(window.find("( 4 ) -"), std::string::npos);
    EXPECT_NE(window.find("( 10 ) -"), std::string::npos);
    EXPECT_NE(window.find("Choose the skill you want"), std::string::npos) << t.dump();
}

// Every skill sits in a slot, so slot 1, at its maximum, can neither rise nor be replaced. After
// the message key the slot screen returns, and slot 2 is upgraded to 2.
TEST(LevelRise, MaximumSlotWithNothingNewToLearnGoesBackToTheSlots) {
    TestGame t;
    initSkillTable(*t);
    makeCharacter(t);
    for (int i = 1; i <= 10; ++i) t.game.slots(1)[static_cast<std::size_t>(i)] = {1, static_cast<int16_t>(i)};
    t.game.slots(1)[1] = {5, SKILL_RUN};  // at its maximum
    t.player(1).experience = 1;
    t.keys.type("k");
    typePoints(t);
    t.keys.typeLine("1");
    t.keys.type("m");  // "no new skills" message
    t.keys.typeLine("2");
    t.keys.typeLine("y");
    typeSheetKeys(t);
    settleCharacter(*t, 1);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.game.slots(1)[1].skillLevel, 5);
    EXPECT_EQ(t.game.slots(1)[2].skillLevel, 2);
}

// When no slot can rise and nothing is new to learn, the message closes the slot screen and the
// rise goes straight to the sheet; the level still goes from 0 to 1.
TEST(LevelRise, EverySlotAtItsHighestEndsTheSlotScreen) {
    TestGame t;
    initSkillTable(*t);
    // Lowers the maximum of skills 3 to 10 to 2 so that all ten slots can be filled at their
    // highest.
    for (int k = 3; k <= 10; ++k) t.game.skills[static_cast<std::size_t>(k)].maxSkillLevel = 2;
    makeCharacter(t);
    t.game.slots(1)[1] = {5, 1};
    t.game.slots(1)[2] = {5, 2};
    for (int i = 3; i <= 10; ++i) t.game.slots(1)[static_cast<std::size_t>(i)] = {2, static_cast<int16_t>(i)};
    t.player(1).experience = 1;
    t.keys.type("k");
    typePoints(t);
    t.keys.type("m");
    typeSheetKeys(t);
    settleCharacter(*t, 1);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.player(1).level, 1);
}
