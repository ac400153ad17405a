/*
 * Checks the town's pure price rules. These are buying, selling and analysis prices from an item
 * value and a personality, a sale price raised by trickery, and how long a shop list is for a
 * level. Each test runs a table of inputs against the expected integer results.
 */
#include <gtest/gtest.h>

#include "town/ShopPrices.h"

using namespace wayfarers;

// Buying is value * 400 / personality, and selling is value * personality / 400, both truncated.
// The fee is a tenth of selling. For example, value 100 at personality 300 gives 40000 / 300 =
// 133, selling 75 and fee 7, and 7 at 123 gives 22, 2 and 0.
TEST(ShopPrices, FollowTheValueAndThePersonality) {
    struct Case {
        int16_t value, personality;
        int16_t buying, selling, fee;
    };
    const Case cases[] = {
        {100, 200, 200, 50, 5},
        {100, 400, 100, 100, 10},
        {100, 300, 133, 75, 7},
        {7, 123, 22, 2, 0},
        {0, 200, 0, 0, 0},
        {19, 200, 38, 9, 0},
        // A personality of 0 or less prices as 1.
        {1, 0, 400, 0, 0},
        {100, -50, 32767, 0, 0},
        {4000, 1, 32767, 10, 1},
        // Prices stop at 32767, and a negative value costs and pays nothing.
        {30000, 100, 32767, 7500, 750},
        {32767, 32767, 399, 32767, 32767},  // the real division lands just below 400
        {-100, 200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buyingPrice(c.value, c.personality), c.buying) << c.value << "/" << c.personality;
        EXPECT_EQ(sellingPrice(c.value, c.personality), c.selling) << c.value << "/" << c.personality;
        EXPECT_EQ(analysisFee(c.value, c.personality), c.fee) << c.value << "/" << c.personality;
    }
}

// The price is scaled by trickery / 100 and truncated, so 33 at 150 gives 49. A trickery of 0 or
// less gives 0, and results stop at 32767.
TEST(ShopPrices, TrickeryTalksUpASale) {
    struct Case {
        int16_t price, trickery, convinced;
    };
    const Case cases[] = {{50, 200, 100}, {50, 100, 50}, {50, 150, 75},      {33, 150, 49},
                          {50, 0, 0},     {50, -100, 0}, {20000, 300, 32767}};
    for (const Case& c : cases) {
        EXPECT_EQ(convincedPrice(c.price, c.trickery), c.convinced) << c.price << "/" << c.trickery;
    }
}

// The length is level + 4, held between the shortest and longest lengths and then at most entries
// - 1. Level 7 in 3..12 gives 11, level 20 with 9 entries gives 8, and 1 or 0 entries give 0.
TEST(ShopPrices, ListLengthsFollowTheLevelWithinTheShopAndTheCatalogue) {
    struct Case {
        int16_t level;
        int shortest, longest, entries, length;
    };
    const Case cases[] = {
        {0, 3, 12, 13, 4},   {7, 3, 12, 13, 11},  {8, 3, 12, 13, 12},     {-20, 3, 12, 13, 3}, {0, 2, 14, 15, 4},
        {10, 2, 14, 15, 14}, {20, 2, 14, 15, 14}, {-20, 2, 14, 15, 2},    {20, 2, 14, 9, 8},   {0, 3, 12, 2, 1},
        {0, 3, 12, 1, 0},    {0, 3, 12, 0, 0},    {32767, 3, 12, 13, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listLength(c.level, c.shortest, c.longest, c.entries), c.length)
            << c.level << " " << c.shortest << ".." << c.longest << " of " << c.entries;
    }
}
