/*
 * Drives the character clock code through a TestGame: passTime with its rest, hunt, treatment and
 * travel kinds, formatTime, sleepSentence, and the healing pool and old enhancer events. Each test
 * sets player 1's fields, queues random draws on t.random and keystrokes on t.keys, then checks
 * the record, the window rows and colours, and that the queued draws and keys were used up. A walk
 * past midnight ends the run, so such walks go through runToEnd, whose optional result holds a
 * value only when the day was ended. Times are hundredths of an hour, so 1230 is shown as 12:18.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/RunEnd.h"
#include "players/LevelUp.h"
#include "players/PlayerFiles.h"
#include "support/TestGame.h"
#include "players/CharacterClock.h"

using namespace wayfarers;
using wayfarers::testing::runToEnd;
using wayfarers::testing::TestGame;

namespace {

// True when the text appears anywhere in the window, whatever its row.
bool shows(const TestGame& t, std::string_view text) { return t.windowText().find(text) != std::string::npos; }

// Player 1's health and mana, and their maximums.
void setVitals(TestGame& t, int16_t health, int16_t endurance, int16_t mana, int16_t magic) {
    // Endurance is the cap on health and magic the cap on mana, as the rest and pool tests show.
    PlayerRecord& p = t.player(1);
    p.health = health;
    p.endurance = endurance;
    p.mana = mana;
    p.magic = magic;
}

// Player 1's five stats, strength to magic.
void setStats(TestGame& t, int16_t strength, int16_t intelligence, int16_t agility, int16_t endurance, int16_t magic) {
    PlayerRecord& p = t.player(1);
    p.strength = strength;
    p.intelligence = intelligence;
    p.agility = agility;
    p.endurance = endurance;
    p.magic = magic;
}

// Walks player 1 for `amount` units from `start` with `running`, every draw 0 and the keys a
// night's end needs (the guards' key wait, then the save's); the run's exit status when the walk
// ended the day.
std::optional<int> walkFrom(TestGame& t, int16_t start, int16_t running, int32_t amount) {
    PlayerRecord& p = t.player(1);
    p.timeOfDay = start;
    p.totalRunning = running;
    // Draws of 0 keep every hourly event check from firing, so only the clock and the midnight
    // rule act on the walk.
    t.random.setDefault(0.0);
    t.keys.type("xy");
    // runToEnd yields a value only when the walk ended the day; a walk that stays within the day
    // gives nullopt.
    return runToEnd(*t, [&] { passTime(*t, amount, TIME_TRAVEL); });
}

// Player 1 at 12:30 comes across the healing pool and presses a key after it.
void drinkFromPool(TestGame& t, int16_t health, int16_t endurance, int16_t mana, int16_t magic) {
    setVitals(t, health, endurance, mana, magic);
    // 1230 appears as 12:18 in the pool's time line.
    t.player(1).timeOfDay = 1230;
    t.keys.type("x");
    healingPool(*t);
}

}  // namespace

// Minutes are the hundredths times 60 over 100, floored: 1990 gives 90*60/100 = 54, so 19:54, and
// 1999 gives 59.4, so 19:59.
TEST(FormatTime, TurnsHundredthsOfAnHourIntoMinutesRoundingDown) {
    struct Case {
        int16_t t;
        const char* text;
    };
    const Case cases[] = {{1999, "19:59"}, {1990, "19:54"}, {1, "0:00"}, {2, "0:01"}, {1425, "14:15"}, {99, "0:59"}};
    for (const Case& c : cases) EXPECT_EQ(formatTime(c.t), c.text) << c.t;
}

// Health returns as endurance times amount over 600 and mana as magic times amount over 200, each
// floored and capped at its maximum. For example, 50 units with endurance 100 give 8, so health
// goes from 10 to 18, and with magic 100 they give 25, so mana goes from 10 to 35.
TEST(PassTime, RestGivesBackHealthAndManaByWholeFloors) {
    struct Case {
        int32_t amount;
        int16_t endurance, magic, health, mana;
        int16_t health2, mana2, time2;
    };
    const Case cases[] = {
        // 300 units: a sixth of the maximum health per hour, half of the maximum mana per hour.
        {300, 1000, 1000, 0, 0, 500, 1000, 1300},
        {300, 100, 1000, 0, 0, 50, 1000, 1300},
        {300, 101, 1000, 0, 0, 50, 1000, 1300},    // floor of 50.5
        {300, 1000, 100, 0, -100, 500, 50, 1300},  // 150 mana before the cap
        {50, 100, 100, 10, 10, 18, 35, 1050},      // 8.33 and 25 floored
        {1, 599, 199, 10, 10, 10, 10, 1001},       // nothing whole yet
        {0, 100, 100, 40, 40, 40, 40, 1000},
        {-100, 600, 200, 300, 150, 200, 50, 900},  // time and healing both run back
    };
    for (const Case& c : cases) {
        TestGame t;
        PlayerRecord& p = t.player(1);
        p.timeOfDay = 1000;
        setVitals(t, c.health, c.endurance, c.mana, c.magic);
        // For rest the clock moves by the amount itself, so 1000 plus 300 gives 1300.
        passTime(*t, c.amount, TIME_REST);
        EXPECT_EQ(p.health, c.health2) << c.amount << " " << c.endurance;
        EXPECT_EQ(p.mana, c.mana2) << c.amount << " " << c.magic;
        EXPECT_EQ(p.timeOfDay, c.time2) << c.amount;
    }
}

// With endurance 100, 300 units give 50 health, which would take 90 to 140, but the cap holds it
// at 100. Mana gains 150 and stops at magic 100.
TEST(PassTime, RestIsCappedAtTheMaximums) {
    TestGame t;
    const PlayerRecord& p = t.player(1);
    setVitals(t, 90, 100, 0, 100);
    passTime(*t, 300, TIME_REST);
    EXPECT_EQ(p.health, 100);
    EXPECT_EQ(p.mana, 100);
}

// Location staying 0 shows there is no guards' move, and health and mana staying at 20 show that
// none of the rest healing applies.
TEST(PassTime, HuntAndTreatmentOnlyMoveTheClock) {
    for (int16_t kind : {TIME_HUNT, TIME_TREATMENT}) {
        TestGame t;
        PlayerRecord& p = t.player(1);
        setVitals(t, 20, 100, 20, 100);
        p.timeOfDay = 2350;
        passTime(*t, 100, kind);  // past midnight, but only a walk is punished
        EXPECT_EQ(p.timeOfDay, 2450) << kind;
        EXPECT_EQ(p.health, 20);
        EXPECT_EQ(p.mana, 20);
        EXPECT_EQ(p.location, 0);
    }
}

// Every case overshoots LATEST_TIME: some by their amount, some because they start at or near it,
// and the travel case by walking 100000 units at running 100. The clock stops at LATEST_TIME, and
// a walk then stands past midnight, so the guards take 2400 off the capped time.
TEST(PassTime, NoKindOfTimeTakesTheClockPastItsLatestTime) {
    struct Case {
        int16_t kind;
        int16_t start;
        int32_t amount;
    };
    const Case cases[] = {{TIME_REST, 2000, 40000},     {TIME_HUNT, 30000, 12000},    {TIME_TREATMENT, 800, 32767},
                          {TIME_HUNT, LATEST_TIME, 12}, {TIME_TREATMENT, 32000, 767}, {TIME_TRAVEL, 900, 100000}};
    for (const Case& c : cases) {
        TestGame t;
        PlayerRecord& p = t.player(1);
        p.endurance = 100;
        p.magic = 100;
        p.totalRunning = 100;
        p.timeOfDay = c.start;
        t.random.setDefault(0.0);
        t.keys.type("xy");  // the guards' key wait after a walk, then the save's
        // runToEnd absorbs the run's end that the travel case triggers; the other kinds return
        // normally.
        runToEnd(*t, [&] { passTime(*t, c.amount, c.kind); });
        if (c.kind == TIME_TRAVEL) {
            EXPECT_EQ(p.timeOfDay, LATEST_TIME - 2400) << "a walk is followed by the guards";
        } else {
            EXPECT_EQ(p.timeOfDay, LATEST_TIME) << c.kind << " from " << c.start << " + " << c.amount;
        }
    }
}

// Kind 7 is none of the four kinds, so the clock stays at 700. Health 80 still drops to endurance
// 50 as the character is settled.
TEST(PassTime, AnUnknownKindChangesNothingButStillSettles) {
    TestGame t;
    PlayerRecord& p = t.player(1);
    p.timeOfDay = 700;
    p.endurance = 50;
    p.health = 80;
    passTime(*t, 300, 7);
    EXPECT_EQ(p.timeOfDay, 700);
    EXPECT_EQ(p.health, 50);
}

// A walk moves the clock by amount times 100 over running, floored. It draws once for each whole
// 100 of the amount, not of the time passed: 250 units at running 300 add 83 and take 2 draws,
// while 99 units take none.
TEST(PassTime, WalkingTimeShrinksWithRunningAndEachWholeHourDrawsOnce) {
    struct Case {
        int32_t amount;
        int16_t running;
        int16_t time2;
        int draws;
    };
    const Case cases[] = {
        {100, 100, 1100, 1},
        {100, 200, 1050, 1},
        {99, 200, 1049, 0},
        {99, 50, 1198, 0},
        {350, 100, 1350, 3},
        {250, 300, 1083, 2},
        {0, 100, 1000, 0},
        {-150, 100, 850, 0},
        // Without any running the character walks at the slowest pace instead of dividing by zero.
        {5, 0, 1500, 0},
        {5, -20, 1500, 0},
    };
    for (const Case& c : cases) {
        TestGame t;
        PlayerRecord& p = t.player(1);
        p.timeOfDay = 1000;
        p.totalRunning = c.running;
        // Each pushed 0.5 must be consumed, which pins how many hourly checks the walk makes.
        for (int i = 0; i < c.draws; ++i) t.random.push(0.5);
        passTime(*t, c.amount, TIME_TRAVEL);
        EXPECT_EQ(p.timeOfDay, c.time2) << c.amount << " " << c.running;
        EXPECT_EQ(t.random.pending(), 0u) << c.amount << " " << c.running;
    }
}

// 300 units at running 100 make three hourly checks. The pool adds 50 health within endurance 200
// and 50 mana within magic 50, and the enhancer, given stat 1, leaves both alone, so health goes
// from 100 to 150 and mana from 0 to 50.
TEST(PassTime, WanderingEventsComeOnDrawsAboveNinety) {
    TestGame t;
    PlayerRecord& p = t.player(1);
    p.timeOfDay = 600;
    p.totalRunning = 100;
    p.endurance = 200;
    p.health = 100;
    p.magic = 50;
    p.mana = 0;
    // Hour 1: 90 is no event. Hour 2: 91 and a 1 give the pool. Hour 3: 99 and a 0 give the enhancer.
    t.random.push({0.90, 0.91, 0.5, 0.99, 0.3});
    t.keys.type("x");      // the pool's key
    t.keys.typeLine("1");  // the enhancer's stat
    t.keys.type("x");      // the enhancer's key
    passTime(*t, 300, TIME_TRAVEL);
    EXPECT_EQ(t.random.pending(), 0u);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(p.health, 150);
    EXPECT_EQ(p.mana, 50);
    EXPECT_TRUE(shows(t, "an old enhancer")) << t.dump();
    EXPECT_EQ(p.timeOfDay, 900);
}

// At running 200 the clock moves half the amount. From 2350, 100 units reach exactly 2400 and are
// spared, while 102 units reach 2401, which the guards turn into 1 on the next day at location 3.
TEST(PassTime, WalkingPastMidnightIsPunishedOnlyAbove2400) {
    struct Case {
        int16_t start;
        int32_t amount;
        bool punished;
        int16_t time2;
    };
    const Case cases[] = {
        {2350, 100, false, 2400}, {2350, 102, true, 1}, {2400, 200, true, 100}, {2300, 300, true, 50}};
    for (const Case& c : cases) {
        TestGame t;
        PlayerRecord& p = t.player(1);
        p.playerDay = 7;
        p.location = 5;
        const std::optional<int> ended = walkFrom(t, c.start, 200, c.amount);
        EXPECT_EQ(ended.has_value(), c.punished) << c.start << " + " << c.amount;
        // A punished run ends with exit status 0; value_or lets unpunished runs pass the same
        // check.
        EXPECT_EQ(ended.value_or(0), 0);
        EXPECT_EQ(p.timeOfDay, c.time2) << c.start << " + " << c.amount;
        EXPECT_EQ(p.playerDay, c.punished ? 8 : 7);
        EXPECT_EQ(p.location, c.punished ? 3 : 5);
    }
}

// 2390 plus 100 at running 100 reaches 2490, so the guards' three lines appear from row 10, in
// red.
TEST(PassTime, MidnightPunishmentTellsOfTheGuardsInRed) {
    TestGame t;
    EXPECT_EQ(walkFrom(t, 2390, 100, 100), 0);
    EXPECT_EQ(t.rowText(10), "You have stayed up past midnight. As your weapons, armour and equipment");
    // The save's key prompt blanks the start of the line above it once a key is pressed.
    EXPECT_EQ(t.rowText(11).substr(14), "s the guards of Kouranga spring from somewhere that you are sure");
    // The key prompt below it blanks the start of the last line once a key is pressed.
    EXPECT_EQ(t.rowText(12).substr(14), "t fit in. They grab you and throw you into their bag.");
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_RED);
    EXPECT_EQ(t.keys.pending(), 0u);
}

// At running 0 the slowest pace makes 1000 units worth 100000. The clock stops at LATEST_TIME, and
// the guards still take MIDNIGHT off it and move the character.
TEST(PassTime, AWalkTooLongForTheClockStillEndsTheDay) {
    TestGame t;
    const PlayerRecord& p = t.player(1);
    EXPECT_EQ(walkFrom(t, 900, 0, 1000), 0);
    EXPECT_EQ(p.timeOfDay, LATEST_TIME - MIDNIGHT);
    EXPECT_EQ(p.location, FOREST);
}

// Rules are tried in order. Health at or below a third of endurance gives the pain pair (30 of 90
// does, 31 does not). Full health gives a restful pair, worded for Johap in clan 4. In clan 4 a
// first draw may choose a thanking pair. Otherwise a time before 1600 counts as early and one
// after 2000 as late. A last draw picks within the pair, and each case pushes exactly the draws
// its path uses.
TEST(SleepMessage, FirstRuleThatAppliesPicksThePairAndACoinPicksTheSentence) {
    struct Case {
        int16_t health, endurance, clan, time;
        std::vector<double> draws;
        const char* sentence;
    };
    const Case cases[] = {
        {30, 90, 1, 1800, {0.7}, "You lie down and try to ignore the terrible pain in your body."},
        {30, 90, 4, 1800, {0.2}, "Sleep is painful but you manage to release your grip on conciousness."},
        {90, 90, 1, 1800, {0.7}, "You fall quickly and easily into a restful sleep."},
        {90, 90, 2, 1800, {0.1}, "You fall asleep in minutes, feeling peaceful and content."},
        {90, 90, 4, 1800, {0.6}, "You fall easily into a restful sleep, and you feel Johap smiling on you."},
        {90, 90, 4, 1800, {0.4}, "You thank Johap for your good condition and fall happily to sleep."},
        {50, 90, 4, 1800, {0.5, 0.5}, "You go to sleep, thanking Johap for another day."},
        {50, 90, 4, 1800, {0.5, 0.0}, "You rest, silently sending a thanks to Johap for another glorious day."},
        {50, 90, 4, 1500, {0.0, 0.9}, "It is very early, but you fall asleep easily."},
        {50, 90, 1, 1599, {0.0}, "Sleep consumes you, pulling you from the day."},
        {50, 90, 1, 2001, {0.9}, "You fall asleep, tired after a long day."},
        {50, 90, 3, 2300, {0.3}, "You fall asleep, thinking of all the day's events."},
        {50, 90, 1, 1600, {0.9}, "You lie down and fall asleep."},
        {50, 90, 4, 2000, {0.2, 0.1}, "You fall asleep."},
        {31, 90, 1, 1800, {0.0}, "You fall asleep."},  // 31 is more than a third of 90
    };
    for (const Case& c : cases) {
        TestGame t;
        PlayerRecord& p = t.player(1);
        p.health = c.health;
        p.endurance = c.endurance;
        p.clan = c.clan;
        p.timeOfDay = c.time;
        for (double d : c.draws) t.random.push(d);
        // Light blue must still hold after the call, showing sleepSentence leaves the colour as it
        // found it.
        setColour(*t, COLOUR_LIGHT_BLUE);
        printLine(*t, sleepSentence(*t));
        EXPECT_EQ(t.rowText(10), c.sentence);
        EXPECT_EQ(t.colourAt(10, 1), COLOUR_LIGHT_BLUE);
        EXPECT_EQ(t.random.pending(), 0u) << c.sentence;
    }
}

// Fifty is added to each and capped: 80 of 100 reaches 100, and with magic 0 mana stays at 0.
TEST(HealingPool, HealsFiftyWithinTheMaximums) {
    struct Case {
        int16_t health, endurance, mana, magic;
        int16_t health2, mana2;
    };
    const Case cases[] = {{10, 100, 5, 100, 60, 55}, {80, 100, 70, 100, 100, 100}, {1, 20, 0, 0, 20, 0}};
    for (const Case& c : cases) {
        TestGame t;
        const PlayerRecord& p = t.player(1);
        drinkFromPool(t, c.health, c.endurance, c.mana, c.magic);
        EXPECT_EQ(p.health, c.health2);
        EXPECT_EQ(p.mana, c.mana2);
        EXPECT_EQ(t.keys.pending(), 0u);
    }
}

TEST(HealingPool, ShowsThePoolAndTheNewBars) {
    TestGame t;
    drinkFromPool(t, 10, 100, 5, 100);
    // Row 10 shows the time before the pool's text, and row 11 shows the bars as they were before
    // drinking.
    EXPECT_EQ(t.rowText(10), " TIME: 12:18");
    EXPECT_EQ(t.rowText(11).substr(0, 12), "Health:  10 ");
    EXPECT_EQ(t.rowText(12), "You come accross a puddle of green liquid - a healing pool. You drink");
    EXPECT_EQ(t.rowText(13), "and gain some health and mana");
    EXPECT_EQ(t.colourAt(12, 1), COLOUR_GREEN);
    EXPECT_EQ(t.rowText(14).substr(0, 12), "Health:  60 ");
    EXPECT_EQ(t.clock.seconds(), 1000.5);
}

// The expected record calls raiseStat with 10 once or twice on a copy, so the test follows
// whatever raiseStat does. Choices 2 and 3 are wise and get two raises. Any other answer outside 1
// to 5, text and an empty line included, falls to magic once, and "2.6" is taken as agility.
TEST(OldEnhancer, RaisesTheChosenStatTwiceForTheWiseChoices) {
    struct Case {
        const char* answer;
        int16_t stat;
        int raises;
        const char* reply;
    };
    const char* wise = "\"A wise choice, yes..  very wise.. deserves more...\"";
    const char* unwise = "\"You are wise not, I see... only a little for you...\"";
    const Case cases[] = {
        {"1", STAT_STRENGTH, 1, unwise},  {"2", STAT_INTELLIGENCE, 2, wise}, {"3", STAT_AGILITY, 2, wise},
        {"4", STAT_ENDURANCE, 1, unwise}, {"5", STAT_MAGIC, 1, unwise},      {"0", STAT_MAGIC, 1, unwise},
        {"6", STAT_MAGIC, 1, unwise},     {"-2", STAT_MAGIC, 1, unwise},     {"strength", STAT_MAGIC, 1, unwise},
        {"", STAT_MAGIC, 1, unwise},      {"2.6", STAT_AGILITY, 2, wise}};
    for (const Case& c : cases) {
        TestGame t;
        TestGame expected;
        for (TestGame* g : {&t, &expected}) {
            setStats(*g, 11, 12, 13, 14, 15);
            g->player(1).health = 14;
            g->player(1).mana = 15;
        }
        for (int i = 0; i < c.raises; ++i) raiseStat(*expected, 1, 10, c.stat);
        t.keys.typeLine(c.answer);
        t.keys.type("x");
        oldEnhancer(*t);
        const PlayerRecord& p = t.player(1);
        const PlayerRecord& e = expected.player(1);
        EXPECT_EQ(p.strength, e.strength) << c.answer;
        EXPECT_EQ(p.intelligence, e.intelligence) << c.answer;
        EXPECT_EQ(p.agility, e.agility) << c.answer;
        EXPECT_EQ(p.endurance, e.endurance) << c.answer;
        EXPECT_EQ(p.magic, e.magic) << c.answer;
        // Health and mana stay at 14 and 15 even when endurance or magic rises.
        EXPECT_EQ(p.health, 14) << c.answer;
        EXPECT_EQ(p.mana, 15) << c.answer;
        EXPECT_NE(t.rowText(20).find(c.reply), std::string::npos) << c.answer << "\n" << t.dump();
        EXPECT_EQ(t.keys.pending(), 0u);
    }
}

// A negative stat keeps its sign inside the bracket, and the speech turns from green to brown by
// column 55.
TEST(OldEnhancer, OffersTheFiveStatsWithTheirValues) {
    TestGame t;
    setStats(t, 11, 12, 13, 14, -15);
    t.keys.typeLine("4");
    t.keys.type("x");
    oldEnhancer(*t);
    EXPECT_EQ(t.rowText(10), "While travelling, you come accross an old enhancer.");
    EXPECT_EQ(t.rowText(11), "He looks old, ragged and feeble, but there is strength radiating from him.");
    EXPECT_EQ(t.rowText(12), "\"Think of a property, a strength you want stronger!\" He tells you.");
    EXPECT_EQ(t.colourAt(12, 1), COLOUR_GREEN);
    EXPECT_EQ(t.colourAt(12, 55), COLOUR_BROWN);
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_BROWN);
    EXPECT_EQ(t.rowText(13), "Choose a stat:");
    EXPECT_EQ(t.rowText(14), "(1) - Strength     ( 11 )");
    EXPECT_EQ(t.rowText(15), "(2) - Intelligence ( 12 )");
    EXPECT_EQ(t.rowText(16), "(3) - Agility      ( 13 )");
    EXPECT_EQ(t.rowText(17), "(4) - Endurance    ( 14 )");
    EXPECT_EQ(t.rowText(18), "(5) - Magic        (-15 )");
    EXPECT_EQ(t.rowText(19), "? 4");
    EXPECT_EQ(t.rowText(20), "\"You are wise not, I see... only a little for you...\"The man mutters as he walks");
    EXPECT_EQ(t.rowText(21), " off into the distance.");
    EXPECT_EQ(t.colourAt(20, 1), COLOUR_GREEN);
    EXPECT_EQ(t.colourAt(20, 55), COLOUR_BROWN);
    // The first 14 columns of row 22 go unchecked, since the closing key wait writes over them.
    EXPECT_EQ(t.rowText(22).substr(14), "low but he is walking fast, very fast... In a moment he is gone.");
    EXPECT_EQ(t.clock.seconds(), 1000.25);
}

// From 2400, 50 units at running 100 reach 2450, so the guards leave the character in FOREST at 50
// on day 5. With slot 1 marked in play, the file under playerFileName(1) holds that state, and
// loading it into slot 2 reads it back.
TEST(PassTime, ThePunishedCharacterIsSavedAtLocationThreeOnTheNextDay) {
    TestGame t;
    PlayerRecord& p = t.player(1);
    p.name = "Aria";
    p.real = 1;
    p.playerDay = 4;
    p.location = 9;
    t.game.world.inPlay[1] = true;
    EXPECT_EQ(walkFrom(t, 2400, 100, 50), 0);
    t.player(2) = PlayerRecord{};
    loadPlayer(*t, 2, playerFileName(1));
    EXPECT_EQ(t.player(2).name.trimmed(), "Aria");
    EXPECT_EQ(t.player(2).location, FOREST);
    EXPECT_EQ(t.player(2).timeOfDay, 50);
    EXPECT_EQ(t.player(2).playerDay, 5);
}
