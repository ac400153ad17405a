/*
 * Each test builds its own TownGame, queues the player's typed lines and keys, then calls
 * townSquare once. Most tests set every random draw to 0 so that no wandering event turns up. The
 * checks read the player's record, how many queued keys are left, the board file and the screens
 * the fixture recorded at each key wait. A pending count of 0 shows that the screens read exactly
 * the keys queued for them.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "base/Numbers.h"
#include "game/RunEnd.h"
#include "town/TownFixture.h"
#include "town/TownSquare.h"

using namespace wayfarers;
using wayfarers::testing::runToEnd;
using wayfarers::testing::TownGame;

// The fixture's time of day of 800 shows as "8:00" on the status line, ahead of the "Health" part.
TEST(TownSquare, ShowsTheStatusLinesTheTownAndTheMenu) {
    TownGame g;
    g.line("c");
    g.t.random.setDefault(0.0);
    townSquare(g.game);
    // The first recorded window is the screen waiting for the menu answer "c", so it holds the
    // whole town square before anything is chosen.
    const std::string& first = g.keyboard.windows.front();
    EXPECT_EQ(first.substr(0, first.find("Health")), " TIME: 8:00\n") << first;
    // The second line is longer than the screen is wide and goes on on the next row.
    const std::string second =
        "amongst the wreckage of what used to be one of the greatest citys of the land. A single "
        "mirrim-flower is the only sign of the cities former glory.";
    // Screen rows are 80 columns wide. The long second sentence is split at column 80, and the
    // first part loses its trailing blanks as the recorded rows do.
    const std::string expected = "You are standing inside the wreckage of Alloshire. A few tiny buildings hide\n" +
                                 rightTrim(second.substr(0, 80)) + "\n" + second.substr(80) + "\n" +
                                 "Several minstrils are sitting on a corner, singing out the scores of the\n"
                                 "clans in the Competition.\n"
                                 "Go to the (C)ave\n"
                                 "Visit Milk tree (F)orest\n"
                                 "\n"
                                 "View the Clan (S)cores\n"
                                 "(R)ead the message board\n"
                                 "(P)ost a message\n"
                                 "\n"
                                 "(W)eapon shop\n"
                                 "(A)rmour shop\n"
                                 "(H)ealing temple\n"
                                 "Show (STATS)\n"
                                 "What do you want to do?\n";
    EXPECT_NE(first.find(expected), std::string::npos) << first;
    // colourAt takes a row and then a column, the same rows that rowText reads.
    EXPECT_EQ(g.t.colourAt(10, 2), COLOUR_DARK_GREY);
    EXPECT_EQ(g.t.colourAt(13, 1), COLOUR_DARK_GREY);  // the town's description
    EXPECT_EQ(g.t.colourAt(18, 1), COLOUR_WHITE);      // the menu
}

// Location 2 is the cave and 3 the forest. The cases show that case, leading blanks and a tab are
// ignored, and so is anything after a comma. The move from 800 to 900 makes an hour 100 units of
// the time of day.
TEST(TownSquare, WalksToTheCaveOrTheForestInAnHour) {
    struct Case {
        const char* typed;
        int16_t location;
    };
    // Each answer must be read as a single line, which the pending count of 0 afterwards confirms.
    const Case cases[] = {{"c", 2}, {"C", 2}, {"  c", 2}, {"f", 3}, {"F", 3}, {"\tf,anything", 3}};
    for (const Case& c : cases) {
        TownGame g;
        g.t.random.setDefault(0.0);  // no wandering event on the way
        g.line(c.typed);
        townSquare(g.game);
        EXPECT_EQ(g.player().location, c.location) << c.typed;
        EXPECT_EQ(g.player().timeOfDay, 900) << c.typed;
        EXPECT_EQ(g.t.keys.pending(), 0u) << c.typed;
    }
}

// Starting at 2350, the hour's walk would reach 2450, past the end of the day.
TEST(TownSquare, TheJourneyPassesTimeBeforeArriving) {
    TownGame g;
    g.player().timeOfDay = 2350;
    g.t.random.setDefault(0.0);
    g.line("c");
    g.key();  // the guards' key wait
    g.key();  // the save's key wait
    // The guards' scene ends the run rather than returning to the menu, so the call goes through
    // runToEnd. Its result is expected to be 0, and both queued keys must be used.
    EXPECT_EQ(runToEnd(g.game, [&] { townSquare(g.game); }), 0);
    // Carried off by the guards on the way: the cave is never reached.
    EXPECT_EQ(g.player().location, FOREST);
}

// An answer that is not taken leaves the menu up, so the following "f" still reaches the forest.
// Leading blanks are allowed, but "c " and "cave" are refused.
TEST(TownSquare, OnlyWholeMenuWordsAreAnswered) {
    struct Case {
        const char* typed;
        int keyWaits;  // keys the chosen screen waits for before the menu comes back
        const char* shown;
    };
    const Case cases[] = {
        {"cave", 0, nullptr},
        {"c ", 0, nullptr},
        {"x", 0, nullptr},
        {"", 0, nullptr},
        {"r", 1, "MESSAGE BOARD:"},
        {"R", 1, "MESSAGE BOARD:"},
        {"s", 1, "IN THE COMPETITION,"},
        {"scores", 1, "IN THE COMPETITION,"},
        {"   scores", 1, "IN THE COMPETITION,"},
        {"Clan Scores", 1, "IN THE COMPETITION,"},
        {"clans", 1, "IN THE COMPETITION,"},
        {"stats", 3, "Ann"},
    };
    for (const Case& c : cases) {
        TownGame g;
        g.t.random.setDefault(0.0);
        g.line(c.typed);
        // keyWaits keys sit between the choice and "f". If a screen waited for more or fewer keys,
        // "f" would be used up too early or left pending.
        for (int i = 0; i < c.keyWaits; ++i) g.key();
        g.line("f");
        townSquare(g.game);
        EXPECT_EQ(g.player().location, FOREST) << c.typed;
        EXPECT_EQ(g.t.keys.pending(), 0u) << c.typed;
        // Refused answers have no screen to look for. Only the walk to the forest is checked for
        // them.
        if (c.shown != nullptr) {
            EXPECT_TRUE(g.saw(c.shown)) << c.typed << "\n" << g.seen();
        }
    }
}

// Each opened screen must give back control to the town menu after its leave answer, so that the
// final "f" is read there.
TEST(TownSquare, OpensTheShopsTheTempleAndThePostingDialogue) {
    struct Case {
        const char* typed;
        const char* leave;  // the answer that leaves the opened screen
        const char* shown;
    };
    const Case cases[] = {
        {"w", "t", "The well stocked weapon stand is in front of you."},
        {"a", "t", "This is the armour shop."},
        {"h", "t", "The Healing Temple."},
        {"p", "no", "Will you pay?"},
    };
    for (const Case& c : cases) {
        TownGame g;
        g.t.random.setDefault(0.0);
        g.line(c.typed);
        g.line(c.leave);
        g.line("f");
        townSquare(g.game);
        EXPECT_TRUE(g.sawLine(c.shown)) << c.typed << "\n" << g.seen();
        EXPECT_EQ(g.player().location, FOREST) << c.typed;
        EXPECT_EQ(g.t.keys.pending(), 0u) << c.typed;
    }
}

// Posting costs 10 gold, 100 down to 90. The key after the message closes the posting screen
// before "r" opens the board.
TEST(TownSquare, PostsAndReadsTheWorkingBoard) {
    TownGame g;
    g.t.random.setDefault(0.0);
    g.player().gold = 100;
    g.line("p");
    g.line("yes");
    g.line("\"Hello, world\"");
    g.key();
    g.line("r");
    g.key();
    g.line("f");
    townSquare(g.game);
    // The board lines end in CRLF, and the message is stored with the poster's name in front of
    // it. Only the second board file is written.
    EXPECT_EQ(g.t.readFile("core\\towntxt2.txt"), "0,2\r\n1\r\n8,\"Ann: Hello, world\"\r\n");
    EXPECT_FALSE(g.t.fileExists("core\\towntxt.txt"));
    EXPECT_TRUE(g.sawLine("Ann: Hello, world")) << g.seen();
    EXPECT_EQ(g.player().gold, 90);
}
