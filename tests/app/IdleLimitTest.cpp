// The idle limit in the real program: a run that has waited too long for a key warns, then ends as
// a hang-up does (the day so far saved once a character has logged in), and a key starts the
// count again. The limits here are a fraction of a minute, so the warning shows at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/GamePrompts.h"
#include "support/PlainSession.h"
#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

constexpr std::string_view WARNING = "Are you still there? Press a key, or the game ends in";

TEST(IdleLimit, BeforeLogInTheRunEndsWithNothingSaved) {
    TestWorld world;
    const auto before = world.files();
    PlaySession s(world.path(), {"--idle-minutes", "0.05"});  // three seconds
    ASSERT_TRUE(s.game().waitFor(TITLE_PROMPT));
    ASSERT_TRUE(s.game().waitFor(WARNING));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(playerModes(s.game().modes()));
    EXPECT_NE(s.game().output().find("no key was pressed for too long; the run stopped without saving"),
              std::string::npos)
        << s.game().output();
    auto after = world.files();
    after.erase("core/towntxt2.txt");
    EXPECT_EQ(after, before);
}

TEST(IdleLimit, AfterLogInTheDaySoFarIsSaved) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret");
    const int day = worldDay(world);
    PlaySession s(world.path(), {"--idle-minutes", "0.05"});
    ASSERT_TRUE(logIn(s, "yes", 3, "secret"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(s.game().output().find("You were away from the keyboard too long; your day so far is saved."),
              std::string::npos);
    EXPECT_EQ(worldDay(world), day + 1);
    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value());
    EXPECT_EQ(aldric->playerDay, day + 1);
}

// Keys keep the run going: each one starts the count again, and the warning goes.
TEST(IdleLimit, EveryKeyStartsTheCountAgain) {
    TestWorld world;
    PlaySession s(world.path(), {"--idle-minutes", "0.05"});
    ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
    ASSERT_TRUE(s.game().waitFor(DAY_QUESTION));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < until) {
        s.game().type("n");
        s.game().settle();
        ASSERT_FALSE(s.game().finished()) << "ended although keys kept coming";
    }
    s.game().type("o\r");
    ASSERT_TRUE(s.game().waitFor("Choose player number"));
    EXPECT_FALSE(s.game().finished());
}

// The plain mode counts the same idle time while it waits for a line, and warns in a line.
TEST(IdleLimit, ThePlainModeWarnsInALineAndEndsTheSameWay) {
    TestWorld world;
    PlainSession s(world.path(), {"--idle-minutes", "0.05"});
    ASSERT_TRUE(s.started());
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(s.output().find("Are you still there? Type a line, or the game ends in 3 seconds."), std::string::npos)
        << s.output();
    EXPECT_NE(s.errors().find("no key was pressed for too long; the run stopped without saving"), std::string::npos)
        << s.errors();
}

}  // namespace
}  // namespace wayfarers::testing
