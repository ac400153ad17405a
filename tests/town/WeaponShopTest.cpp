/*
 * These tests drive weaponShop on a TownGame, whose catalogue holds "Sword n" and "Dagger n" worth
 * 10 × n. By the tests' own comments, the fixture's personality of 200 doubles a weapon's worth
 * when buying and halves it when selling. Each case queues the menu answers and ends with "t",
 * which leaves the shop. The checks then look at the recorded screens, the weapon slots and gold,
 * the clock's seconds and any unused keys or draws. TownGame also keeps the windows and colours
 * seen at timed pauses, so refusal messages that show only during a pause can still be found.
 */
#include <gtest/gtest.h>

#include "base/Numbers.h"
#include "game/Colours.h"
#include "town/TownFixture.h"
#include "town/WeaponShop.h"

using namespace wayfarers;
using wayfarers::testing::TownGame;

namespace {
// This refusal appears when the gold is not above the price. It is shown even when the gold
// exactly equals the price.
const char* const NUT = "\"You can't affort it, ya crazy nut!\"";
}

// The location starts at 6 so that the return to TOWN can be seen. The three keys are the waits of
// the stats sheet.
TEST(WeaponShop, GreetsOnceShowsTheMenuAndReturnsToTown) {
    TownGame g;
    g.player().gold = 1000;
    g.player().location = 6;
    g.line("i");
    g.key();
    g.key();
    g.key();
    g.line("T");
    weaponShop(g.game);
    const std::string& first = g.keyboard.windows.front();
    // The first window is cut at its first blank line, leaving the greeting, the gold line and the
    // menu as seen before "i" is typed.
    EXPECT_EQ(first.substr(0, first.find("\n\n")),
              "You enter the weapon store. As you close the door behind you a carefully\n"
              "designed mechanizim releases an axe that narrowly misses your head.\n"
              "You have  1000  gold.\nThe well stocked weapon stand is in front of you.\nReturn to the (T)own\n"
              "(B)uy a weapon\n(S)ell weapon\nShow stats (I)\nWhat do you want to do?");
    // After the stats sheet the screen is cleared and the greeting is not repeated.
    EXPECT_EQ(g.t.rowText(10), "You have  1000  gold.");
    EXPECT_EQ(g.player().location, TOWN);
    EXPECT_EQ(g.t.keys.pending(), 0u);
}

// Only the answers "2" and "2.4" list the daggers. Every other answer, the empty one included,
// falls back to the swords, and "0" then leaves the list.
TEST(WeaponShop, ListsPrimaryWeaponsUnlessSecondaryAreAskedFor) {
    struct Case {
        const char* answer;
        const char* firstEntry;
    };
    // For the empty answer, "? " loses its trailing blank, just as the recorded row does.
    const Case cases[] = {{"1", "Sword 1"}, {"2", "Dagger 1"}, {"3", "Sword 1"},   {"", "Sword 1"},
                          {"0", "Sword 1"}, {"-2", "Sword 1"}, {"2.4", "Dagger 1"}};
    for (const Case& c : cases) {
        TownGame g;
        g.line("b");
        g.line(c.answer);
        g.line("0");
        g.line("t");
        weaponShop(g.game);
        EXPECT_TRUE(g.sawLine("What do you want?\n1 - Primary weapons\n2 - Secondary weapons\n" +
                              rightTrim("? " + std::string(c.answer)) +
                              "\nWhat would you like to look at?   0 exits\n( 1 ) - " + c.firstEntry +
                              "\nApprox cost:  10"))
            << c.answer << "\n"
            << g.seen();
    }
}

// Level 9 lists 13 entries, and level 20 with 12 entries lists 11. The cases fit a count of level
// + 4, at least 2, but never past the last catalogue entry. Entry 0 is never listed.
TEST(WeaponShop, ListsMoreWeaponsAsTheLevelRises) {
    struct Case {
        int16_t level;
        int weapons;  // entries in the catalogue, entry 0 included
        int listed;
    };
    const Case cases[] = {{0, 15, 4},   {-10, 15, 2}, {9, 15, 13}, {10, 15, 14},
                          {20, 15, 14}, {20, 12, 11}, {0, 2, 1},   {3, 1, 0}};
    for (const Case& c : cases) {
        TownGame g;
        g.fillCatalogue(c.weapons, c.weapons, 13);
        g.player().level = c.level;
        g.line("b");
        g.line("2");
        // A list of ten or more entries stops after entry 10 and waits for a key, so one key is
        // queued for it.
        if (c.listed >= 10) g.key();
        g.line("0");
        g.line("t");
        weaponShop(g.game);
        EXPECT_EQ(g.t.keys.pending(), 0u) << c.level << "/" << c.weapons;
        // With nothing listed, the prompt is directly followed by the "?" of the answer line.
        const std::string last = c.listed == 0 ? "What would you like to look at?   0 exits"
                                               : "(" + numberText(c.listed) + ") - Dagger " + std::to_string(c.listed) +
                                                     "\nApprox cost: " + numberAsText(10 * c.listed);
        // The trailing "\n?" shows that the expected entry is the last one listed.
        EXPECT_TRUE(g.sawLine(last + "\n?")) << c.level << "/" << c.weapons << "\n" << g.seen();
        if (c.listed >= 10) {
            EXPECT_TRUE(g.sawLine("( 10 ) - Dagger 10\nApprox cost:  100\nPress any key.")) << g.seen();
        }
    }
}

