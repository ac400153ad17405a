/*
 * Drives the town's healing temple through its menu with typed lines, then checks the screen,
 * gold, health and time of day. The tests cover bought healing, refusals chosen by a random draw,
 * and prayers that depend on the day and the donation. TownGame supplies the player, typed input
 * and search over the lines seen.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "base/Numbers.h"
#include "players/CharacterClock.h"
#include "town/Temple.h"
#include "town/TownFixture.h"

using namespace wayfarers;
using wayfarers::testing::TownGame;

TEST(HealingTemple, GreetsInLightGreenAndLeavesOnT) {
    TownGame g;
    g.player().gold = 1000;
    // "x" is not a menu key, so the menu is shown again; "T" then leaves.
    g.line("x");
    g.line("T");
    const double start = g.t.clock.seconds();
    healingTemple(g.game);
    EXPECT_EQ(g.t.rowText(10), "You enter the healing temple. A huge statue of Kumbyargaha glooms over you.");
    EXPECT_EQ(g.t.rowText(11), std::string(47, '='));
    EXPECT_EQ(g.t.rowText(12), "The Healing Temple.");
    EXPECT_EQ(g.t.rowText(13), "You have  1000  gold.");
    EXPECT_EQ(g.t.rowText(14), "(R)ecieve healing");
    EXPECT_EQ(g.t.rowText(15), "(P)ray to Kumbyargaha");
    EXPECT_EQ(g.t.rowText(16), "Return to (T)own");
    EXPECT_EQ(g.t.rowText(17), "What do you want to do?x");
    // Anything else brings the menu back after a second, without clearing the screen.
    EXPECT_EQ(g.t.rowText(18), std::string(47, '='));
    EXPECT_EQ(g.t.rowText(24), "What do you want to do?T");
    EXPECT_EQ(g.t.colourAt(10, 1), COLOUR_LIGHT_GREEN);
    EXPECT_EQ(g.t.colourAt(24, 1), COLOUR_LIGHT_GREEN);
    // Only the single bad key costs time, and it costs one second.
    EXPECT_EQ(g.t.clock.seconds(), start + 1);
    EXPECT_EQ(g.t.keys.pending(), 0u);
}

TEST(HealingTemple, HealsForGoldByPersonalityAndTakesTwoUnitsAHealthPoint) {
    struct Case {
        const char* name;
        int16_t gold, personality, health, endurance;
        const char* amount;
        int16_t healed;  // 0: refused as too little
        int16_t healthAfter, goldAfter;
    };
    // Each case gives the gold offered and what it heals. For example, two gold at personality 200
    // heals 3, and 40 gold at 100 heals 50. Health stops at endurance, but the gold is still
    // taken. "2.5" is taken as 2, while zero, text, negative amounts and a negative personality
    // heal nothing.
    const Case cases[] = {
        {"personality 0, one gold", 10, 0, 10, 100, "1", 1, 11, 9},
        {"personality 200, one gold", 10, 200, 10, 100, "1", 1, 11, 9},
        {"personality 200, two gold", 10, 200, 10, 100, "2", 3, 13, 8},
        {"all the gold", 40, 100, 10, 100, "40", 50, 60, 0},
        {"a hundred and fifty points", 150, 0, 10, 200, "150", 150, 160, 0},
        {"beyond the maximum is paid and lost", 100, 0, 90, 100, "50", 50, 100, 50},
        {"rounded amount", 10, 0, 10, 100, "2.5", 2, 12, 8},
        {"nothing", 10, 200, 10, 100, "0", 0, 10, 10},
        {"no number", 10, 200, 10, 100, "lots", 0, 10, 10},
        {"negative amount buys nothing", 10, 200, 10, 100, "-20", 0, 10, 10},
        {"negative personality", 10, -800, 10, 100, "5", 0, 10, 10},
    };
    for (const Case& c : cases) {
        TownGame g;
        PlayerRecord& p = g.player();
        p.gold = c.gold;
        p.totalPersonality = c.personality;
        p.health = c.health;
        p.endurance = c.endurance;
        g.line("r");
        g.line(c.amount);
        g.line("t");
        healingTemple(g.game);
        EXPECT_EQ(p.health, c.healthAfter) << c.name;
        EXPECT_EQ(p.gold, c.goldAfter) << c.name;
        // The day starts at 800, and every healed point adds 2, so 50 points end at 900.
        EXPECT_EQ(p.timeOfDay, 800 + 2 * c.healed) << c.name;
        EXPECT_TRUE(g.sawLine("You have " + numberText(c.gold) + " gold, and " + numberText(c.health) + " hp of " +
                              numberText(c.endurance)))
            << c.name << "\n"
            << g.seen();
        EXPECT_TRUE(g.sawLine(rightTrim("How much are you willing to spend?" + std::string(c.amount)))) << c.name;
        if (c.healed > 0) {
            EXPECT_TRUE(g.sawWrapped("The healer agrees to heal around " + numberText(c.healed) +
                                     " health points and puts Bloodbranch over you."))
                << c.name << "\n"
                << g.seen();
            EXPECT_TRUE(g.sawLine("slowly your wounds heal.")) << c.name;
        } else {
            EXPECT_TRUE(g.sawLine("You won't any healing for that.")) << c.name << "\n" << g.seen();
        }
    }
}

TEST(HealingTemple, AHugeTreatmentStopsTheClockAtItsLatestTime) {
    TownGame g;
    PlayerRecord& p = g.player();
    p.gold = 20000;
    p.totalPersonality = 200;
    p.health = 50;
    p.endurance = 100;
    g.line("r");
    g.line("11000");
    g.line("t");
    // Eleven thousand points would push the time far past the day's end, so it stops at
    // LATEST_TIME. The gold still drops from 20000 to 9000.
    healingTemple(g.game);
    EXPECT_EQ(p.timeOfDay, LATEST_TIME);
    EXPECT_EQ(p.gold, 9000);
}

TEST(HealingTemple, RefusesMoreGoldThanThePlayerHasInOneOfFourWays) {
    struct Case {
        double draw;
        const char* refusal;
    };
    // The draw picks one of four refusals. The cases place the bands' edges between 0.29 and 0.31,
    // 0.59 and 0.61, and 0.89 and 0.91.
    const Case cases[] = {
        {0.0, "You don't have that much. Don't try and fool me."},
        {0.29, "You don't have that much. Don't try and fool me."},
        {0.31, "You can't afford it, stupid."},
        {0.59, "You can't afford it, stupid."},
        {0.61, "Where did you learn to count? You DON'T HAVE THAT MUCH!"},
        {0.89, "Where did you learn to count? You DON'T HAVE THAT MUCH!"},
        {0.91, "The healer closes his eyes, hums deeply, and says... \"You can't afford it!\""},
        {0.99, "The healer closes his eyes, hums deeply, and says... \"You can't afford it!\""},
    };
    for (const Case& c : cases) {
        TownGame g;
        g.player().gold = 10;
        g.t.random.push(c.draw);
        g.line("r");
        // Asking 11 with 10 gold must leave gold, health and time as they were.
        g.line("11");
        g.line("t");
        healingTemple(g.game);
        EXPECT_TRUE(g.sawLine(c.refusal)) << c.draw << "\n" << g.seen();
        EXPECT_EQ(g.player().gold, 10);
        EXPECT_EQ(g.player().health, 50);
        EXPECT_EQ(g.player().timeOfDay, 800);
    }
}

TEST(HealingTemple, PrayerIsHeardOnEvenDaysAndWeighsTheDonation) {
    struct Case {
        const char* name;
        int16_t day, level, gold, health;
        const char* offer;
        const char* answer;
        int16_t goldAfter, healthAfter;
    };
    const char* tiny = "Kumbyargaha is not happy at your tiny donation, which melts in your hand.";
    const char* enough = "Your donation is sufficent. As it melts, you feel the joy of Gum'eebar upon you.";
    const char* lightning = "You don't have that much. For lying you have been punished by lightning.";
    // On an even day, including 0, the donation is weighed against the level. At level 3, 300 is
    // enough and 299 is tiny, and the gold is taken in both cases. Offering more than is owned
    // costs nothing but takes 9 health, down to 0 from 1. Negative offers are tiny and take no
    // gold.
    const Case cases[] = {
        {"level 3 gives 300", 4, 3, 500, 60, "300", enough, 200, 60},
        {"level 3 gives 299", 4, 3, 500, 60, "299", tiny, 201, 60},
        {"level 0 gives all", 4, 0, 500, 60, "500", tiny, 0, 60},
        {"day 0 is even", 0, 1, 100, 60, "100", enough, 0, 60},
        {"more than owned", 4, 3, 500, 60, "501", lightning, 500, 51},
        {"lightning on 1 health", 4, 3, 0, 1, "1", lightning, 0, 0},
        {"negative offer", 4, 0, 100, 60, "-50", tiny, 100, 60},
        {"negative offer at a negative level", 4, -3, 100, 60, "-500", tiny, 100, 60},
    };
    for (const Case& c : cases) {
        TownGame g;
        g.game.world.currentDay = c.day;
        PlayerRecord& p = g.player();
        p.level = c.level;
        p.gold = c.gold;
        p.health = c.health;
        g.line("p");
        g.line(c.offer);
        g.line("t");
        healingTemple(g.game);
        EXPECT_TRUE(g.sawLine("you pray to Kumbyargaha, who asks for gold.")) << c.name;
        EXPECT_TRUE(g.sawLine("How much will you pay?" + std::string(c.offer))) << c.name;
        EXPECT_TRUE(g.sawLine(c.answer)) << c.name << "\n" << g.seen();
        EXPECT_EQ(p.gold, c.goldAfter) << c.name;
        EXPECT_EQ(p.health, c.healthAfter) << c.name;
    }
}

TEST(HealingTemple, PrayerGoesUnheardOnOddDays) {
    // Odd days, including negative ones, get the same refusal and take no gold.
    for (int16_t day : {int16_t{5}, int16_t{1}, int16_t{-3}}) {
        TownGame g;
        g.game.world.currentDay = day;
        g.player().gold = 100;
        g.line("p");
        g.line("t");
        healingTemple(g.game);
        EXPECT_EQ(g.t.rowText(18), "Kumbyargaha has more important things than to answer at the moment.") << day;
        EXPECT_EQ(g.player().gold, 100);
        EXPECT_EQ(g.t.keys.pending(), 0u);
    }
}
