/*
 * Drives locationLoop and meetCharacter through the Glade fixture, a TestGame whose
 * WatchingKeyboard keeps the window at each wait. Text that was later overwritten can therefore
 * still be searched. Each test scripts keys and typed lines and runs the screen until it leaves
 * the location or the script runs out. It then checks the player record, screen rows and what was
 * shown along the way. countOccurrences is checked on its own at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/RunEnd.h"
#include "support/TestGame.h"
#include "support/WatchingKeyboard.h"
#include "wilderness/LocationLoop.h"

using namespace wayfarers;
using wayfarers::testing::runToEnd;
using wayfarers::testing::TestGame;
using wayfarers::testing::WatchingKeyboard;

namespace {

constexpr int16_t HERE = 5;

// A player at location 5, a glade with every menu switch on and no actions yet.
struct Glade {
    TestGame t;
    WatchingKeyboard watcher{t};
    Game& game = t.game;
    LocationRecord& place = game.locations[HERE];
    PlayerRecord& p = game.player(1);

    // All menu switches at 1 and townDistance 150 show every menu entry. The description's
    // trailing spaces check that the screen trims them. Random draws are 0.0 unless a test pushes
    // others.
    Glade() {
        t.useKeyboard(watcher);
        place.description = "A quiet glade.   ";
        place.townDistance = 150;
        place.canSleep = 1;
        place.canFight = 1;
        place.canFightPlayers = 1;
        p.name = "Aria";
        p.location = HERE;
        p.timeOfDay = 900;
        p.totalRunning = 100;
        p.endurance = 100;
        p.health = 50;
        p.magic = 100;
        p.mana = 50;
        p.level = 3;
        p.gold = 100;
        t.random.setDefault(0.0);
    }

    // Opens action n from 0 for 2400 and returns it, so a test can change its label, maxLevel or
    // window. For a path, text is the time it costs and value is the destination; for a notice,
    // value is the fee.
    LocationAction& action(std::size_t n, int16_t type, const char* key, const char* text, int16_t value = 0) {
        LocationAction& a = place.actions[n];
        a.actionType = type;
        a.key = key;
        a.text = text;
        a.value = value;
        a.openFrom = 0;
        a.openFor = 2400;
        return a;
    }

    // Runs the screen; true when it was still waiting for the player when the keys ran out.
    bool run() {
        // locationLoop returns once the player has left. ScriptExhausted means it asked for input
        // after the script was used up.
        try {
            locationLoop(game);
            return false;
        } catch (const ScriptExhausted&) {
            return true;
        }
    }

    std::vector<std::string> views() const {
        std::vector<std::string> all = watcher.windows;
        all.push_back(t.windowText());
        return all;
    }
    // Whether the text was on the screen at some wait, or is now.
    bool shows(std::string_view text) const {
        for (const std::string& view : views()) {
            if (view.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The first wait at which the text was on the screen.
    std::size_t firstView(std::string_view text) const {
        const std::vector<std::string> all = views();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].find(text) != std::string::npos) return i;
        }
        return all.size();
    }
    // The most times the text was on the screen at once.
    std::size_t times(std::string_view text) const {
        std::size_t most = 0;
        for (const std::string& view : views()) {
            std::size_t n = 0;
            for (std::size_t at = view.find(text); at != std::string::npos; at = view.find(text, at + 1)) ++n;
            most = std::max(most, n);
        }
        return most;
    }
    std::string dump() const {
        std::string all;
        for (const std::string& view : views()) all += view + "----\n";
        return all;
    }
};

}  // namespace

// Rows 10 to 22 are the time, health, mana, the trimmed description, a blank row and then the
// menu. Action 2's label of spaces is not listed, while keyless action 3 still is. The first rows
// and the description are dark grey, menu rows white.
TEST(LocationLoop, ShowsTheLocationAndTheMenuOfItsSwitches) {
    Glade g;
    g.action(1, ACTION_NOTICE, "r", "A sign.").label = "Read the (R)ough sign   ";
    g.action(2, ACTION_NOTICE, "s", "Hidden.").label = "   ";
    g.action(3, ACTION_PATH, "", "10", 6).label = "A path nobody can take";
    EXPECT_TRUE(g.run());
    const char* rows[] = {" TIME: 9:00",
                          nullptr,
                          nullptr,
                          "A quiet glade.",
                          "",
                          "Go to the (T)own",
                          "(F)ight something",
                          "Fight a (P)layer.",
                          "Read the (R)ough sign",
                          "A path nobody can take",
                          "Show (STATS)",
                          "(G)o to sleep (for a while or exit and save)",
                          "What do you want to do?"};
    for (int i = 0; i < 13; ++i) {
        if (rows[i] != nullptr) {
            EXPECT_EQ(g.t.rowText(10 + i), rows[i]) << g.dump();
        }
    }
    EXPECT_EQ(g.t.rowText(11).substr(0, 12), "Health:  50 ");
    EXPECT_EQ(g.t.rowText(12).substr(0, 12), "Mana:    50 ");
    EXPECT_EQ(g.t.colourAt(10, 2), COLOUR_DARK_GREY);
    EXPECT_EQ(g.t.colourAt(11, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(g.t.colourAt(13, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(g.t.colourAt(15, 1), COLOUR_WHITE);
    EXPECT_EQ(g.t.colourAt(22, 1), COLOUR_WHITE);
}

// An entry shows only when its switch is exactly 1, so 2, 3 and -1 hide it. The town entry needs
// townDistance of at least 1. Show (STATS) is always listed, and the prompt follows the last
// entry.
TEST(LocationLoop, SwitchesOtherThanOneAndTownDistancesBelowOneHideTheirEntries) {
    struct Case {
        int32_t townDistance, canSleep, canFight, canFightPlayers;
        std::vector<std::string> menu;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {"Show (STATS)"}},
        {-5, 2, -1, 3, {"Show (STATS)"}},
        {1, 0, 1, 0, {"Go to the (T)own", "(F)ight something", "Show (STATS)"}},
        {0, 1, 0, 1, {"Fight a (P)layer.", "Show (STATS)", "(G)o to sleep (for a while or exit and save)"}},
    };
    for (const Case& c : cases) {
        Glade g;
        g.place.townDistance = c.townDistance;
        g.place.canSleep = c.canSleep;
        g.place.canFight = c.canFight;
        g.place.canFightPlayers = c.canFightPlayers;
        EXPECT_TRUE(g.run());
        for (std::size_t i = 0; i < c.menu.size(); ++i) EXPECT_EQ(g.t.rowText(15 + static_cast<int>(i)), c.menu[i]);
        EXPECT_EQ(g.t.rowText(15 + static_cast<int>(c.menu.size())), "What do you want to do?") << g.dump();
    }
}

// With town and sleep off, t, T and g change nothing. Neither "stat" nor "stats" with a trailing
// space is the stats word.
TEST(LocationLoop, MenuWordsOfSwitchesThatAreOffDoNothing) {
    Glade g;
    g.place.townDistance = 0;
    g.place.canSleep = 0;
    for (const char* word : {"t", "g", "T", "stat", "stats "}) g.t.keys.typeLine(word);
    EXPECT_TRUE(g.run());
    EXPECT_EQ(g.p.location, HERE);
    EXPECT_EQ(g.p.timeOfDay, 900);
    EXPECT_FALSE(g.shows("Do you want to rest until tomorrow?"));
}

// Case and leading spaces are ignored for the town word. The walk adds townDistance (900 + 150 =
// 1050) and ends the pass before any action, so actions keyed t and T never show.
TEST(LocationLoop, TheTownWordWalksToTownInAnyCaseAndSkipsTheActions) {
    for (const char* word : {"t", "T", "  t"}) {
        Glade g;
        g.action(1, ACTION_NOTICE, "t", "Never read.");
        g.action(2, ACTION_NOTICE, "T", "Never read either.");
        g.t.keys.typeLine(word);
        EXPECT_FALSE(g.run()) << word;
        EXPECT_EQ(g.p.location, TOWN);
        EXPECT_EQ(g.p.timeOfDay, 1050);
        EXPECT_FALSE(g.shows("Never read"));
    }
}

// Action keys are neither trimmed nor case-folded. Only x takes the path and adds its text 50 to
// 900.
TEST(LocationLoop, ActionKeysMatchOnlyExactlyAsTyped) {
    Glade g;
    g.action(1, ACTION_PATH, "x", "50", 6);
    for (const char* line : {"X", "x ", "xx", "x"}) g.t.keys.typeLine(line);
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.p.location, 6);
    EXPECT_EQ(g.p.timeOfDay, 950);
    EXPECT_EQ(g.t.keys.pending(), 0u);
}

// An empty line never matches an empty key. The unlabelled h path still runs: 900 + 70 = 970.
TEST(LocationLoop, AnActionWithoutAKeyNeverRunsAndOneWithoutALabelStillDoes) {
    Glade g;
    g.action(1, ACTION_PATH, "", "50", 7).label = "Everyone sees this";
    g.action(2, ACTION_PATH, "h", "70", 8).label = "";
    g.t.keys.typeLine("");
    g.t.keys.typeLine("h");
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.p.location, 8);
    EXPECT_EQ(g.p.timeOfDay, 970);
}

TEST(LocationLoop, APathMovesAndTheRemainingActionsOfThePlaceAreStillTried) {
    Glade g;
    g.action(1, ACTION_PATH, "m", "100", 7);
    g.action(2, ACTION_NOTICE, "m", "You hear a bell behind you.");
    g.action(3, ACTION_PATH, "m", "20.5", 9);
    g.t.keys.typeLine("m");
    g.t.keys.type("k");
    EXPECT_FALSE(g.run());
    EXPECT_TRUE(g.shows("You hear a bell behind you."));
    EXPECT_EQ(g.p.location, 9);
    EXPECT_EQ(g.p.timeOfDay, 1020);  // 100, then 20.5 rounded to 20
}

// Destinations 0, 14, -2 and 300 are refused before any time passes. The notice names this
// location's file and the number in numberAsText form.
TEST(LocationLoop, APathToALocationThatDoesNotExistIsNamedAndNotWalked) {
    for (int16_t bad : {int16_t{0}, int16_t{14}, int16_t{-2}, int16_t{300}}) {
        Glade g;
        g.action(2, ACTION_PATH, "w", "100", bad);
        g.t.keys.typeLine("w");
        g.t.keys.type("k");
        EXPECT_TRUE(g.run());
        EXPECT_EQ(g.p.location, HERE);
        EXPECT_EQ(g.p.timeOfDay, 900);
        EXPECT_EQ(g.t.keys.pending(), 0u);
        g.t.keys.typeLine("w");
        g.t.keys.press('k');
        EXPECT_TRUE(g.run());  // the notice, then the next pass waits for a line
        const std::string expected =
            "The path leads nowhere: core\\loc\\loc5.txt names location" + numberAsText(bad) + ".";
        EXPECT_TRUE(g.shows(expected)) << g.dump();
    }
}

// The sleep word g is handled before actions keyed g and does not end the pass: after "You rest."
// the g notice still runs.
TEST(LocationLoop, TheMenuWordComesBeforeAnActionWithTheSameKey) {
    Glade g;
    g.action(1, ACTION_NOTICE, "g", "The bell tolls.");
    g.t.keys.typeLine("g");
    g.t.keys.typeLine("no");
    g.t.keys.typeLine("0");
    g.t.keys.type("k");  // after "You rest."
    g.t.keys.type("k");  // after the notice
    EXPECT_TRUE(g.run());
    EXPECT_EQ(g.t.keys.pending(), 0u);
    EXPECT_LT(g.firstView("You rest."), g.firstView("The bell tolls.")) << g.dump();
}

// maxLevel 0 sets no limit. Otherwise a level above it is refused, so -1 refuses level 0 and 10
// allows -1. The refusal names the limit, passes time on the test clock, and the next action with
// that key still runs.
TEST(LocationLoop, TheLevelLimitRefusesHigherLevelsAndGoesOnWithTheNextAction) {
    struct Case {
        int16_t maxLevel, level;
        bool allowed;
    };
    const Case cases[] = {{3, 4, false}, {3, 3, true}, {0, 99, true}, {10, -1, true}, {-1, 0, false}};
    for (const Case& c : cases) {
        Glade g;
        g.p.level = c.level;
        g.action(1, ACTION_PATH, "q", "10", 6).maxLevel = c.maxLevel;
        g.action(2, ACTION_NOTICE, "q", "The next action.");
        g.t.keys.typeLine("q");
        g.t.keys.type("k");
        const double before = g.t.clock.seconds();
        g.run();
        EXPECT_EQ(g.p.location, c.allowed ? 6 : HERE) << c.maxLevel << " " << c.level;
        EXPECT_TRUE(g.shows("The next action."));
        const std::string refusal =
            "Your level is too high. You must be level " + numberText(c.maxLevel) + " or under.";
        EXPECT_EQ(g.shows(refusal), !c.allowed) << g.dump();
        if (!c.allowed) {
            EXPECT_GE(g.t.clock.seconds(), before + 0.7 - 1e-9 - 0.5);
        }
    }
}

// openFrom 900 and openFor 800 give the window 900 to 1700, both included. 899 and 1701 get the
// message, which shows the window as 9:00 and 17:00.
TEST(LocationLoop, ActionsAreUsableOnlyInsideTheirWindowBothEndsIncluded) {
    struct Case {
        int16_t time;
        bool allowed;
    };
    const Case cases[] = {{899, false}, {900, true}, {1300, true}, {1700, true}, {1701, false}};
    for (const Case& c : cases) {
        Glade g;
        g.p.timeOfDay = c.time;
        LocationAction& a = g.action(1, ACTION_PATH, "w", "0", 6);
        a.openFrom = 900;
        a.openFor = 800;
        g.t.keys.typeLine("w");
        if (!c.allowed) g.t.keys.type("k");
        g.run();
        EXPECT_EQ(g.p.location, c.allowed ? 6 : HERE) << c.time;
        EXPECT_EQ(g.shows("You cannot do that at this time. It must be after 9:00 and before 17:00"), !c.allowed)
            << g.dump();
    }
}

// A nonzero fee asks first: yes, y and sure pay, while no or an empty answer leaves silently. Gold
// must exceed the fee, so 100 gold is refused a fee of 100, and 101 pays and keeps 1. A fee of 0
// asks nothing. A fee of -20 adds 20, so 50 becomes 70.
TEST(LocationLoop, ANoticeWithAFeeIsShownOnlyWhenPaidAndTheGoldExceedsTheFee) {
    struct Case {
        int16_t gold, fee;
        const char* answer;  // nullptr: no question is asked
        bool shown, refused;
        int16_t gold2;
    };
    const Case cases[] = {{100, 100, "yes", false, true, 100}, {101, 100, "y", true, false, 1},
                          {500, 100, "no", false, false, 500}, {500, 100, "", false, false, 500},
                          {0, 0, nullptr, true, false, 0},     {50, -20, "sure", true, false, 70}};
    for (const Case& c : cases) {
        Glade g;
        g.p.gold = c.gold;
        g.action(1, ACTION_NOTICE, "n", "The oracle speaks.   ", c.fee);
        g.t.keys.typeLine("n");
        if (c.answer != nullptr) g.t.keys.typeLine(c.answer);
        if (c.shown || c.refused) g.t.keys.type("k");
        EXPECT_TRUE(g.run());
        EXPECT_EQ(g.t.keys.pending(), 0u);
        EXPECT_EQ(g.p.gold, c.gold2) << c.gold << " " << c.fee;
        EXPECT_EQ(g.shows("The oracle speaks."), c.shown) << g.dump();
        EXPECT_EQ(g.shows("You cannot afford it."), c.refused);
        EXPECT_EQ(g.shows("This will cost " + numberText(c.fee) + " gold.\nWill you pay?"), c.answer != nullptr)
            << g.dump();
    }
}

// The first g declines sleeping until tomorrow and rests 0 hours. The second answers Yes, which
// saves player 1 and ends the run with result 0.
TEST(LocationLoop, SleepingUntilTomorrowEndsTheRunWithASleepSentence) {
    Glade g;
    g.p.health = g.p.endurance;
    g.p.clan = 1;
    g.t.keys.typeLine("g");
    g.t.keys.typeLine("n");
    g.t.keys.typeLine("0");
    g.t.keys.type("k");
    g.t.keys.typeLine("g");
    g.t.keys.typeLine("Yes");
    g.t.keys.type("k");  // the save's key wait
    g.t.random.push(0.9);
    g.game.world.inPlay[1] = true;
    EXPECT_EQ(runToEnd(g.game, [&] { g.run(); }), 0);
    EXPECT_EQ(g.t.rowText(10), "You fall quickly and easily into a restful sleep.") << g.dump();
    EXPECT_TRUE(g.t.fileExists("core\\player1.sav"));
    EXPECT_EQ(g.t.keys.pending(), 0u);
}

// Each hour adds 100, and the rest must end before 2400: from 1400, 10 hours is refused. More than
// 10 hours, or fewer than 0, is also refused, so from 900, 11 is refused though it would end at
// 2000. Each refusal asks again. Hours round half to even (2.5 rests 2, 3.5 rests 4), and a
// non-number rests 0. From 50 health, 2 hours give 83, and 4 or more reach the endurance of 100.
TEST(LocationLoop, RestHoursAreRefusedWhenTooLongOrNegative) {
    struct Case {
        int16_t time;
        std::vector<const char*> answers;
        int refusals;
        int16_t time2, health2;
    };
    const Case cases[] = {
        {1400, {"10", "9"}, 1, 2300, 100},  // 1400 + 1000 reaches midnight
        {1300, {"10"}, 0, 2300, 100},      {900, {"11", "-1", "-5", "2"}, 3, 1100, 83},
        {900, {"0"}, 0, 900, 50},          {900, {"nothing"}, 0, 900, 50},
        {900, {"2.5"}, 0, 1100, 83},  // halves to even
        {900, {"3.5"}, 0, 1300, 100},      {2300, {"1", "0"}, 1, 2300, 50},
        {2450, {"1", "0"}, 1, 2450, 50},  // past midnight after a hunt: no rest, but no trap either
    };
    for (const Case& c : cases) {
        Glade g;
        g.p.timeOfDay = c.time;
        g.t.keys.typeLine("g");
        g.t.keys.typeLine("no");
        for (const char* answer : c.answers) g.t.keys.typeLine(answer);
        g.t.keys.type("k");
        EXPECT_TRUE(g.run());
        EXPECT_EQ(g.t.keys.pending(), 0u);
        EXPECT_EQ(g.p.timeOfDay, c.time2) << c.time << " " << c.answers.front();
        EXPECT_EQ(g.p.health, c.health2) << c.time << " " << c.answers.front();
        EXPECT_EQ(g.times("That is too long."), static_cast<std::size_t>(c.refusals)) << g.dump();
        EXPECT_EQ(g.times("How many hours do you want to rest?"), c.answers.size());
        EXPECT_TRUE(g.shows("You rest."));
    }
}

// The text 6.5 rounds half to even to 6, so ch6.txt is read. Its kind 2 condition with value 3
// holds at level 3, the typed yes is echoed under the offer, and the move to 12 ends the loop.
TEST(LocationLoop, AnEncounterActionMeetsTheCharacterOfItsFile) {
    Glade g;
    g.t.writeFile("core\\loc\\ch6.txt", "\"Shall I take you over the river?\",\"Go away.\",\"\",2,\"3\",14,1,\"12\"");
    g.action(1, ACTION_ENCOUNTER, "e", "6.5");  // halves to even
    g.t.keys.typeLine("e");
    g.t.keys.typeLine("yes");
    EXPECT_FALSE(g.run());
    EXPECT_EQ(g.p.location, 12);
    EXPECT_TRUE(g.shows("Shall I take you over the river?\n? yes"));
}

TEST(LocationLoop, AMissingCharacterFileGivesANoticeAndNoEncounter) {
    Glade g;
    g.game.encounter.offerText = "An earlier offer.";
    g.game.encounter.conditionKind = 2;
    g.action(1, ACTION_ENCOUNTER, "e", "4");
    g.t.keys.typeLine("e");
    g.t.keys.type("k");
    EXPECT_TRUE(g.run());
    EXPECT_TRUE(g.shows("Nobody is here to meet: core\\loc\\ch4.txt cannot be read."));
    EXPECT_FALSE(g.shows("An earlier offer."));
}

// The name matches in any case and with trailing spaces, but not with a leading space or a letter
// missing. A matching player pays 1000 in the first pass, yet is back at 4000 gold, with 900
// endurance and health, once the next pass starts.
TEST(LocationLoop, TheDeveloperIsRestoredAtEveryPass) {
    struct Case {
        const char* name;
        bool restored;
    };
    const Case cases[] = {
        {"Dorvell", true}, {"DORVELL   ", true}, {"dOrVeLl", true}, {" dorvell", false}, {"dorvel", false}};
    for (const Case& c : cases) {
        Glade g;
        g.p.name = c.name;
        g.p.gold = 4000;
        g.action(1, ACTION_NOTICE, "b", "Bought.", 1000);
        g.t.keys.typeLine("b");
        g.t.keys.typeLine("yes");
        g.t.keys.type("k");
        EXPECT_TRUE(g.run());
        EXPECT_EQ(g.p.gold, c.restored ? 4000 : 3000) << c.name;
        EXPECT_EQ(g.p.endurance, c.restored ? 900 : 100) << c.name;
        EXPECT_EQ(g.p.health, c.restored ? 900 : 50) << c.name;
    }
}

// Unknown locations 14 and 200 send the player to town with a notice that waits for one key, and
// the loop returns.
TEST(LocationLoop, ACharacterStandingNowhereKnownReturnsToTown) {
    for (int16_t where : {int16_t{14}, int16_t{200}}) {
        Glade g;
        g.p.location = where;
        g.t.keys.type("k");
        EXPECT_FALSE(g.run());
        EXPECT_EQ(g.p.location, TOWN);
        EXPECT_TRUE(g.shows("You are lost, and find your way back to town."));
    }
}

// Kind 1 holds when gold is at least the unrounded value, so 30 gold fails 30.4. Kind 2 needs a
// level at least the value, and kind 3 a level at most it, with an empty or non-numeric value
// reading as 0. Kinds 0 and 4 never hold. The trimmed offer asks a question and the refusal waits
// for a key, both in textColour.
TEST(MeetCharacter, TheConditionDecidesBetweenOfferAndRefusal) {
    struct Case {
        int16_t kind;
        const char* value;
        int16_t gold, level;
        bool holds;
    };
    const Case cases[] = {{1, "30", 30, 1, true},    {1, "30", 29, 1, false},  {1, "30.4", 30, 1, false},
                          {2, "5", 0, 5, true},      {2, "5", 0, 4, false},    {3, "5", 0, 5, true},
                          {3, "5", 0, 6, false},     {3, "", 0, 0, true},      {3, "abc", 0, 1, false},
                          {4, "0", 100, 100, false}, {0, "0", 100, 100, false}};
    for (const Case& c : cases) {
        Glade g;
        CharacterEncounter& e = g.game.encounter;
        e.offerText = "Will you come?  ";
        e.refusalText = "Not you.  ";
        e.conditionKind = c.kind;
        e.conditionValue = c.value;
        e.textColour = COLOUR_LIGHT_MAGENTA;
        g.p.gold = c.gold;
        g.p.level = c.level;
        g.t.keys.typeLine(c.holds ? "no" : "");
        if (!c.holds) g.t.keys.type("k");
        meetCharacter(g.game);
        EXPECT_TRUE(g.shows(c.holds ? "Will you come?\n? no" : "Not you.\nPress any key.")) << c.kind << " " << c.value;
        EXPECT_FALSE(g.shows(c.holds ? "Not you." : "Will you come?"));
        EXPECT_EQ(g.t.colourAt(10, 1), COLOUR_LIGHT_MAGENTA);
        EXPECT_EQ(g.p.gold, c.gold);
    }
}

// Kind 1 pays its value rounded half to even, so 30.5 costs 30 and 31.5 costs 32; kind 2 pays
// nothing. The player moves only when movesPlayer is exactly 1, to the destination rounded the
// same way, and 1 means TOWN.
TEST(MeetCharacter, AcceptingPaysTheGoldConditionAndMovesWhenAsked) {
    struct Case {
        int16_t kind;
        const char* value;
        int16_t moves;
        const char* destination;
        const char* answer;
        int16_t gold2, location2;
    };
    const Case cases[] = {{1, "30", 1, "6", "yes", 70, 6},    {1, "30.5", 0, "6", "y", 70, HERE},
                          {1, "31.5", 1, "2.5", "Y", 68, 2},  {2, "1", 1, "13", "sure", 100, 13},
                          {2, "1", 1, "1", "yes", 100, TOWN}, {1, "30", 1, "6", "no", 100, HERE},
                          {1, "30", 2, "6", "yes", 70, HERE}};
    for (const Case& c : cases) {
        Glade g;
        CharacterEncounter& e = g.game.encounter;
        e.conditionKind = c.kind;
        e.conditionValue = c.value;
        e.movesPlayer = c.moves;
        e.destination = c.destination;
        g.t.keys.typeLine(c.answer);
        meetCharacter(g.game);
        EXPECT_EQ(g.p.gold, c.gold2) << c.value << " " << c.answer;
        EXPECT_EQ(g.p.location, c.location2) << c.value << " " << c.answer;
    }
}

// Bad destinations are caught before payment. The notice names ch7.txt from fileNumber and the
// destination as toInt16 of numericValue reads it.
TEST(MeetCharacter, ADestinationThatDoesNotExistIsNamedAndNothingIsPaid) {
    for (const char* destination : {"14", "0", "", "-1", "boat"}) {
        Glade g;
        CharacterEncounter& e = g.game.encounter;
        e.fileNumber = 7;
        e.conditionKind = 1;
        e.conditionValue = "30";
        e.movesPlayer = 1;
        e.destination = destination;
        g.t.keys.typeLine("yes");
        g.t.keys.type("k");
        meetCharacter(g.game);
        EXPECT_EQ(g.p.gold, 100) << destination;
        EXPECT_EQ(g.p.location, HERE);
        const std::string expected = "The way leads nowhere: core\\loc\\ch7.txt names location" +
                                     numberAsText(toInt16(numericValue(destination))) + ".";
        EXPECT_TRUE(g.shows(expected)) << g.dump();
    }
}

// Counts every start position where the needle matches, overlaps included (aaaa holds aa three
// times), and is case-sensitive. An empty needle or a needle longer than the haystack gives 0.
TEST(CountOccurrences, CountsOverlappingPlaces) {
    struct Case {
        const char* haystack;
        const char* needle;
        int16_t count;
    };
    const Case cases[] = {{"bob", "bo", 1},  {"lobo", "bo", 1},  {"b o", "bo", 0}, {"aaaa", "aa", 3},
                          {"abab", "ab", 2}, {"", "a", 0},       {"a", "", 0},     {"", "", 0},
                          {"ab", "abc", 0},  {"bobo", "bob", 1}, {"Bob", "bo", 0}, {"xyz", "xyz", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(countOccurrences(c.haystack, c.needle), c.count) << c.haystack << "/" << c.needle;
}
