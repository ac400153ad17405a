/*
 * Checks how the computer side scores its options on its turn and then picks one.
 * scoreWeaponAttack scores a weapon class, scoreSkill scores a skill slot, and
 * chooseComputerAction scores the options and carries out the best. Each case builds a fresh
 * Choice arena, sets the records and fight state, and queues the random draws the scoring will
 * take. It then checks the returned score, the draws left unused, the rows printed to the window
 * or the fight state left behind. Ties go to the action scored earlier, and a successful Evade at
 * level 3 or more leads to a second choice in the same turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/ComputerChoice.h"
#include "combat/FightFixture.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

// The enemy (record 0) on its turn against the hero. Both have all totals 0, level 1, and
// 100 of 100 health; the Sword's accuracy and damage make 110 before the draw.
struct Choice : Arena {
    // Switches the fight state to the enemy's turn and puts both sides on level 1, so the level
    // comparisons in the skill scores start from equal levels.
    Choice() {
        computerActs();
        enemy().level = 1;
        hero().level = 1;
    }
};

}  // namespace

TEST(ComputerChoice, WeaponAttackScores) {
    struct Case {
        const char* what;
        int16_t weaponClass;
        int16_t weapon;
        int16_t heroArmour;
        int16_t actorDodge;
        double draw;
        int16_t score;
    };
    // By these cases a draw adds 500 times its value, so 0.5 turns 110 into 360. Mail lowers the
    // cutting Sword by 20 and the piercing Rapier by 30. A special 1 weapon adds 400 only while
    // the actor already holds an evade bonus, and a special 2 weapon adds 200 either way.
    const std::vector<Case> cases = {
        {"plain", 1, SWORD, NO_ARMOUR, 0, 0.0, 110},
        {"the secondary weapon", 2, SWORD, NO_ARMOUR, 0, 0.0, 110},
        {"the random part", 1, SWORD, NO_ARMOUR, 0, 0.5, 360},
        {"armour against cutting", 1, SWORD, MAIL, 0, 0.0, 90},
        {"armour against piercing", 1, RAPIER, MAIL, 0, 0.0, 80},
        {"special 1 without an evade bonus", 1, RAPIER, NO_ARMOUR, 0, 0.0, 110},
        {"special 1 with an evade bonus", 1, RAPIER, NO_ARMOUR, 1, 0.0, 510},
        {"special 2", 1, MACE, NO_ARMOUR, 0, 0.0, 310},
        {"special 2 with an evade bonus", 1, MACE, NO_ARMOUR, 1, 0.0, 310},
    };
    // A fresh arena per case, so no fight state or queued draw carries over between cases.
    for (const auto& c : cases) {
        Choice a;
        if (c.weaponClass == 1) {
            a.enemy().weapon = c.weapon;
        } else {
            a.enemy().secondaryWeapon = c.weapon;
        }
        a.hero().armour = c.heroArmour;
        a.fight().actorDodge = c.actorDodge;
        a.t.random.push(c.draw);
        EXPECT_EQ(scoreWeaponAttack(a.game(), c.weaponClass), c.score) << c.what;
        // Row 10 stays empty because scoring prints nothing outside maintenance mode.
        EXPECT_EQ(a.t.rowText(10), "") << c.what;
    }
}

TEST(ComputerChoice, AWeaponAttackCountsBothSidesAndScoresAtLeastOne) {
    Choice a;
    a.enemy().totalWeapon = 40;
    a.hero().totalWeapon = 30;
    a.hero().totalDodging = 20;
    a.game().items.weapons[PRIMARY_WEAPON][SWORD].defence = 7;
    a.game().items.weapons[SECONDARY_WEAPON][SWORD].defence = 3;
    a.t.random.push(0.0);
    // 90 in all: the actor's fighting total adds, while the hero's fighting and dodging totals and
    // the Sword's defence in both weapon classes subtract.
    EXPECT_EQ(scoreWeaponAttack(a.game(), 1), 110 + 40 - 30 - 20 - 7 - 3);

    // A hero total of 110 brings the score to exactly 0, 111 to -1 and 5000 far below; each case
    // expects the floor of 1.
    for (int16_t heroTotal : {int16_t{110}, int16_t{111}, int16_t{5000}}) {
        Choice b;
        b.hero().totalWeapon = heroTotal;
        b.t.random.push(0.0);
        EXPECT_EQ(scoreWeaponAttack(b.game(), 1), 1) << heroTotal;
    }
}

TEST(ComputerChoice, RunScoresOnlyInDangerOrOutclassed) {
    struct Case {
        const char* what;
        int16_t health;
        int16_t endurance;
        int16_t heroLevel;
        int16_t heroWeaponTotal;  // the chase: this + hero running 0 + Sword accuracy 50
        double draw;
        int16_t score;
        bool drawn;
    };
    // Danger and being outclassed (the hero three or more levels above) both lead to a draw. A
    // draw of 0.5 then yields 300, which is level 3 times 100, while 0.25 yields 0. The chase must
    // stay below 500: 449 + 50 = 499 passes, but 450 + 50 = 500 fails before any draw.
    const std::vector<Case> cases = {
        {"healthy", 100, 100, 1, 0, 0.5, 0, false},
        {"in danger", 24, 100, 1, 0, 0.5, 300, true},
        {"in danger, unlucky", 24, 100, 1, 0, 0.25, 0, true},
        // A third of 100 is 33.0000013 in single precision, so 33 is below it.
        {"a third of the hero's health", 33, 200, 1, 0, 0.5, 300, true},
        {"a quarter of its endurance", 25, 100, 1, 0, 0.5, 0, false},
        {"three levels below", 100, 100, 4, 0, 0.5, 300, true},
        {"two levels below", 100, 100, 3, 0, 0.5, 0, false},
        {"in danger but too slow", 24, 100, 1, 450, 0.5, 0, false},
        {"in danger and just fast enough", 24, 100, 1, 449, 0.5, 300, true},
    };
    for (const auto& c : cases) {
        Choice a;
        a.giveSkill(0, 4, SKILL_RUN, 3);
        a.enemy().health = c.health;
        a.enemy().endurance = c.endurance;
        a.hero().level = c.heroLevel;
        a.hero().totalWeapon = c.heroWeaponTotal;
        a.t.random.push(c.draw);
        EXPECT_EQ(scoreSkill(a.game(), 4), c.score) << c.what;
        // The queued draw is used only when the danger or level test and the chase check both
        // pass; otherwise it stays pending.
        EXPECT_EQ(a.t.random.pending(), c.drawn ? 0u : 1u) << c.what;
    }
}

TEST(ComputerChoice, EvadeScoresByLevelDangerAndWeapons) {
    struct Case {
        const char* what;
        int16_t health;
        int16_t heroLevel;
        int16_t secondaryWeapon;
        int16_t actorDodge;
        int16_t heroWeaponTotal;  // the hold: this + Sword accuracy 50, against 500
        int16_t score;
    };
    // By these cases, Evade at level 2 scores 20 plainly and 200 when in danger, outclassed or
    // holding a special 1 secondary weapon. It scores 0 once the actor has an evade bonus, or when
    // the hold of 50 plus the hero's total reaches 500.
    const std::vector<Case> cases = {
        {"plain", 100, 1, SWORD, 0, 0, 20},
        {"in danger", 24, 1, SWORD, 0, 0, 200},
        {"three levels below", 100, 4, SWORD, 0, 0, 200},
        {"two levels below", 100, 3, SWORD, 0, 0, 20},
        {"holding a weapon of special 1", 100, 1, RAPIER, 0, 0, 200},
        {"holding a weapon of special 2", 100, 1, MACE, 0, 0, 20},
        {"already ready to dodge", 24, 1, RAPIER, 1, 0, 0},
        {"held too well", 24, 1, SWORD, 0, 450, 0},
        {"held just loosely enough", 24, 1, SWORD, 0, 449, 200},
    };
    for (const auto& c : cases) {
        Choice a;
        a.giveSkill(0, 7, SKILL_EVADE, 2);
        a.enemy().health = c.health;
        a.enemy().secondaryWeapon = c.secondaryWeapon;
        a.hero().level = c.heroLevel;
        a.hero().totalWeapon = c.heroWeaponTotal;
        a.fight().actorDodge = c.actorDodge;
        EXPECT_EQ(scoreSkill(a.game(), 7), c.score) << c.what;
    }
}

TEST(ComputerChoice, SkillsScoreNothingOnceTheTurnIsOverOrWithoutAMove) {
    Choice a;
    a.enemy().health = 1;
    a.giveSkill(0, 1, SKILL_RUN, 5);
    a.giveSkill(0, 2, SKILL_EVADE, 5);
    // Slot 3 holds skill number 3 and slot 4 holds skill number 9, neither of which scores; slot 5
    // was never given a skill.
    a.giveSkill(0, 3, 3, 5);
    a.giveSkill(0, 4, 9, 5);
    EXPECT_EQ(scoreSkill(a.game(), 3), 0);
    EXPECT_EQ(scoreSkill(a.game(), 4), 0);
    EXPECT_EQ(scoreSkill(a.game(), 5), 0);
    // With the turn over, even a Run in danger (health 1) and an Evade score 0.
    a.fight().turnOver = true;
    EXPECT_EQ(scoreSkill(a.game(), 1), 0);
    EXPECT_EQ(scoreSkill(a.game(), 2), 0);
    EXPECT_EQ(a.t.random.pending(), 0u);
}

TEST(ComputerChoice, MaintenanceModeShowsTheScores) {
    Choice a;
    // In maintenance mode each scored option prints its score on the next row, starting at row 10.
    a.game().world.maintenanceMode = true;
    a.giveSkill(0, 1, SKILL_EVADE, 2);
    a.giveSkill(0, 2, SKILL_RUN, 2);  // not in danger: nothing shown
    a.t.random.push(0.0);
    scoreWeaponAttack(a.game(), 1);
    scoreSkill(a.game(), 1);
    scoreSkill(a.game(), 2);
    a.fight().actorDodge = 1;
    scoreSkill(a.game(), 1);  // no score, still shown
    EXPECT_EQ(a.t.rowText(10), " 110");
    EXPECT_EQ(a.t.rowText(11), " 20");
    EXPECT_EQ(a.t.rowText(12), " 0");
    // Four scorings made only three rows, because the Run that failed its danger test printed
    // nothing.
    EXPECT_EQ(a.t.rowText(13), "");
}

TEST(ComputerChoice, TiesKeepTheEarlierAction) {
    struct Case {
        const char* what;
        double secondaryDraw;  // drawn first: the secondary weapon is scored first
        double weaponDraw;
        int16_t evadeLevel;
        std::string announcement;
    };
    // Both weapon attacks score 110 on a draw of 0, and a secondary draw of 0.002 adds 1. Evade
    // scores 10 per level here, so level 11 ties at 110 and keeps the attack, while level 12 wins
    // at 120.
    const std::vector<Case> cases = {
        {"equal weapons: the weapon", 0.0, 0.0, 0, "Goblin strikes with Sword!"},
        {"the better secondary weapon", 0.002, 0.0, 0, "Goblin strikes with Dagger!"},
        {"an attack ties with Evade", 0.0, 0.0, 11, "Goblin strikes with Sword!"},  // 110 against 110
        {"Evade beats the attack", 0.0, 0.0, 12, "Goblin dodges under a swipe and leaps back!"},
    };
    for (const auto& c : cases) {
        Choice a;
        if (c.evadeLevel > 0) a.giveSkill(0, 1, SKILL_EVADE, c.evadeLevel);
        // Every evade succeeds.
        a.enemy().totalTrickery = 10000;
        a.t.random.push({c.secondaryDraw, c.weaponDraw});
        // Draws past the two queued ones, such as the evade's own hold and escape, return 0.
        a.t.random.setDefault(0.0);
        chooseComputerAction(a.game());
        EXPECT_EQ(a.t.rowText(10), c.announcement) << c.what << "\n" << a.t.dump();
        EXPECT_TRUE(a.fight().turnOver) << c.what;
    }
}

TEST(ComputerChoice, AnEvadeAtLevelThreeIsFollowedByAFreshChoice) {
    Choice a;
    a.giveSkill(0, 1, SKILL_EVADE, 30);  // 300 beats every attack on a draw of 0
    a.hero().totalWeapon = 100;          // the attack misses
    a.enemy().totalTrickery = 10000;
    a.t.random.setDefault(0.0);
    chooseComputerAction(a.game());
    EXPECT_EQ(a.t.rowText(10), "Goblin dodges under a swipe and leaps back!");
    EXPECT_EQ(a.t.rowText(11), "Skill level 3+ - No end turn");
    // With its evade bonus the computer side no longer scores Evade, so it attacks.
    EXPECT_EQ(a.t.rowText(12), "Goblin strikes with Sword!");
    // Weapon class 1 is the primary Sword, the attack chosen on the second pass.
    EXPECT_EQ(a.fight().attackChoice, 1);
    EXPECT_TRUE(a.fight().turnOver);
    EXPECT_EQ(a.fight().actorDodge, 0);  // the Sword gives the bonus up
}

TEST(ComputerChoice, ARunningEnemyFlees) {
    Choice a;
    a.giveSkill(0, 2, SKILL_RUN, 5);
    a.enemy().health = 10;
    a.enemy().totalRunning = 1000;
    // Draws in order: the secondary and primary attack scores, 0.9 for the Run score and 0.0 for
    // the flight. With running 1000 the flight beats the chase.
    a.t.random.push({0.0, 0.0, 0.9, 0.0});
    chooseComputerAction(a.game());
    EXPECT_EQ(a.t.rowText(10), "Goblin runs away.");
    EXPECT_EQ(a.fight().actorDodge, FLED_MARKER);
    // actionScores keeps each option's score under its own index. The two weapon attacks sit at -2
    // and -1, index 0 holds 0, and slot 2's Run at level 5 holds 500.
    EXPECT_EQ(a.game().actionScores[-2], 110);
    EXPECT_EQ(a.game().actionScores[-1], 110);
    EXPECT_EQ(a.game().actionScores[0], 0);
    EXPECT_EQ(a.game().actionScores[2], 500);
}
