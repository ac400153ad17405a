/*
 * Tests the special-moves menu and the skill table it reads from. The Moves fixture fills four of
 * the hero's slots, and each test then scripts typed answers for the keyboard side, or passes a
 * slot number for the computer side. It checks the rows drawn, how many times the list appeared,
 * and the fight state's turnOver, actorDodge and actorConfusion. On the keyboard side each answer
 * is read as a line, and only "b" (either case) leaves the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/FightFixture.h"
#include "combat/SpecialMoves.h"
#include "game/SkillTable.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

// Counts overlapping matches, because each search resumes one character past the last hit: "aaa"
// holds "aa" twice. The tests use it to count how often the list heading was drawn.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Slot 1 holds Run at level 1, slot 3 Evade at level 2, slot 4 skill 3 at level 1, and slot 5
// skill 7 at level 3. Slot 2 stays empty, so it is skipped in the list.
struct Moves : Arena {
    Moves() {
        giveSkill(1, 1, SKILL_RUN, 1);
        giveSkill(1, 3, SKILL_EVADE, 2);
        giveSkill(1, 4, 3, 1);
        giveSkill(1, 5, 7, 3);
        // Anything the moves draw fails: the enemy outclasses the hero.
        enemy().totalWeapon = 5000;
        // Every draw not pushed by a test is 0.0, so a move's outcome is settled by the totals
        // each test sets.
        t.random.setDefault(0.0);
    }
};

}  // namespace

// Numbers outside 1 to 10 (0, 11 and -1 here) all read back as "-none-" rather than failing.
// Entries 3 to 10 have an empty name and a maximum of 0, which is why slots 4 and 5 list as ",
// level n  of 0".
TEST(SkillTable, HoldsRunAndEvadeAndBlankEntries) {
    Arena a;
    EXPECT_EQ(skillEntry(a.game(), 0).name.str(), "-none-");
    EXPECT_EQ(skillEntry(a.game(), 1).name.str(), "Run");
    EXPECT_EQ(skillEntry(a.game(), 1).maxSkillLevel, 5);
    EXPECT_EQ(skillEntry(a.game(), 2).name.str(), "Evade");
    EXPECT_EQ(skillEntry(a.game(), 2).maxSkillLevel, 5);
    for (int n = 3; n <= 10; ++n) {
        EXPECT_TRUE(skillEntry(a.game(), n).name.empty()) << n;
        EXPECT_EQ(skillEntry(a.game(), n).maxSkillLevel, 0) << n;
    }
    EXPECT_EQ(skillEntry(a.game(), 11).name.str(), "-none-");
    EXPECT_EQ(skillEntry(a.game(), -1).name.str(), "-none-");
}

// The list starts on row 10, the text window's first row, and the answer is echoed after the "? "
// prompt on the last row. Going back uses no turn.
TEST(SpecialMoves, ListsTheFilledSlotsAndGoesBack) {
    Moves m;
    m.t.keys.typeLine("b");
    specialMoves(m.game());
    const std::vector<std::string> expected = {"Special moves:",
                                               "(1) - Run, level 1  of 5",
                                               "(3) - Evade, level 2  of 5",
                                               "(4) - , level 1  of 0",
                                               "(5) - , level 3  of 0",
                                               "",
                                               "(B)ack to main",
                                               "? b"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m.t.rowText(10 + static_cast<int>(i)), expected[i]) << i;
    EXPECT_FALSE(m.fight().turnOver);
}

// Each answer is followed by "B", so no pending keys plus exactly two headings proves that the
// list was redrawn once and then left. Only the empty slot and the blank skill print "Not
// avalible"; every other answer redraws silently.
TEST(SpecialMoves, AnswersThatUseNoMoveShowTheListAgain) {
    struct Case {
        const char* answer;
        bool notAvailable;
    };
    const std::vector<Case> cases = {
        {"2", true},      // an empty slot
        {"5", true},      // a blank skill
        {"4", false},     // skill 3 does nothing
        {"0", false},     //
        {"11", false},    //
        {"1.5", false},   //
        {"run", false},   //
        {"", false},      //
        {"back", false},  // only "b" goes back
    };
    for (const auto& c : cases) {
        Moves m;
        m.t.keys.typeLine(c.answer);
        m.t.keys.typeLine("B");
        specialMoves(m.game());
        EXPECT_EQ(m.t.keys.pending(), 0u) << c.answer;
        EXPECT_EQ(m.shows("Not avalible"), c.notAvailable) << c.answer;
        EXPECT_EQ(occurrences(m.t.windowText(), "Special moves:"), 2) << c.answer;
        EXPECT_FALSE(m.fight().turnOver) << c.answer;
    }
}

// The leading space in " 1" still selects Run. With a running total of 10000 the side flees and
// actorDodge becomes FLED_MARKER. With 0 it fails and, at level 1, gains one point of confusion.
// Either way the turn ends without the list being shown again.
TEST(SpecialMoves, RunAlwaysEndsTheTurn) {
    for (const auto& [running, fled] : std::vector<std::pair<int16_t, bool>>{{10000, true}, {0, false}}) {
        Moves m;
        m.hero().totalRunning = running;
        m.t.keys.typeLine(" 1");
        specialMoves(m.game());
        EXPECT_TRUE(m.fight().turnOver);
        EXPECT_EQ(m.fight().actorDodge, fled ? FLED_MARKER : 0);
        // A failure at level 1 confuses.
        EXPECT_EQ(m.fight().actorConfusion, fled ? 0 : 1);
        EXPECT_EQ(occurrences(m.t.windowText(), "Special moves:"), 1);
    }
}

// At level 2 an evade ends the turn whether it succeeds or not. At levels 3 and 5 a success leaves
// the turn open and the list returns, so a "b" must be typed to leave. Evading never confuses in
// these cases.
TEST(SpecialMoves, EvadeUsesTheSlotsLevel) {
    struct Case {
        int16_t level;
        bool succeeds;
        bool turnOver;
        int lists;
    };
    for (const Case c :
         {Case{2, true, true, 1}, Case{2, false, true, 1}, Case{3, true, false, 2}, Case{5, true, false, 2}}) {
        Moves m;
        m.giveSkill(1, 3, SKILL_EVADE, c.level);
        m.hero().totalTrickery = c.succeeds ? 10000 : 0;
        m.t.keys.typeLine("3");
        if (!c.turnOver) m.t.keys.typeLine("b");
        specialMoves(m.game());
        EXPECT_EQ(m.fight().actorDodge, c.succeeds ? EVADE_BONUS : 0) << c.level;
        EXPECT_EQ(m.fight().turnOver, c.turnOver) << c.level;
        EXPECT_EQ(m.fight().actorConfusion, 0) << c.level;
        EXPECT_EQ(occurrences(m.t.windowText(), "Special moves:"), c.lists) << c.level;
        EXPECT_EQ(m.t.keys.pending(), 0u);
    }
}

// Because a level-3 evade reopens the list, Run can be chosen in the same turn, and the flight's
// FLED_MARKER replaces EVADE_BONUS.
TEST(SpecialMoves, AfterAnEvadeAtLevelThreeTheKeyboardSideMayRunAtOnce) {
    Moves m;
    m.giveSkill(1, 3, SKILL_EVADE, 3);
    m.hero().totalTrickery = 10000;
    m.hero().totalRunning = 10000;
    m.t.keys.typeLine("3");
    m.t.keys.typeLine("1");
    specialMoves(m.game());
    EXPECT_EQ(m.fight().actorDodge, FLED_MARKER);
    EXPECT_TRUE(m.fight().turnOver);
}

// The computer side passes the slot directly, so no list or prompt is drawn and the move's message
// lands on the window's first row. The hero's weapon total of 0 lets the goblin's evade succeed.
TEST(SpecialMoves, TheComputerSideUsesTheChosenSlotWithoutAList) {
    Moves m;
    m.computerActs();
    m.giveSkill(0, 2, SKILL_EVADE, 1);
    m.enemy().totalTrickery = 10000;
    m.hero().totalWeapon = 0;
    specialMoves(m.game(), 2);
    EXPECT_FALSE(m.shows("Special moves:"));
    EXPECT_EQ(m.t.rowText(10), "Goblin dodges under a swipe and leaps back!");
    EXPECT_EQ(m.fight().actorDodge, EVADE_BONUS);
    EXPECT_TRUE(m.fight().turnOver);
}

// In maintenance mode the computer's move pauses for one key, which consumes the scripted "k".
TEST(SpecialMoves, TheComputerSideWaitsForAKeyInMaintenanceMode) {
    Moves m;
    m.computerActs();
    m.game().world.maintenanceMode = true;
    m.giveSkill(0, 1, SKILL_RUN, 1);
    m.enemy().totalRunning = 10000;
    m.t.keys.type("k");
    specialMoves(m.game(), 1);
    EXPECT_EQ(m.t.keys.pending(), 0u);
    EXPECT_TRUE(m.shows("Goblin runs away.")) << m.t.dump();
    EXPECT_EQ(m.fight().actorDodge, FLED_MARKER);
}

// An empty slot chosen by the computer prints only "Not avalible" and leaves the turn open.
TEST(SpecialMoves, TheComputerSideChoosingAnEmptySlotOnlyPrintsNotAvailable) {
    Moves m;
    m.computerActs();
    specialMoves(m.game(), 6);
    EXPECT_EQ(m.t.rowText(10), "Not avalible");
    EXPECT_FALSE(m.fight().turnOver);
}
