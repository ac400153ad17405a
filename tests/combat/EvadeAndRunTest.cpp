/*
 * Checks the evade and runAway moves on the arena set up by Dodge. Each case queues the draws the
 * move takes and runs it at one skill level. It then checks what the move leaves behind: an evade
 * bonus or the fled marker in actorDodge, confusion, whether the turn ended, and the message lines
 * printed from row 10. Evade pits the holder's fighting total and weapon accuracy plus a draw
 * against the actor's trickery and dodging plus a draw and a level bonus. runAway pits a chase
 * with no draw against twice the actor's running plus a draw and the bonus, and evasion and
 * confusion scale either side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/EvadeAndRun.h"
#include "combat/FightFixture.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

// The enemy holds with its fighting total 100 plus its Sword's accuracy 50 (and, for evading,
// a draw below 500); the hero escapes with trickery plus dodging 100 plus a draw below 500.
struct Dodge : Arena {
    // The enemy's running of 0 keeps the chase at its fighting total plus 50.
    Dodge() {
        enemy().totalWeapon = 100;
        enemy().totalRunning = 0;
        hero().totalTrickery = 60;
        hero().totalDodging = 40;
        hero().totalRunning = 50;
    }
};

}  // namespace

TEST(Evade, SucceedsWhenTheEscapeReachesTheHold) {
    struct Case {
        const char* what;
        int16_t level;
        double holdDraw;
        double escapeDraw;
        bool succeeds;
    };
    // A draw adds 500 times its value, so 0.1 adds 50 and 0.098 adds 49, and equality counts as
    // success. The level bonus runs 0, 0, 50, 150, 250 for levels 1 to 5.
    const std::vector<Case> cases = {
        {"exactly equal", 1, 0.0, 0.1, true},            // 150 against 100 + 50
        {"one short", 1, 0.0, 0.098, false},             // 150 against 100 + 49
        {"level 2 has no bonus", 2, 0.0, 0.098, false},  //
        {"level 3 adds 50", 3, 0.0, 0.0, true},          // 150 against 100 + 50
        {"level 3 not enough", 3, 0.002, 0.0, false},    // 151 against 150
        {"level 4 adds 150", 4, 0.2, 0.0, true},         // 250 against 250
        {"level 5 adds 250", 5, 0.4, 0.0, true},         // 350 against 350
        {"level 5 not enough", 5, 0.402, 0.0, false},
    };
    for (const auto& c : cases) {
        Dodge a;
        // The hold's draw is taken before the escape's.
        a.t.random.push({c.holdDraw, c.escapeDraw});
        a.t.random.setDefault(0.0);
        evade(a.game(), c.level);
        EXPECT_EQ(a.fight().actorDodge, c.succeeds ? EVADE_BONUS : 0) << c.what;
    }
}

TEST(Evade, TheOutcomeDecidesTheTurnAndTheConfusion) {
    struct Case {
        int16_t level;
        bool succeeds;
        bool turnOver;
        int16_t confusion;
        std::string extraLine;
    };
    // By these cases a success ends the turn only below level 3, and a failure ends it at every
    // level. Only a level 1 failure confuses the actor.
    const std::vector<Case> cases = {
        {1, true, true, 0, ""},
        {2, true, true, 0, ""},
        {3, true, false, 0, "Skill level 3+ - No end turn"},
        {5, true, false, 0, "Skill level 3+ - No end turn"},
        {1, false, true, 1, ""},
        {2, false, true, 0, "Skill level 2+ - No confusion"},
        {4, false, true, 0, "Skill level 2+ - No confusion"},
    };
    for (const auto& c : cases) {
        Dodge a;
        // actorDodge starts at 1, so the test sees it replaced by the evade bonus on success and
        // cleared on failure.
        a.fight().actorDodge = 1;
        // A trickery of 10000 or -10000 settles the contest whatever the draws.
        a.hero().totalTrickery = c.succeeds ? 10000 : -10000;
        a.t.random.setDefault(0.0);
        evade(a.game(), c.level);
        EXPECT_EQ(a.fight().turnOver, c.turnOver) << c.level << c.succeeds;
        EXPECT_EQ(a.fight().actorConfusion, c.confusion) << c.level << c.succeeds;
        EXPECT_EQ(a.fight().actorDodge, c.succeeds ? EVADE_BONUS : 0) << c.level << c.succeeds;
        EXPECT_EQ(a.t.rowText(11), c.extraLine) << c.level << c.succeeds;
    }
}

TEST(Evade, EvasionAndConfusionScaleBothSides) {
    struct Case {
        const char* what;
        int16_t opponentWeaponTotal;  // hold = this + 50 on a draw of 0
        int16_t trickery;             // escape = this + 40 on a draw of 0
        // An opponentDodge of 2 scales the hold the same as the opponentDodge of 1 in the RunAway
        // cases.
        int16_t actorDodge, actorConfusion, opponentDodge, opponentConfusion;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        // The holder evading or confused holds at 60 %, both at 36 %: 200 -> 120 -> 72.
        {"holder evading", 150, 80, 0, 0, 2, 0, true},
        {"holder evading, one short", 150, 79, 0, 0, 2, 0, false},
        {"holder evading and confused", 150, 32, 0, 0, 2, 1, true},
        {"holder evading and confused, one short", 150, 31, 0, 0, 2, 1, false},
        // The escape of 6: confusion first (3), then the bonus (3 x 1.2 rounded down: 3).
        {"confused and evading, equal", -47, -34, 1, 1, 0, 0, true},
        {"confused and evading, one short", -46, -34, 1, 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        Dodge a;
        a.enemy().totalWeapon = c.opponentWeaponTotal;
        a.hero().totalTrickery = c.trickery;
        a.fight().actorDodge = c.actorDodge;
        a.fight().actorConfusion = c.actorConfusion;
        a.fight().opponentDodge = c.opponentDodge;
        a.fight().opponentConfusion = c.opponentConfusion;
        a.t.random.setDefault(0.0);
        evade(a.game(), 1);
        EXPECT_EQ(a.fight().actorDodge, c.succeeds ? EVADE_BONUS : 0) << c.what;
    }
}

TEST(Evade, MessagesByOutcomeLevelAndSide) {
    struct Case {
        bool keyboard;
        bool succeeds;
        int16_t level;
        std::vector<std::string> lines;  // for the picks first, second, third
    };
    const std::vector<Case> cases = {
        {true, true, 1, {"You dodge away from Goblin!", "You leap away!", "You leap away from Goblin!"}},
        {false, true, 1, {"Goblin leaps away!", "Goblin dives away!", "Goblin dodges under a swipe and leaps back!"}},
        {true,
         false,
         2,
         {"You leap away from Goblin but at the last minute are blocked!",
          "You turn to leap away but the enemy attacks and you stop to defend yourself!",
          "You try to evade but Goblin stops you!"}},
        {false,
         false,
         2,
         {"Goblin tries to evade but is fails!", "Goblin leaps back but trips!",
          "Goblin dodges back but finds a Sword in the way!"}},
        {true,
         false,
         1,
         {"You leap away from Goblin but at the last minute are hit!", "You turn to leap away but are hit on the back!",
          "You try to evade but Goblin hits you!"}},
        {false,
         false,
         1,
         {"Goblin tries to evade but is hit!", "Goblin leaps back but trips and is hit!",
          "Goblin dodges back but finds a Sword in the way!"}},
    };
    // A message pick takes one draw when it lands on the first line and a second draw to choose
    // between the other two. So 0.4 picks the first, 0.0 then 0.5 the second, and 0.0 then 0.0 the
    // third.
    const std::vector<std::vector<double>> picks = {{0.4}, {0.0, 0.5}, {0.0, 0.0}};
    for (const auto& c : cases) {
        for (std::size_t p = 0; p < 3; ++p) {
            Dodge a;
            // On the computer side the roles swap: the enemy evades and the hero holds.
            if (!c.keyboard) {
                a.computerActs();
                // The hero now holds: its fighting total 0 and its Sword's accuracy 50.
                a.hero().totalWeapon = 0;
                a.enemy().totalTrickery = c.succeeds ? 1000 : -1000;
            } else {
                a.hero().totalTrickery = c.succeeds ? 1000 : -1000;
            }
            // The hold and escape draws, both 0, come before the message picks.
            a.t.random.push({0.0, 0.0});
            for (double draw : picks[p]) a.t.random.push(draw);
            evade(a.game(), c.level);
            EXPECT_EQ(a.t.rowText(10), c.lines[p]) << c.keyboard << c.succeeds << c.level << p;
            // No draw is left over, so each pick used exactly the draws queued for it.
            EXPECT_EQ(a.t.random.pending(), 0u);
        }
    }
}

TEST(RunAway, SucceedsWhenTheFlightReachesTheChase) {
    // Chase: the enemy's fighting total 100 + running 0 + its Sword's accuracy 50 = 150, no draw.
    // Flight: twice the hero's running + a draw below 500 + the level bonus, then the factors.
    struct Case {
        const char* what;
        int16_t level;
        int16_t running;
        double draw;
        int16_t actorDodge, actorConfusion, opponentDodge, opponentConfusion;
        bool succeeds;
        // Cases that leave this out get 0; it raises the chase one for one.
        int16_t opponentRunning = 0;
    };
    // Running 50 doubles to 100, so a draw of 0.1 makes 150. Level 4 with running 0 reaches 150
    // from the bonus alone.
    const std::vector<Case> cases = {
        {"exactly equal", 1, 50, 0.1, 0, 0, 0, 0, true},
        {"one short", 1, 50, 0.098, 0, 0, 0, 0, false},
        {"level 3 adds 50", 3, 50, 0.0, 0, 0, 0, 0, true},
        {"level 4 adds 150", 4, 0, 0.0, 0, 0, 0, 0, true},
        // The bonus counts before the evade bonus: (100 + 50) x 1.2 = 180 against 180.
        {"bonus before the factor", 3, 50, 0.0, 1, 0, 0, 0, true, 30},
        {"bonus before the factor, one short", 3, 50, 0.0, 1, 0, 0, 0, false, 31},
        {"confused at 60 %", 1, 125, 0.0, 0, 1, 0, 0, true},  // 250 x 0.6 = 150
        {"confused at 60 %, one short", 1, 124, 0.0, 0, 1, 0, 0, false},
        {"the chaser evading", 1, 45, 0.0, 0, 0, 1, 0, true},  // 150 -> 90
        {"the chaser evading, one short", 1, 44, 0.0, 0, 0, 1, 0, false},
        {"the chaser evading and confused", 1, 27, 0.0, 0, 0, 2, 1, true},  // 150 -> 90 -> 54
        {"the chaser evading and confused, one short", 1, 26, 0.0, 0, 0, 2, 1, false},
    };
    for (const auto& c : cases) {
        Dodge a;
        a.hero().totalRunning = c.running;
        a.enemy().totalRunning = c.opponentRunning;
        a.fight().actorDodge = c.actorDodge;
        a.fight().actorConfusion = c.actorConfusion;
        a.fight().opponentDodge = c.opponentDodge;
        a.fight().opponentConfusion = c.opponentConfusion;
        // Only one draw is queued, because the chase takes none and this one goes to the flight.
        a.t.random.push(c.draw);
        a.t.random.setDefault(0.0);
        runAway(a.game(), c.level);
        EXPECT_EQ(a.fight().actorDodge, c.succeeds ? FLED_MARKER : 0) << c.what;
        // Every run ends the turn, whatever its outcome or level.
        EXPECT_TRUE(a.fight().turnOver) << c.what;
    }
}

TEST(RunAway, TheEvadeBonusCountsBeforeConfusion) {
    // A flight of 6: 6 x 1.2 rounded down is 7, then 7 x 0.6 rounded down is 4 (the other order
    // would give 3).
    for (const auto& [chaseTotal, succeeds] : std::vector<std::pair<int16_t, bool>>{{-46, true}, {-45, false}}) {
        Dodge a;
        a.enemy().totalWeapon = chaseTotal;  // chase = total + 50
        // Running 3 doubles to the flight of 6.
        a.hero().totalRunning = 3;
        a.fight().actorDodge = 1;
        a.fight().actorConfusion = 1;
        a.t.random.setDefault(0.0);
        runAway(a.game(), 1);
        EXPECT_EQ(a.fight().actorDodge, succeeds ? FLED_MARKER : 0) << chaseTotal;
    }
}

TEST(RunAway, MessagesAndConfusion) {
    struct Case {
        bool keyboard;
        bool succeeds;
        int16_t level;
        std::vector<std::string> lines;  // the picks first, second, third (one line on success)
        std::string extraLine;
        int16_t confusion;
    };
    const std::vector<Case> cases = {
        {true, true, 1, {"You run away from Goblin"}, "", 0},
        {false, true, 1, {"Goblin runs away."}, "", 0},
        {true,
         false,
         1,
         {"You try to run but are not fast enough, and are knocked over!",
          "You turn to run but a blow knocks you to the ground!",
          "You leap back from the enemy but lose your footing, and are knocked to the ground!"},
         "",
         1},
        {false,
         false,
         2,
         {"Goblin tries to run but isn't fast enough and is hit!", "Goblin attempts to flee but stuffs it up!",
          "Goblin turns to run, but gets knocked over!"},
         "Skill level 2+ -No confusion",
         0},
    };
    const std::vector<std::vector<double>> picks = {{0.4}, {0.0, 0.5}, {0.0, 0.0}};
    for (const auto& c : cases) {
        // A success prints one line and takes no pick draws, so only one pass runs for it.
        for (std::size_t p = 0; p < c.lines.size(); ++p) {
            Dodge a;
            if (!c.keyboard) {
                a.computerActs();
                a.hero().totalWeapon = 0;
                a.enemy().totalRunning = c.succeeds ? 1000 : -1000;
            } else {
                a.hero().totalRunning = c.succeeds ? 1000 : -1000;
            }
            // Set so the test sees it become the fled marker on success and 0 on failure.
            a.fight().actorDodge = 1;
            // The flight draw; the chase takes no draw.
            a.t.random.push(0.0);
            if (!c.succeeds) {
                for (double draw : picks[p]) a.t.random.push(draw);
            }
            runAway(a.game(), c.level);
            // The long line wraps past column 80.
            const std::string shown = a.t.rowText(10) + (a.t.rowText(10).size() == 80 ? a.t.rowText(11) : "");
            EXPECT_EQ(shown, c.lines[p]) << c.keyboard << c.succeeds << p;
            // The level 1 failure confuses the actor, while the level 2 failure prints the extra
            // line and leaves confusion at 0.
            EXPECT_EQ(a.fight().actorConfusion, c.confusion);
            EXPECT_EQ(a.fight().actorDodge, c.succeeds ? FLED_MARKER : 0);
            if (!c.extraLine.empty()) {
                EXPECT_EQ(a.t.rowText(11), c.extraLine);
            }
            EXPECT_EQ(a.t.random.pending(), 0u);
        }
    }
}
