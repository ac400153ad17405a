// Character files edited to hold figures no play can reach: the game reads them, shows them
// and settles the character without arithmetic going out of range.
#include <gtest/gtest.h>

#include <climits>

#include "game/SkillTable.h"
#include "players/LevelUp.h"
#include "players/PlayerFiles.h"
#include "players/StatsSheet.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

// The experience a level needs, counted in 32 bits: a level too high for that needs more than
// any experience can hold, so the threshold stays at the largest 32-bit value.
TEST(BadPlayerFiles, LevelThresholdsOfHugeLevelsStayInRange) {
    const std::pair<int16_t, int32_t> cases[] = {
        {4634, 2147395600}, {4635, INT32_MAX}, {32767, INT32_MAX}, {-32768, INT32_MAX}, {-3, 900}, {0, 0},
    };
    for (const auto& [level, threshold] : cases) EXPECT_EQ(levelThreshold(level), threshold) << level;
}

TEST(BadPlayerFiles, ACharacterOfAHugeLevelIsSettledAndShown) {
    for (const int16_t level : {int16_t{32767}, int16_t{-32768}, int16_t{4635}}) {
        TestGame t;
        initSkillTable(*t);
        PlayerRecord& p = t.player(1);
        p.name = "Edited";
        p.real = 1;
        p.level = level;
        p.experience = 32767;
        p.endurance = 10;
        p.health = 10;
        ASSERT_TRUE(savePlayer(*t, 1, "core\\player1.sav"));
        t.player(1) = PlayerRecord{};
        loadPlayer(*t, 1, "core\\player1.sav");
        ASSERT_EQ(t.player(1).level, level);
        settleCharacter(*t, 1);
        EXPECT_EQ(t.player(1).level, level) << "no experience reaches such a level's threshold";
        t.keys.type("abc");
        showStats(*t, 1);
        EXPECT_EQ(t.keys.pending(), 0u);
    }
}
