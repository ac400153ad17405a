#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Colours.h"
#include "game/Console.h"
#include "combat/Fight.h"
#include "combat/FightFixture.h"
#include "platform/Departure.h"
#include "platform/ScriptedDevices.h"

using namespace wayfarers;
using namespace wayfarers::testing;

namespace {

// The hero (fighting total 100, level 1, worth 80) against a goblin worth 100. Every total comes
// from the stats, since the fight recomputes them each turn.
struct Duel : Arena {
    Duel() {
        PlayerRecord& h = hero();
        h.strength = 50;
        h.combatSkill = 50;
        h.level = 1;
        h.gold = 105;
        h.experience = 50;
        h.timeOfDay = 800;
        h.location = 2;
        PlayerRecord& e = enemy();
        e.value = 100;
        e.gold = 40;
        e.experience = 30;
        e.deathMessage = "The goblin falls.";
        e.winMessage = "The goblin laughs.";
    }

    // Plays until the fight ends (true) or the scripted keys run out (false).
    bool play(const std::function<void()>& fight) {
        try {
            fight();
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }
    bool fightEnemy() {
        return play([this] { wayfarers::fightEnemy(game()); });
    }
};

}  // namespace

TEST(FightLoop, TheEncounterIsAnnouncedThenCleared) {
    Duel d;
    d.enemy().health = 0;
    d.t.keys.typeLine("a");
    EXPECT_FALSE(d.fightEnemy());
    // The announcement was the first thing on the cleared window, and the turn screen replaced it.
    EXPECT_FALSE(d.shows("You encounter Goblin!"));
    Duel e;
    announceEncounter(e.game());
    EXPECT_EQ(e.t.windowText(), std::string(21, '\n'));
    EXPECT_EQ(e.game().io.screen.row(), 10);
    EXPECT_GE(e.t.clock.seconds(), 1001.25);
}

TEST(FightLoop, SwappingSidesMovesEveryCounterWithItsCombatant) {
    Arena a;
    a.fight() = FightState{1, 2, 3, 4, 1, 5, 6, true, false, true};
    swapSides(a.game());
    const FightState& f = a.fight();
    EXPECT_EQ(f.actorDodge, 2);
    EXPECT_EQ(f.opponentDodge, 1);
    EXPECT_EQ(f.actorConfusion, 4);
    EXPECT_EQ(f.opponentConfusion, 3);
    EXPECT_EQ(f.actor, 6);
    EXPECT_EQ(f.opponent, 5);
    EXPECT_FALSE(f.actorAtKeyboard);
    EXPECT_TRUE(f.opponentAtKeyboard);
    EXPECT_EQ(f.attackChoice, 1);
    EXPECT_TRUE(f.turnOver);
}

TEST(FightLoop, TheKeyboardTurnScreenAndMenu) {
    Duel d;
    d.hero().secondaryWeapon = RAPIER;
    d.hero().mana = 0;
    d.t.random.setDefault(0.0);  // the turn's confusion draw
    d.t.keys.typeLine("x");
    EXPECT_FALSE(d.fightEnemy());
    const std::vector<std::string> expected = {
        std::string(44, DOUBLE_LINE),
        "You are fighting Goblin",
        "Enemy stats:",
        "Health:  100 " + blocks(20),
        "Mana:    0 None",
        "Your stats:",
        "Health:  100 " + blocks(20),
        "Mana:    0 None",
        "(A)ttack with Sword, Special (M)ove, (S)how stats, Show (E)nemy stats,",
        " attack with (T)he Main gauche, (R)un away .",
        "(H)elp information",
        "?",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(d.t.rowText(10 + static_cast<int>(i)), expected[i]) << i << "\n" << d.t.dump();
    }
    EXPECT_EQ(d.t.colourAt(10, 1), COLOUR_WHITE);
    EXPECT_EQ(d.t.colourAt(11, 1), COLOUR_GREEN);
    EXPECT_EQ(d.t.colourAt(12, 1), COLOUR_LIGHT_RED);
    EXPECT_EQ(d.t.colourAt(13, 1), COLOUR_RED);
    EXPECT_EQ(d.t.colourAt(16, 1), COLOUR_YELLOW);
    EXPECT_EQ(d.t.colourAt(18, 1), COLOUR_WHITE);
}

TEST(FightLoop, TheHelpLineIsShownBelowLevelThreeAndTheStateLinesWhenTheyHold) {
    for (int16_t level : {int16_t{2}, int16_t{3}}) {
        Duel d;
        d.hero().level = level;
        d.fight() = FightState{};
        d.t.random.setDefault(0.0);
        d.t.keys.typeLine("x");
        EXPECT_FALSE(d.fightEnemy());
        EXPECT_EQ(d.shows("(H)elp information"), level < 3) << level;
    }
    Duel d;
    d.keyboardActs();
    d.fight().actorDodge = 3;
    d.fight().actorConfusion = 2;
    d.fight().opponentDodge = 1;
    d.fight().opponentConfusion = 1;
    d.hero().intelligence = 0;
    d.t.random.setDefault(0.0);
    d.t.keys.typeLine("x");
    EXPECT_FALSE(d.play([&] { runFight(d.game()); }));
    EXPECT_EQ(d.t.rowText(18), "You are ready to dodge");
    EXPECT_EQ(d.t.rowText(19), "You are confused");
    EXPECT_EQ(d.t.rowText(20), "The enemy is ready to dodge");
    EXPECT_EQ(d.t.rowText(21), "The enemy is confused");
}

TEST(FightLoop, MenuAnswersAreLowerCasedAndComparedWhole) {
    struct Case {
        const char* answer;
        bool attacks;
    };
    for (const Case c : {Case{"a", true}, Case{"A", true}, Case{"ATTACK", true}, Case{"attack now", false},
                         Case{"t", true}, Case{"", false}, Case{"b", false}}) {
        Duel d;
        d.enemy().health = 0;
        d.t.random.setDefault(0.0);
        d.t.keys.typeLine(c.answer);
        EXPECT_FALSE(d.fightEnemy());
        // An attack ends the turn and the goblin is found beaten; anything else shows the menu again.
        EXPECT_EQ(d.shows("The goblin falls."), c.attacks) << c.answer;
    }
}

TEST(FightLoop, BeatingTheComputerSideTakesAllItsGold) {
    Duel d;
    d.enemy().health = 0;  // beaten, but only noticed at the start of its own turn
    d.t.random.setDefault(0.0);
    d.t.keys.typeLine("a");
    EXPECT_FALSE(d.fightEnemy());  // stops at the last key wait
    EXPECT_TRUE(d.shows("You strike with the Sword!"));
    EXPECT_TRUE(d.shows("The goblin falls.\nYou have gained  60 Experience\nand  40 gold.\nPress any key."))
        << d.t.dump();
    EXPECT_EQ(d.hero().experience, 50 + 60);
    EXPECT_EQ(d.hero().gold, 145);
    EXPECT_EQ(d.enemy().gold, 0);
    EXPECT_EQ(d.enemy().experience, 30 - 20);
    EXPECT_EQ(d.enemy().health, 1);
    EXPECT_EQ(d.hero().health, 100);
    // Two turn starts of 12 clock units each.
    EXPECT_EQ(d.hero().timeOfDay, 800 + 2 * CLOCK_UNITS_PER_TURN);
}

TEST(FightLoop, LosingToTheComputerSideCostsATenthOfTheGold) {
    Duel d;
    d.hero().health = 0;
    d.t.random.setDefault(0.0);  // the turn's confusion draw, taken before the defeat is seen
    EXPECT_FALSE(d.fightEnemy());
    // The goblin gains 80 - 100 / 2 = 30; the hero loses 10 of it and a tenth of 105 gold, rounded down.
    EXPECT_TRUE(d.shows("The goblin laughs.\nYou lose  10 experience and 10 gold.\nPress any key.")) << d.t.dump();
    EXPECT_EQ(d.t.colourAt(11, 1), COLOUR_RED);
    EXPECT_EQ(d.hero().gold, 95);
    EXPECT_EQ(d.enemy().gold, 50);
    EXPECT_EQ(d.hero().experience, 40);
    EXPECT_EQ(d.enemy().experience, 60);
    EXPECT_EQ(d.hero().health, 1);
    EXPECT_EQ(d.hero().timeOfDay, 800 + CLOCK_UNITS_PER_TURN);
}

TEST(FightLoop, TheConfusionDrawIsTakenOnEveryTurnConfusedOrNot) {
    for (int16_t confusion : {int16_t{0}, int16_t{2}}) {
        Duel d;
        d.hero().health = 0;  // beaten at the start of the first turn, just after the draw
        d.hero().intelligence = 100;
        d.keyboardActs();
        d.fight().actorConfusion = confusion;
        d.t.random.push(0.5);  // 75: a confused side of intelligence 100 recovers a step
        d.t.keys.type("k");
        EXPECT_TRUE(d.play([&] { runFight(d.game()); })) << confusion;
        EXPECT_EQ(d.t.random.pending(), 0u) << confusion;
        EXPECT_EQ(d.fight().actorConfusion, confusion == 0 ? 0 : 1);
    }
}

TEST(FightLoop, TheFightEndsAfterTheLastKeyWait) {
    Duel d;
    d.hero().health = 0;
    d.t.random.setDefault(0.0);
    d.t.keys.type("k");
    EXPECT_TRUE(d.fightEnemy());
    EXPECT_EQ(d.t.keys.pending(), 0u);
}

TEST(FightLoop, ExperienceOfAnEnding) {
    struct Case {
        int16_t loserValue, winnerValue, loserExperience, winnerExperience;
        long double gained;
        int16_t loserAfter, winnerAfter;
    };
    const std::vector<Case> cases = {
        {100, 80, 30, 0, 60, 10, 60},
        {101, 51, 30, 0, 75, 5, 75},            // 75.5 rounded down
        {40, 80, 30, 0, 0, 30, 0},              // half the winner's worth: nothing
        {39, 80, 30, 7, 0, 30, 7},              // less than half: still nothing
        {1000, 0, 100, 0, 1000, 0, 1000},       // the loss stops at 0
        {20000, 0, 0, 30000, 20000, 0, 32767},  // the gain stops at 32767
        {-32768, 32767, 5, 5, 0, 5, 5},
    };
    for (const auto& c : cases) {
        Arena a;
        a.enemy().value = c.loserValue;
        a.enemy().experience = c.loserExperience;
        a.hero().value = c.winnerValue;
        a.hero().experience = c.winnerExperience;
        EXPECT_EQ(awardExperience(a.enemy(), a.hero()), c.gained) << c.loserValue << " " << c.winnerValue;
        EXPECT_EQ(a.enemy().experience, c.loserAfter) << c.loserValue;
        EXPECT_EQ(a.hero().experience, c.winnerAfter) << c.loserValue;
    }
}

TEST(FightLoop, ConfusionIsCappedAtThreeBeforeTheRecoveryDraw) {
    struct Case {
        int16_t confusion;
        int16_t intelligence;
        double draw;
        int16_t after;
    };
    const std::vector<Case> cases = {
        {7, 0, 0.0, 3},      // capped, no recovery: 0 is not above a draw of 0
        {7, 150, 0.999, 2},  // 150 is above every draw below 150
        {3, 100, 0.67, 3},   // 0.67 x 150 = 100.5, rounded down to 100: not below the intelligence
        {3, 100, 0.66, 2},   // 0.66 x 150 = 99
        {1, 100, 0.0, 0},
    };
    for (const auto& c : cases) {
        Duel d;
        d.enemy().health = 0;
        d.hero().intelligence = c.intelligence;
        d.keyboardActs();
        d.fight().actorConfusion = c.confusion;
        d.t.random.push(c.draw);
        d.t.random.setDefault(0.0);
        d.t.keys.typeLine("a");
        EXPECT_FALSE(d.play([&] { runFight(d.game()); }));
        // After the hero's turn the sides were swapped.
        EXPECT_EQ(d.fight().opponentConfusion, c.after) << c.confusion << " " << c.draw;
        EXPECT_EQ(d.shows("You are confused"), c.after > 0) << c.confusion << " " << c.draw;
    }
}

TEST(FightLoop, AnEvadeBonusLastsThroughTheOwnersNextTurn) {
    // Turn 1: the hero evades (slot 2, level 1). Turn 2: the goblin attacks and misses.
    // Turn 3: the hero is still ready to dodge, and attacks with the Rapier, which keeps it.
    // Turn 4: the goblin misses again. Turn 5: the bonus is gone.
    auto setUp = [](Duel& d) {
        d.hero().weapon = RAPIER;
        d.hero().trickerySkill = 1000;  // every evade succeeds
        d.hero().agility = 0;
        d.hero().dodgeSkill = 1000;        // every goblin attack misses
        d.enemy().toughnessSkill = 10000;  // every hero attack is ineffective
        d.giveSkill(1, 2, SKILL_EVADE, 1);
        d.t.random.setDefault(0.0);
    };
    Duel third;
    setUp(third);
    third.t.keys.typeLine("m");
    third.t.keys.typeLine("2");
    EXPECT_FALSE(third.fightEnemy());
    EXPECT_TRUE(third.shows("You are ready to dodge")) << third.t.dump();
    EXPECT_EQ(third.fight().actorDodge, 1);

    Duel fifth;
    setUp(fifth);
    fifth.t.keys.typeLine("m");
    fifth.t.keys.typeLine("2");
    fifth.t.keys.typeLine("a");
    EXPECT_FALSE(fifth.fightEnemy());
    EXPECT_TRUE(fifth.shows("You are fighting Goblin")) << fifth.t.dump();
    EXPECT_FALSE(fifth.shows("You are ready to dodge")) << fifth.t.dump();
    EXPECT_EQ(fifth.fight().actorDodge, 0);
    EXPECT_EQ(fifth.hero().timeOfDay, 800 + 5 * CLOCK_UNITS_PER_TURN);
}

TEST(FightLoop, RunningAwayChangesOnlyExperience) {
    Duel d;
    d.hero().agility = 500;  // a flight of 1000 against a chase of 50
    d.t.random.setDefault(0.0);
    d.t.keys.typeLine("r");
    EXPECT_FALSE(d.fightEnemy());
    EXPECT_TRUE(d.shows("You run away from Goblin\nYou run away and lose  10 experience.\nPress any key."))
        << d.t.dump();
    EXPECT_EQ(d.hero().experience, 40);
    EXPECT_EQ(d.enemy().experience, 60);
    EXPECT_EQ(d.hero().gold, 105);
    EXPECT_EQ(d.enemy().gold, 40);
    EXPECT_EQ(d.hero().health, 100);
    EXPECT_EQ(d.fight().actorDodge, FLED_MARKER);
}

TEST(FightLoop, AComputerSideInDangerRunsAway) {
    Duel d;
    d.enemy().health = 10;
    d.enemy().dodgeSkill = 1000;    // the hero's attack misses
    d.enemy().runningSkill = 1000;  // and the goblin's flight succeeds
    d.t.keys.typeLine("a");
    // The hero: the confusion draw every turn takes, then the attack: value, announcement,
    // defence, miss message. The goblin: the confusion draw, both weapon scores, the Run score's
    // draw, the flight.
    d.t.random.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.9, 0.0});
    EXPECT_FALSE(d.fightEnemy());
    EXPECT_TRUE(d.shows("Goblin's turn")) << d.t.dump();
    EXPECT_TRUE(d.shows("Goblin runs away.\nGoblin runs away! You have gained  60 Experience.\nPress any key."))
        << d.t.dump();
    EXPECT_EQ(d.hero().experience, 110);
    EXPECT_EQ(d.enemy().gold, 40);
    EXPECT_EQ(d.hero().gold, 105);
    EXPECT_EQ(d.t.random.pending(), 0u);
}

