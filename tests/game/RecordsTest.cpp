/*
 * Checks record arithmetic on a TestGame: computeTotals for a real character and for an enemy,
 * formatTime reading a number as hours and hundredths of an hour, FixedText cutting stored text,
 * and the sizes of a game's per-player tables.
 */
#include <gtest/gtest.h>

#include "game/Totals.h"
#include "support/TestGame.h"
#include "players/CharacterClock.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

TEST(ComputeTotals, AddsStatsAndSkillsAndPricesARealCharacter) {
    TestGame t;
    PlayerRecord& p = t.player(1);
    p.real = 6;
    // Every stat and skill has a distinct value, so each expected total fits one stat-and-skill
    // pair only, e.g. weapon 11 = strength 10 + combat 1 and magic 47 = magic 40 + magic skill 7.
    p.strength = 10, p.intelligence = 20, p.agility = 30, p.magic = 40;
    p.combatSkill = 1, p.runningSkill = 2, p.toughnessSkill = 3, p.dodgeSkill = 4;
    p.trickerySkill = 5, p.personalitySkill = 6, p.magicSkill = 7;
    computeTotals(p);
    EXPECT_EQ(p.totalWeapon, 11);
    EXPECT_EQ(p.totalRunning, 32);
    EXPECT_EQ(p.totalToughness, 13);
    EXPECT_EQ(p.totalDodging, 34);
    EXPECT_EQ(p.totalTrickery, 25);
    EXPECT_EQ(p.totalPersonality, 26);
    EXPECT_EQ(p.totalMagic, 47);
    EXPECT_EQ(p.value, 50);
}

TEST(ComputeTotals, LeavesAnEnemysValueAndWraps) {
    TestGame t;
    PlayerRecord& enemy = t.player(0);
    enemy.real = 0;
    enemy.value = 123;
    enemy.level = 4;
    enemy.strength = 32000;
    enemy.combatSkill = 1000;
    computeTotals(enemy);
    EXPECT_EQ(enemy.value, 123);
    // 32000 + 1000 = 33000 does not fit in 16 bits, so it is expected to wrap to 33000 − 65536 =
    // −32536.
    EXPECT_EQ(enemy.totalWeapon, -32536);
}

TEST(FormatTime, HoursColonTwoDigitMinutes) {
    struct Case {
        int16_t t;
        const char* text;
    };
    // Minutes are the last two digits times 60 / 100, cut down: 905 gives 5 × 0.6 = 3, so 9:03.
    // Negatives divide downward, so −101 gives hour −2, remainder 99, 59 minutes.
    const Case cases[] = {{650, "6:30"},   {905, "9:03"},   {2399, "23:59"},    {0, "0:00"},
                          {2400, "24:00"}, {2450, "24:30"}, {32767, "327:40"},  {-1, "-1:59"},
                          {-100, "-1:00"}, {-101, "-2:59"}, {-32768, "-328:19"}};
    for (const Case& c : cases) EXPECT_EQ(formatTime(c.t), c.text) << c.t;
}

TEST(FixedText, CutsAtCapacityAndAtAZero) {
    FixedText<5> text = "abcdefgh";
    EXPECT_EQ(text.str(), "abcde");
    text = std::string("ab\0cd", 5);
    EXPECT_EQ(text.str(), "ab");
    FixedText<10> padded = "Bob   ";
    EXPECT_EQ(padded.trimmed(), "Bob");
}

TEST(RecordTable, HoldsRecordsZeroToPlayerCount) {
    TestGame t(3);
    EXPECT_EQ(t.game.records.size(), 4u);
    EXPECT_EQ(t.game.skillSlots.size(), 4u);
    EXPECT_EQ(t.game.world.inPlay.size(), 4u);
    EXPECT_THROW(t.game.player(4), std::out_of_range);
    EXPECT_THROW(t.game.player(-1), std::out_of_range);
}