// Buying takes the price from the gold only when the gold is above the price and the hand of that
// class is empty. A refusal leaves both the weapon slots and the gold as they were.
TEST(WeaponShop, BuysWhenTheGoldIsMoreThanThePriceAndTheHandIsFree) {
    struct Case {
        const char* name;
        int16_t weaponClass, primary, secondary, gold;
        const char* answer;
        const char* message;  // nullptr: none
        int16_t primaryAfter, secondaryAfter, goldAfter;
    };
    // Weapon 3 is worth 30; with personality 200 it costs 60.
    const Case cases[] = {
        {"primary bought", 1, 0, 1, 61, "y", "You buy it.", 3, 1, 1},
        {"secondary bought", 2, 1, 0, 100, "yes", "You buy it.", 1, 3, 40},
        {"gold equal to the price", 1, 0, 1, 60, "y", NUT, 0, 1, 60},
        {"hand already full", 1, 2, 0, 100, "y", "You already have a weapon of that sort, and you can only carry one.",
         2, 0, 100},
        {"not a yes", 1, 0, 0, 100, "b", "Ok then.", 0, 0, 100},
        {"a no", 2, 0, 0, 100, "no", "Ok then.", 0, 0, 100},
    };
    for (const Case& c : cases) {
        TownGame g;
        PlayerRecord& p = g.player();
        p.weapon = c.primary;
        p.secondaryWeapon = c.secondary;
        p.gold = c.gold;
        g.line("b");
        g.line(std::to_string(c.weaponClass));
        g.line("3");
        g.line(c.answer);
        g.line("t");
        weaponShop(g.game);
        const std::string item = c.weaponClass == 1 ? "Sword 3" : "Dagger 3";
        // The yes/no answer shows on the same row as "Buy it?", with no "? " between them.
        EXPECT_TRUE(g.sawLine("Info about " + item + ":\nA weapon, number 3.\nPrice:  60\nBuy it?" + c.answer))
            << c.name << "\n"
            << g.seen();
        EXPECT_TRUE(g.sawLine("Buy it?" + std::string(c.answer) + "\n" + c.message)) << c.name << "\n" << g.seen();
        EXPECT_EQ(p.weapon, c.primaryAfter) << c.name;
        EXPECT_EQ(p.secondaryWeapon, c.secondaryAfter) << c.name;
        EXPECT_EQ(p.gold, c.goldAfter) << c.name;
    }
}

// A lack of gold (10 against 60) pauses in red. A full primary hand (weapon 2, with 1000 gold)
// pauses in white. The first recorded pause is the refusal's.
TEST(WeaponShop, RefusalsWhenBuyingPauseLongerInTheirColours) {
    struct Case {
        int16_t primary, gold;
        int colour;
    };
    const Case cases[] = {{0, 10, COLOUR_RED}, {2, 1000, COLOUR_WHITE}};
    for (const Case& c : cases) {
        TownGame g;
        g.player().weapon = c.primary;
        g.player().gold = c.gold;
        g.line("b");
        g.line("1");
        g.line("3");
        g.line("y");
        g.line("t");
        // The start time is read from the manual clock, so the sleeps can be measured in whole
        // seconds.
        const double start = g.t.clock.seconds();
        weaponShop(g.game);
        ASSERT_FALSE(g.clock.pauses.empty());
        EXPECT_EQ(g.clock.pauses.front().colour, c.colour) << c.primary;
        // 1.2 seconds for the refusal, then the menu's second from the next whole second.
        EXPECT_EQ(g.t.clock.seconds(), start + 2) << c.primary;
    }
}

