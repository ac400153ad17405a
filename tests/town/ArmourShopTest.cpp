/*
 * Drives the armour shop through TownGame's queued lines and keys, then checks what the player saw
 * and what changed: gold, worn armour, location, screen colours and the test clock. Every test
 * queues all of its answers before calling armourShop, ending with "t" to go back to town. A
 * pending count of zero afterwards shows the shop read exactly the answers queued. Text is checked
 * through the windows noted at each key wait (sawLine, saw, seen, keyboard.windows), so lines
 * later cleared from the screen can still be found.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "base/Numbers.h"
#include "town/ArmourShop.h"
#include "town/TownFixture.h"

using namespace wayfarers;
using wayfarers::testing::TownGame;

namespace {
const char* const MONEY = "\"Unfortunatly you can't buy that without MONEY!\"";
}

// The level picks the blacksmith's line: 1 and below, negative levels included, get the rodent
// line; 2 to 9 get the hammering line; 10 and up get the frightened line. The cases sit on both
// sides of each change, so moving a boundary by one fails a case.
TEST(ArmourShop, GreetsByLevelAndReturnsToTown) {
    struct Case {
        int16_t level;
        const char* greeting;
    };
    const char* rodent = "looks at you as if you are some kind of rodent.";
    const char* hammering = "glances at you for a moment, then starts hammering something.";
    const char* frightened = "looks almost frightened by you.";
    const Case cases[] = {{-1, rodent},   {0, rodent},      {1, rodent},     {2, hammering},
                          {9, hammering}, {10, frightened}, {25, frightened}};
    for (const Case& c : cases) {
        TownGame g;
        g.player().level = c.level;
        g.player().gold = 1000;
        g.player().location = 7;
        g.line("T");
        armourShop(g.game);
        // The first noted window is the menu as the first key wait found it. Cutting at the first
        // blank line keeps only the greeting and menu and drops whatever follows.
        const std::string& first = g.keyboard.windows.front();
        EXPECT_EQ(first.substr(0, first.find("\n\n")),
                  "As you step through the door the smell of sweat hits you like a solid thing.\n"
                  "Rows of armour surround you. The blacksmith, a small man with pale skin\n" +
                      std::string(c.greeting) +
                      "\nYou have  1000  gold.\nThis is the armour shop.\nReturn to the (T)own\n(B)uy armour\n"
                      "(S)ell armour\n(A)nylyis weapon or armour\nShow (stats)\nWhat do you want to do?")
            << c.level;
        EXPECT_EQ(g.player().location, TOWN);
        EXPECT_EQ(g.t.colourAt(13, 1), COLOUR_DARK_GREY);
        EXPECT_EQ(g.t.colourAt(15, 1), COLOUR_WHITE);
    }
}

// "stats" shows the stats sheet, which takes three keys, and "nothing" is no command, so it only
// returns to the menu. Row 10 is the top row these screens start on. Ending with the gold line
// there shows the last menu was drawn without the greeting above it.
TEST(ArmourShop, GreetsOnlyOncePerVisitAndShowsTheStatsSheet) {
    TownGame g;
    g.line("stats");
    g.key();
    g.key();
    g.key();
    g.line("nothing");
    g.line("t");
    armourShop(g.game);
    EXPECT_EQ(g.t.rowText(10), "You have  0  gold.");
    EXPECT_EQ(g.t.keys.pending(), 0u);
}

// The cases fit a price of value × 400 / personality, rounded down. Personality below 1 counts as
// 1, the price stops at 32767, and a negative value costs 0. For example, value 100 at personality
// 300 gives 40000 / 300 = 133. A purchase needs gold strictly above the price, so gold equal to it
// is refused, and even a free item needs at least 1 gold.
TEST(ArmourShop, BuysWhenTheGoldIsMoreThanThePrice) {
    struct Case {
        const char* name;
        int16_t value, personality, gold;
        const char* answer;
        int16_t price;
        bool bought;
    };
    const Case cases[] = {
        {"gold equal to the price", 100, 200, 200, "b", 200, false},
        {"one gold more", 100, 200, 201, "b", 200, true},
        {"answered buy", 100, 200, 500, "Buy", 200, true},
        {"answered with a yes word", 100, 200, 500, "sure", 200, true},
        {"fraction rounded down", 100, 300, 500, "b", 133, true},
        {"personality 0 prices as 1", 1, 0, 401, "b", 400, true},
        {"negative personality prices as 1", 1, -7, 400, "b", 400, false},
        {"price stops at 32767", 30000, 100, 32767, "b", 32767, false},
        {"negative value costs nothing", -50, 200, 1, "b", 0, true},
        {"negative value, no gold", -50, 200, 0, "b", 0, false},
    };
    for (const Case& c : cases) {
        TownGame g;
        g.game.items.armours[3].value = c.value;
        g.player().totalPersonality = c.personality;
        g.player().gold = c.gold;
        g.line("b");
        g.line("3");
        g.line(c.answer);
        g.line("t");
        armourShop(g.game);
        EXPECT_TRUE(g.sawLine("Info about Mail 3:\nAn armour, number 3.\nPrice: " + numberText(c.price)))
            << c.name << "\n"
            << g.seen();
        EXPECT_TRUE(g.sawLine("More (I)nfo or Buy it?" + std::string(c.answer))) << c.name;
        EXPECT_EQ(g.player().armour, c.bought ? 3 : 0) << c.name;
        EXPECT_EQ(g.player().gold, c.bought ? c.gold - c.price : c.gold) << c.name;
        // In these cases gold is the only reason a purchase fails, so the refusal appears exactly
        // when nothing was bought.
        EXPECT_EQ(g.saw(MONEY), !c.bought) << c.name;
    }
}

TEST(ArmourShop, RefusalsAndOtherAnswersWhenBuying) {
    TownGame g;
    g.player().gold = 1000;
    g.player().armour = 2;
    g.line("b");
    g.line("4");
    g.line("b");  // already wearing armour
    g.line("b");
    g.line("4");
    g.line("no");
    g.line("b");
    g.line("4");
    g.line("maybe");
    g.line("t");
    const double start = g.t.clock.seconds();
    armourShop(g.game);
    EXPECT_TRUE(g.sawLine("You already have armour, and you can only carry one.")) << g.seen();
    EXPECT_TRUE(g.sawLine("More (I)nfo or Buy it?no\nOk then.")) << g.seen();
    EXPECT_TRUE(g.sawLine("More (I)nfo or Buy it?maybe\nOk then.")) << g.seen();
    EXPECT_EQ(g.player().armour, 2);
    EXPECT_EQ(g.player().gold, 1000);
    // A second for the refusal and one after each purchase.
    EXPECT_EQ(g.t.clock.seconds(), start + 4);
}

TEST(ArmourShop, NoMoneyIsShownInRedAndPausesLonger) {
    TownGame g;
    g.player().gold = 10;
    g.line("b");
    g.line("1");
    g.line("b");
    g.line("t");
    const double start = g.t.clock.seconds();
    armourShop(g.game);
    // 1.4 seconds for the refusal, then the menu's second counts from a whole second.
    EXPECT_EQ(g.t.clock.seconds(), start + 2);
    // Each pause records the window and colour at that moment. The first pause is the refusal's:
    // it is red, and the refusal sits on the line after the echoed answer.
    ASSERT_FALSE(g.clock.pauses.empty());
    EXPECT_NE(g.clock.pauses.front().window.find("More (I)nfo or Buy it?b\n" + std::string(MONEY) + "\n"),
              std::string::npos)
        << g.seen();
    EXPECT_EQ(g.clock.pauses.front().colour, COLOUR_RED);
}

// The cases fit level + 4 entries for levels 0 to 8, capped at the catalogue size less entry 0,
// which is never listed. Level 20 with 13 entries lists 12, and level 8 with 6 entries lists 5.
// Level -10 lists 3, and a catalogue of one entry or none lists nothing.
TEST(ArmourShop, ListsMoreArmoursAsTheLevelRises) {
    struct Case {
        int16_t level;
        int armours;  // entries in the catalogue, entry 0 included
        int listed;
    };
    const Case cases[] = {{0, 13, 4}, {-10, 13, 3}, {7, 13, 11}, {8, 13, 12}, {20, 13, 12},
                          {8, 6, 5},  {0, 3, 2},    {5, 1, 0},   {5, 0, 0}};
    for (const Case& c : cases) {
        TownGame g;
        g.fillCatalogue(15, 15, c.armours);
        g.player().level = c.level;
        g.line("b");
        // A list of ten or more stops after entry 10 for a key, so that key has to be queued
        // before the answer.
        if (c.listed >= 10) g.key();
        g.line("0");
        g.line("t");
        armourShop(g.game);
        EXPECT_EQ(g.t.keys.pending(), 0u) << c.level << "/" << c.armours;
        // The list ends with its last entry, right before the answer is asked.
        const std::string last = c.listed == 0 ? "What would you like to look at?   0 exits"
                                               : "(" + numberText(c.listed) + ") - Mail " + std::to_string(c.listed) +
                                                     "\nApprox cost: " + numberAsText(20 * c.listed);
        EXPECT_TRUE(g.sawLine(last + "\n?")) << c.level << "/" << c.armours << "\n" << g.seen();
        if (c.listed > 0 && c.listed < 10) {
            EXPECT_TRUE(g.sawLine("What would you like to look at?   0 exits\n( 1 ) - Mail 1\nApprox cost:  20"))
                << g.seen();
        }
        if (c.listed >= 10) {
            EXPECT_TRUE(g.sawLine("( 10 ) - Mail 10\nApprox cost:  200\nPress any key.")) << g.seen();
        }
    }
}

TEST(ArmourShop, AnswersOutsideTheListReturnToTheMenu) {
    // 0 and -1 fall below the list, 5 and 12 lie past the four entries the default player is
    // offered, and "x" is no number. Each must lead back to the menu with no offer and no charge.
    for (const char* answer : {"0", "-1", "5", "x", "12"}) {
        TownGame g;
        g.player().gold = 1000;
        g.line("b");
        g.line(answer);
        g.line("t");
        armourShop(g.game);
        EXPECT_FALSE(g.saw("Info about")) << answer;
        EXPECT_EQ(g.player().gold, 1000);
        EXPECT_EQ(g.t.keys.pending(), 0u) << answer;
    }
}

// Mail 5 sells for 50 unless the draw lands below trickery / 10000, which the cases fit: 0.0199 is
// below 200 / 10000 = 0.02, while 0.02 is not. A convinced sale pays 50 × trickery / 100, so 100
// at trickery 200 and 175 at 350. "y" and "yes" sell, and any other answer refuses.
TEST(ArmourShop, SellsTheWornArmourTalkedUpByTrickery) {
    struct Case {
        const char* name;
        int16_t armour, trickery;
        double draw;
        const char* answer;
        int16_t paid;  // -1: no sale
    };
    // Mail 5 is worth 100; with personality 200 it sells for 50.
    const Case cases[] = {
        {"plain sale", 5, 200, 0.02, "y", 50},
        {"convinced", 5, 200, 0.0199, "yes", 100},
        {"convinced by great trickery", 5, 350, 0.03, "yes", 175},
        {"declined", 5, 200, 0.0, "no", -1},
        {"neither yes nor no", 5, 200, 0.0, "perhaps", -1},
    };
    for (const Case& c : cases) {
        TownGame g;
        g.player().armour = c.armour;
        g.player().totalTrickery = c.trickery;
        g.player().gold = 10;
        // The draw is queued before the visit. After a refusal it is still pending, which shows
        // the draw is taken only once the sale is agreed.
        g.t.random.push(c.draw);
        g.line("s");
        g.line(c.answer);
        g.line("t");
        armourShop(g.game);
        EXPECT_TRUE(g.sawLine("Sell your Mail 5 for  50 ?\n? " + std::string(c.answer))) << c.name << g.seen();
        if (c.paid < 0) {
            EXPECT_TRUE(g.sawLine("? " + std::string(c.answer) + "\n\"Then stop wastin' my time...\""))
                << c.name << "\n"
                << g.seen();
            EXPECT_EQ(g.player().armour, c.armour);
            EXPECT_EQ(g.player().gold, 10);
            EXPECT_EQ(g.t.random.pending(), 1u) << c.name;
        } else {
            EXPECT_EQ(g.saw("You manage to convince the shopkeeper your armour is more valuble!"), c.paid != 50)
                << c.name;
            EXPECT_TRUE(g.sawLine("You sell the armour for " + numberText(c.paid))) << c.name << "\n" << g.seen();
            EXPECT_EQ(g.player().armour, 0) << c.name;
            EXPECT_EQ(g.player().gold, 10 + c.paid) << c.name;
        }
    }
}

TEST(ArmourShop, HasNothingToBuyFromACharacterWithoutArmour) {
    TownGame g;
    g.line("s");
    g.line("t");
    armourShop(g.game);
    EXPECT_TRUE(g.sawLine("What do you want to do?s\nYou got no armour to sell!")) << g.seen();
    EXPECT_EQ(g.t.keys.pending(), 0u);
}

TEST(ArmourShop, SaleGainsStopAtTheGoldLimit) {
    TownGame g;
    g.player().armour = 5;
    g.player().gold = 32760;
    g.t.random.push(0.5);
    g.line("s");
    g.line("y");
    g.line("t");
    armourShop(g.game);
    EXPECT_EQ(g.player().gold, 32767);
}

// Letters pick the item in either case, so "W" picks the weapon. Only a yes pays: 120 / 20 = 6 for
// the armour, 40 / 20 = 2 for the weapon and 0 for Fists. Gold of exactly 6 pays in full, while 5
// is refused and the gold is kept.
TEST(ArmourShop, AnalysesTheCharactersItemsForAFee) {
    struct Case {
        const char* name;
        const char* item;
        int16_t gold;
        const char* answer;
        const char* fee;      // the fee line
        const char* figures;  // what the description screen shows first; nullptr when not shown
        int16_t goldAfter;
    };
    // Personality 200: the fee is a twentieth of the value. Armour 6 is worth 120, primary
    // weapon 4 is worth 40, secondary weapon 0 is worth 0.
    const Case cases[] = {
        {"armour", "a", 100, "y", "It will cost you  6  gold.", "Mail 6", 94},
        {"weapon", "W", 100, "yes", "It will cost you  2  gold.", "Sword 4", 98},
        {"nothing as secondary weapon", "s", 100, "y", "It will cost you  0  gold.", "Fists", 100},
        {"exactly the fee", "a", 6, "y", "It will cost you  6  gold.", "Mail 6", 0},
        {"one short of the fee", "a", 5, "y", "It will cost you  6  gold.", nullptr, 5},
        {"not a yes", "a", 100, "maybe", "It will cost you  6  gold.", nullptr, 100},
    };
    for (const Case& c : cases) {
        TownGame g;
        PlayerRecord& p = g.player();
        p.armour = 6;
        p.weapon = 4;
        p.secondaryWeapon = 0;
        p.gold = c.gold;
        g.line("a");
        g.line(c.item);
        g.line(c.answer);
        if (c.figures != nullptr) g.key();
        g.line("t");
        armourShop(g.game);
        EXPECT_TRUE(
            g.sawLine("What do you want to find out about?\n(A)rmour. (Mail 6)\n(W)eapon. (Sword 4)\n"
                      "(S)econdary weapon. (Fists)\n(E)xit"))
            << c.name << "\n"
            << g.seen();
        EXPECT_TRUE(g.sawLine(std::string(c.fee) + "\nWill you pay?\n? " + c.answer)) << c.name << "\n" << g.seen();
        if (c.figures != nullptr) {
            EXPECT_TRUE(g.sawLine(c.figures)) << c.name << "\n" << g.seen();
        } else {
            // Gold is unchanged in both cases without the description screen, so the gold left
            // picks the message: 5 could not pay, and 100 chose not to.
            EXPECT_TRUE(g.sawLine(p.gold < 6 ? "You can't afford that." : "Ok.")) << c.name << "\n" << g.seen();
        }
        EXPECT_EQ(p.gold, c.goldAfter) << c.name;
        EXPECT_EQ(g.t.keys.pending(), 0u) << c.name;
    }
}

TEST(ArmourShop, AnalysisMenuLeavesOnAnythingButAnItem) {
    for (const char* answer : {"e", "E", "x", ""}) {
        TownGame g;
        g.player().gold = 100;
        g.line("a");
        g.line(answer);
        g.line("t");
        armourShop(g.game);
        EXPECT_FALSE(g.saw("Will you pay?")) << answer;
        EXPECT_EQ(g.t.keys.pending(), 0u) << answer;
    }
}

// Mail 4 is offered, "Info" asks for the analysis fee, and "yes" pays all 4 gold. The description
// screen takes one key, and asking for info does not buy the armour.
TEST(ArmourShop, MoreInfoOnAnOfferedArmourIsPaidLikeAnAnalysis) {
    TownGame g;
    g.player().gold = 4;  // Mail 4 is worth 80: the fee is 4
    g.line("b");
    g.line("4");
    g.line("Info");
    g.line("yes");
    g.key();
    g.line("t");
    armourShop(g.game);
    EXPECT_TRUE(g.sawLine("It will cost you  4  gold.\nWill you pay?\n? yes")) << g.seen();
    EXPECT_TRUE(g.sawLine("Mail 4")) << g.seen();
    EXPECT_EQ(g.player().gold, 0);
    EXPECT_EQ(g.player().armour, 0);
}
