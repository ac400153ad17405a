// A group at one keyboard: --hotseat plays one run after another on the same world, handing over
// between them, and each run is a whole run of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <string_view>

#include "support/GamePrompts.h"
#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace {

using wayfarers::testing::DAY_QUESTION;
using wayfarers::testing::PlaySession;
using wayfarers::testing::TestWorld;
using wayfarers::testing::TITLE_PROMPT;

constexpr std::string_view HAND_OVER = "Next player: press Enter (q to stop)";

// Player 3 has a password, so a wrong one ends a run quickly (and saves nothing).
void writePlayerWithPassword(TestWorld& world) { world.writePlayer(3, "Aldric", "secret"); }

// From the title to the end of a run at the wrong password.
::testing::AssertionResult playToAWrongPassword(PlaySession& s) {
    if (auto r = s.press(TITLE_PROMPT, "x"); !r) return r;
    if (auto r = s.answer(DAY_QUESTION, "no"); !r) return r;
    if (auto r = s.answer("Choose player number", "3"); !r) return r;
    return s.answer("Enter password", "sesame");
}

TEST(Hotseat, ARunEndsWithItsLastWordsAndTheHandOverThenTheNextRunStartsAtTheTitle) {
    TestWorld world;
    writePlayerWithPassword(world);
    PlaySession s(world.path(), {"--hotseat"});
    ASSERT_TRUE(playToAWrongPassword(s));
    ASSERT_TRUE(s.press(HAND_OVER, "n"));  // any other key leaves the question as it is
    EXPECT_TRUE(s.view().shows("WRONG PASSWORD.")) << "the last words stay on the screen";
    ASSERT_TRUE(s.press(HAND_OVER, "\r"));
    // The next player's run is a run of its own, from the title and the day question on.
    ASSERT_TRUE(playToAWrongPassword(s));
    ASSERT_TRUE(s.press(HAND_OVER, "q"));
    int status = -1;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(wayfarers::testing::playerModes(s.game().modes())) << "the terminal is given back";
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

TEST(Hotseat, TheNextPlayerFindsTheDaySavedByTheOneBefore) {
    TestWorld world;
    writePlayerWithPassword(world);
    const std::string worldStateBefore = world.files().at("core/main.txt");
    PlaySession s(world.path(), {"--hotseat"});
    // The administration path writes the world state and ends the run; the next run reads it.
    ASSERT_TRUE(s.press(TITLE_PROMPT, "7"));
    ASSERT_TRUE(s.press("__________________ Press a key _____________", "7"));
    ASSERT_TRUE(s.answer(DAY_QUESTION, "no"));
    ASSERT_TRUE(s.answer("Press ENTER to start the game...", "Go away!"));
    ASSERT_TRUE(s.answer("Change StartUp message?", "yes"));
    ASSERT_TRUE(s.answer("New message:", "\"A fresh start for all\""));
    ASSERT_TRUE(s.answer("Alter number of players?", "no"));
    ASSERT_TRUE(s.answer("Increase day by one?", "no"));
    ASSERT_TRUE(s.answer("Change day to a new number?", "no"));
    ASSERT_TRUE(s.press("Press any key.", " "));
    ASSERT_TRUE(s.playUntil(HAND_OVER));
    EXPECT_NE(world.files().at("core/main.txt"), worldStateBefore);
    ASSERT_TRUE(s.press(HAND_OVER, "\r"));
    ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
    ASSERT_TRUE(s.playUntil(DAY_QUESTION));
    EXPECT_TRUE(s.wasShown("A fresh start for all")) << s.history();
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

TEST(Hotseat, CtrlCAtTheHandOverStopsAndGivesTheTerminalBack) {
    TestWorld world;
    writePlayerWithPassword(world);
    PlaySession s(world.path(), {"--hotseat"});
    ASSERT_TRUE(playToAWrongPassword(s));
    ASSERT_TRUE(s.press(HAND_OVER, "\x03"));
    const int status = s.game().finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(wayfarers::testing::playerModes(s.game().modes()));
}

TEST(Hotseat, WithoutItTheProgramEndsWithTheRun) {
    TestWorld world;
    writePlayerWithPassword(world);
    PlaySession s(world.path());
    ASSERT_TRUE(playToAWrongPassword(s));
    int status = -1;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(s.wasShown(HAND_OVER));
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

}  // namespace
