// The idle limit of a key wait: the warning a minute before, the end, and a key starting the count
// again.
#include <gtest/gtest.h>

#include "platform/IdleWatch.h"

using namespace wayfarers;

TEST(IdleWatch, WarnsAMinuteBeforeTheEndAndThenGivesUp) {
    IdleWatch idle(15 * 60.0, 1000.0);
    EXPECT_EQ(idle.millisecondsToNextStep(1000.0), 14 * 60 * 1000);
    EXPECT_EQ(idle.due(1000.0 + 14 * 60 - 1), IdleWatch::Step::None);
    EXPECT_EQ(idle.due(1000.0 + 14 * 60), IdleWatch::Step::Warn);
    EXPECT_TRUE(idle.warned());
    EXPECT_EQ(idle.secondsLeft(1000.0 + 14 * 60), 60);
    EXPECT_EQ(idle.due(1000.0 + 14 * 60 + 1), IdleWatch::Step::None) << "the warning comes once";
    EXPECT_EQ(idle.millisecondsToNextStep(1000.0 + 14 * 60 + 30), 30 * 1000);
    EXPECT_EQ(idle.secondsLeft(1000.0 + 14 * 60 + 59.5), 1);
    EXPECT_EQ(idle.due(1000.0 + 15 * 60), IdleWatch::Step::GiveUp);
}

TEST(IdleWatch, AKeyStartsTheCountAgainAndTakesTheWarningBack) {
    IdleWatch idle(2 * 60.0, 0.0);
    EXPECT_EQ(idle.due(61.0), IdleWatch::Step::Warn);
    idle.keyPressed(100.0);
    EXPECT_FALSE(idle.warned());
    EXPECT_EQ(idle.due(159.0), IdleWatch::Step::None);
    EXPECT_EQ(idle.due(160.0), IdleWatch::Step::Warn);
    EXPECT_EQ(idle.due(219.0), IdleWatch::Step::None);
    EXPECT_EQ(idle.due(220.0), IdleWatch::Step::GiveUp);
}

// A limit of a minute or less is warned of as soon as the wait begins.
TEST(IdleWatch, AShortLimitWarnsAtOnce) {
    for (const double limit : {60.0, 3.0}) {
        IdleWatch idle(limit, 50.0);
        EXPECT_EQ(idle.millisecondsToNextStep(50.0), 0) << limit;
        EXPECT_EQ(idle.due(50.0), IdleWatch::Step::Warn) << limit;
        EXPECT_EQ(idle.millisecondsToNextStep(50.0), static_cast<int>(limit * 1000)) << limit;
        EXPECT_EQ(idle.due(50.0 + limit), IdleWatch::Step::GiveUp) << limit;
    }
}

TEST(IdleWatch, NoLimitNeverWarnsNorGivesUp) {
    IdleWatch idle(0, 0.0);
    EXPECT_EQ(idle.millisecondsToNextStep(0.0), -1);
    EXPECT_EQ(idle.due(1e9), IdleWatch::Step::None);
}