// A player who leaves in the middle of a fight does not escape it: the fight is played out, the
// computer choosing for the player's side as it does for enemies, and it ends as it would have.
TEST(FightLoop, APlayerWhoLeavesHasTheFightPlayedOutWithTheComputerChoosing) {
    struct Case {
        const char* what;
        const char* typed;  // what the player typed before leaving
        Departure how;
    };
    const Case cases[] = {
        {"gone at the first question", "", Departure::ConnectionLost},
        {"gone at the stats sheet", "s\r", Departure::Interrupted},
        {"gone at the special moves", "m\r", Departure::Terminated},
        {"gone in the help", "h\r", Departure::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Duel d;
        d.enemy().health = 0;  // beaten at the start of its turn, whatever the hero's side does
        d.t.random.setDefault(0.0);
        d.t.keys.type(c.typed);
        d.t.keys.leaveAfterScript(c.how);
        FightOutcome outcome;
        ASSERT_NO_THROW(outcome = fightEnemy(d.game()));
        EXPECT_TRUE(d.game().world.playerGone);
        EXPECT_EQ(outcome.winner, 1);
        EXPECT_FALSE(outcome.keyboardLost);
        // Chosen by the computer, told as the player's own attack; then the ending as ever.
        EXPECT_TRUE(d.shows("You strike with the Sword!")) << d.t.dump();
        EXPECT_EQ(d.hero().experience, 50 + 60);
        EXPECT_EQ(d.hero().gold, 145);
        EXPECT_EQ(d.enemy().health, 1);
    }
}

TEST(FightLoop, APlayerWhoLeavesLosesAsAPlayerAtTheKeyboardLoses) {
    Duel d;
    d.enemy().strength = 400;  // the goblin's blows are heavy
    d.enemy().combatSkill = 400;
    d.hero().health = 3;
    d.t.random.setDefault(0.0);
    d.t.keys.leaveAfterScript();
    const FightOutcome outcome = fightEnemy(d.game());
    EXPECT_TRUE(outcome.keyboardLost);
    EXPECT_EQ(outcome.loser, 1);
    EXPECT_EQ(d.hero().health, 1);
    EXPECT_EQ(d.hero().gold, 95) << "a tenth of the gold, as for a player who stayed";
}

// The computer's choice for the absent side goes through the special moves without their menu:
// with a weapon that keeps the evade bonus it evades first (at level 5 the turn goes on), then
// attacks.
TEST(FightLoop, TheComputerUsesTheAbsentSidesSpecialMoves) {
    Duel d;
    d.hero().weapon = RAPIER;
    d.hero().trickerySkill = 1000;  // every evade succeeds
    d.enemy().health = 0;           // beaten at the start of its turn
    d.giveSkill(1, 2, SKILL_EVADE, 5);
    d.t.random.setDefault(0.0);
    d.t.keys.leaveAfterScript();
    ASSERT_NO_THROW(fightEnemy(d.game())) << "the special moves' menu was shown to a player who has gone";
    EXPECT_TRUE(d.shows("You leap away from Goblin!")) << d.t.dump();
    EXPECT_TRUE(d.shows("Skill level 3+ - No end turn")) << d.t.dump();
    EXPECT_EQ(d.hero().experience, 50 + 60);
}

TEST(FightLoop, TheComputerTurnScreen) {
    Duel e;
    e.computerActs();
    e.fight().actorDodge = EVADE_BONUS;
    e.fight().actorConfusion = 1;
    e.enemy().intelligence = 0;
    e.enemy().weapon = BARE;
    e.enemy().secondaryWeapon = BARE;
    e.hero().health = 0;  // the hero is beaten at the start of its turn after the goblin's
    e.t.random.setDefault(0.0);
    EXPECT_FALSE(e.play([&] { runFight(e.game()); }));
    EXPECT_EQ(e.t.rowText(10), std::string(44, DOUBLE_LINE)) << e.t.dump();
    EXPECT_EQ(e.t.rowText(11), "Goblin's turn");
    EXPECT_EQ(e.t.colourAt(11, 1), COLOUR_GREEN);
    EXPECT_EQ(e.t.rowText(14), "Goblin is ready to dodge");
    EXPECT_EQ(e.t.rowText(15), "Goblin is confused");
    EXPECT_EQ(e.t.rowText(16), "Goblin strikes with Fists!");
}

TEST(FightLoop, HelpIsShownOnRequestAndTheTurnGoesOn) {
    Duel d;
    d.t.random.setDefault(0.0);
    d.t.keys.typeLine("h");
    d.t.keys.type("12");
    EXPECT_FALSE(d.fightEnemy());  // at the help's last key wait
    EXPECT_TRUE(d.shows("TIPS:")) << d.t.dump();
    EXPECT_TRUE(d.shows("go. Fight the toughest enemies you can handle, they have greater rewards.\nPress any key."));

    Duel e;
    e.t.random.setDefault(0.0);
    e.t.keys.typeLine("h");
    e.t.keys.type("123");
    EXPECT_FALSE(e.fightEnemy());
    EXPECT_TRUE(e.shows("You are fighting Goblin")) << e.t.dump();
    EXPECT_EQ(e.t.keys.pending(), 0u);
    EXPECT_EQ(e.fight().actor, 1);
}

TEST(FightLoop, TheHelpText) {
    Arena a;
    a.t.keys.type("123");
    showFightHelp(a.game());
    EXPECT_EQ(a.t.keys.pending(), 0u);
    EXPECT_TRUE(a.shows("\nIf you have trouble running away, try evading first.\n\nYou always have two weapons"))
        << a.t.dump();
}

TEST(FightLoop, AFightBetweenPlayersRaisesTheWinnersScoreAndReportsTheOutcome) {
    Duel d;
    d.game().world.currentDay = 5;
    d.game().clans[1].name = "Clan One";
    d.game().clans[2].name = "Clan Two ";
    d.game().clans[1].score = 10;
    d.game().clans[2].score = 10;
    d.hero().clan = 1;
    d.hero().score = 7;
    PlayerRecord& rival = d.t.player(2);
    rival = d.enemy();
    rival.name = "Rival";
    rival.real = 1;
    rival.level = 3;
    rival.clan = 2;
    rival.health = 0;
    rival.endurance = 100;
    rival.gold = 300;
    rival.experience = 30;
    d.t.random.setDefault(0.0);
    d.t.keys.typeLine("a");
    d.t.keys.type("k");  // the ending's key wait
    FightOutcome outcome;
    EXPECT_TRUE(d.play([&] { outcome = fightPlayer(d.game(), 2); }));
    // The notice and the clan points are the challenge's to give, from this outcome.
    EXPECT_FALSE(d.t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(d.game().clans[2].score, 10);
    EXPECT_EQ(outcome.winner, 1);
    EXPECT_EQ(outcome.loser, 2);
    EXPECT_FALSE(outcome.fled);
    EXPECT_FALSE(outcome.keyboardLost);
    EXPECT_EQ(outcome.experience, 100);
    EXPECT_EQ(outcome.gold, 300);
    EXPECT_EQ(outcome.turns, 2);
    EXPECT_EQ(d.hero().score, 7 + 1 + 1);
    // The rival is worth 3 x 30 + 50 = 140: 140 - 80 / 2 = 100; all of its gold.
    EXPECT_EQ(d.hero().experience, 150);
    EXPECT_EQ(rival.experience, 0);
    EXPECT_EQ(d.hero().gold, 405);
    EXPECT_EQ(rival.gold, 0);
    EXPECT_EQ(rival.health, 1);
}

TEST(FightLoop, AFightAgainstAnEnemyPostsNothing) {
    Duel d;
    d.enemy().health = 0;
    d.t.random.setDefault(0.0);
    d.t.keys.typeLine("a");
    EXPECT_FALSE(d.fightEnemy());
    EXPECT_FALSE(d.t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(d.hero().score, 0);
}