// Weapon 4 is sold from either hand, and only "y" or "yes" sells it. Each case queues one draw.
// With trickery 300, a draw of 0.0299 triples the payment to 60, while 0.0301 leaves it at 20. A
// decline uses the draw to pick its message. Going by the case names, draws up to 5 of 9 name the
// weapon, and 6 of 9 and above do not.
TEST(WeaponShop, SellsEitherWeaponTalkedUpByTrickery) {
    struct Case {
        const char* name;
        const char* weaponClass;
        int16_t trickery;
        double draw;
        const char* answer;
        const char* declined;  // nullptr: sold
        int16_t paid;
    };
    // Weapon 4 is worth 40; with personality 200 it sells for 20.
    const Case cases[] = {
        {"primary sold", "1", 100, 0.5, "y", nullptr, 20},
        {"secondary sold", "2", 100, 0.5, "yes", nullptr, 20},
        {"convinced", "1", 300, 0.0299, "y", nullptr, 60},
        {"not convinced at the trickery", "1", 300, 0.0301, "y", nullptr, 20},
        {"declined, draw 6 of 9", "1", 0, 0.56, "n", "\"All right then, but you won't get a better price...\"", 0},
        {"declined, draw 5 of 9", "2", 0, 0.55, "maybe", "\"Not ready for something better than a Dagger 4 yet, eh?\"",
         0},
        {"declined, draw 1 of 9", "1", 0, 0.0, "", "\"Not ready for something better than a Sword 4 yet, eh?\"", 0},
        {"declined, draw 9 of 9", "1", 0, 0.99, "no", "\"All right then, but you won't get a better price...\"", 0},
    };
    for (const Case& c : cases) {
        TownGame g;
        PlayerRecord& p = g.player();
        p.weapon = 4;
        p.secondaryWeapon = 4;
        p.totalTrickery = c.trickery;
        p.gold = 5;
        // The single draw is used whether the sale goes through or not, as the pending count of 0
        // at the end shows.
        g.t.random.push(c.draw);
        g.line("s");
        g.line(c.weaponClass);
        g.line(c.answer);
        g.line("t");
        const double start = g.t.clock.seconds();
        weaponShop(g.game);
        const std::string item = std::string(c.weaponClass) == "1" ? "Sword 4" : "Dagger 4";
        // Both carried weapons are listed, and the offer is 20 whichever hand is chosen.
        EXPECT_TRUE(g.sawLine("What do you want to sell? : 0 To sell none\n 1  - Sword 4\n 2  - Dagger 4\n? " +
                              std::string(c.weaponClass) + "\nSell your " + item + " for  20 ?\n" +
                              rightTrim("? " + std::string(c.answer))))
            << c.name << "\n"
            << g.seen();
        // The reference picks the slot of the chosen hand, so it can be checked as kept at 4 or
        // emptied to 0.
        int16_t& sold = std::string(c.weaponClass) == "1" ? p.weapon : p.secondaryWeapon;
        if (c.declined != nullptr) {
            EXPECT_TRUE(g.sawLine(rightTrim("? " + std::string(c.answer)) + "\n" + c.declined)) << c.name << "\n"
                                                                                                << g.seen();
            EXPECT_EQ(sold, 4) << c.name;
            EXPECT_EQ(p.gold, 5) << c.name;
        } else {
            // The convincing message appears only when the payment differs from the plain 20.
            EXPECT_EQ(g.saw("You manage to convince the shopkeeper your weapon is more valuble!"), c.paid != 20)
                << c.name;
            EXPECT_TRUE(g.sawLine("You sell the weapon for " + numberText(c.paid))) << c.name << "\n" << g.seen();
            EXPECT_EQ(sold, 0) << c.name;
            EXPECT_EQ(p.gold, 5 + c.paid) << c.name;
        }
        // The sale's own second and the menu's.
        EXPECT_EQ(g.t.clock.seconds(), start + 2) << c.name;
        EXPECT_EQ(g.t.random.pending(), 0u) << c.name;
    }
}

// Only a number that names an empty hand draws the "mate" refusal. Other answers go back to the
// menu without a word, and none of them reaches the sale offer.
TEST(WeaponShop, SellsOnlyAWeaponThatIsCarried) {
    struct Case {
        const char* weaponClass;
        bool refused;  // "You can't sell that, mate!"
    };
    const Case cases[] = {{"2", true}, {"0", false}, {"3", false}, {"-1", false}, {"x", false}};
    for (const Case& c : cases) {
        TownGame g;
        g.player().weapon = 3;
        g.player().secondaryWeapon = 0;
        g.player().gold = 5;
        g.line("s");
        g.line(c.weaponClass);
        g.line("t");
        weaponShop(g.game);
        EXPECT_EQ(g.sawLine("? " + std::string(c.weaponClass) + "\nYou can't sell that, mate!"), c.refused)
            << c.weaponClass << "\n"
            << g.seen();
        EXPECT_FALSE(g.saw("Sell your")) << c.weaponClass;
        EXPECT_EQ(g.player().weapon, 3);
        EXPECT_EQ(g.player().gold, 5);
        EXPECT_EQ(g.t.keys.pending(), 0u);
    }
}

// Selling weapon 2 pays 10, so the gold goes from 51 to 61. That frees the primary hand and leaves
// more than the 60 for weapon 3, ending with 1 gold.
TEST(WeaponShop, ASoldPrimaryWeaponCanBeBoughtAgain) {
    TownGame g;
    PlayerRecord& p = g.player();
    p.weapon = 2;  // worth 20, sells for 10
    p.gold = 51;
    g.t.random.push(0.9);
    g.line("s");
    g.line("1");
    g.line("y");
    g.line("b");
    g.line("1");
    g.line("3");  // costs 60
    g.line("y");
    g.line("t");
    weaponShop(g.game);
    EXPECT_EQ(p.weapon, 3);
    EXPECT_EQ(p.gold, 1);
}
