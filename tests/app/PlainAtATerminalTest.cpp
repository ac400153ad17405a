// The plain mode at a terminal, as a screen reader's user plays it: lines the terminal edits and
// echoes, the typing shown once, the password never, no escape sequence, and a hang-up that ends
// the run as at the full screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>

#include <string>

#include "support/PlayedGame.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

// Waits until the program waits for a line with `prompt` in what it wrote since the last line
// typed, then types `line` and Enter.
::testing::AssertionResult answer(PlayedGame& game, std::string_view prompt, std::string_view line) {
    if (!game.waitForKeyWait()) return ::testing::AssertionFailure() << "ended before \"" << prompt << "\"";
    if (game.sinceMark().find(prompt) == std::string::npos) {
        return ::testing::AssertionFailure() << "waits, but not at \"" << prompt << "\":\n" << game.sinceMark();
    }
    game.mark();
    game.type(std::string(line) + "\r");
    return ::testing::AssertionSuccess();
}

TEST(PlainAtATerminal, TheTypingShowsOnceThePasswordNeverAndAHangUpEndsTheRun) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret");
    const auto before = world.files();
    PlayedGame game(world.path(), {"--plain", "--no-delays"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(answer(game, "Press Z to skip intro, or any key to continue.", "x"));
    ASSERT_TRUE(answer(game, "Increase day by one?", "no"));
    ASSERT_TRUE(answer(game, "Choose player number ", "3"));
    ASSERT_TRUE(answer(game, "Enter password (blank if no password exists)? ", "secret"));
    ASSERT_TRUE(answer(game, "Do you want to change your password? ", "no"));
    ASSERT_TRUE(game.waitForKeyWait());
    const std::string& output = game.output();
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no escape sequence";
    EXPECT_NE(output.find("WAYFARERS\r\nPress Z to skip intro, or any key to continue.\r\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("\r\nChoose player number 3\r\nEnter password"), std::string::npos)
        << "the terminal's echo and Enter, and nothing of the game's own besides\n"
        << output;
    EXPECT_NE(output.find("Enter password (blank if no password exists)? Correct!\r\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("secret"), std::string::npos) << "the password is not echoed";
    const termios modes = game.modes();
    EXPECT_NE(modes.c_lflag & ECHO, 0u) << "the echo is back after the password";
    EXPECT_NE(modes.c_lflag & ICANON, 0u) << "the terminal edits the lines";

    game.hangUp();
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    auto after = world.files();
    after.erase("core/towntxt2.txt");  // this run's working board, which a run that does not save leaves
    EXPECT_TRUE(after == before) << "nothing saved";
}

// Ctrl-C while the password is typed, with the terminal's echo off: the echo comes back, and the
// program ends by the interrupt, as at the full screen.
TEST(PlainAtATerminal, CtrlCAtThePasswordGivesTheEchoBack) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret");
    PlayedGame game(world.path(), {"--plain", "--no-delays"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(answer(game, "Press Z to skip intro, or any key to continue.", "x"));
    ASSERT_TRUE(answer(game, "Increase day by one?", "no"));
    ASSERT_TRUE(answer(game, "Choose player number ", "3"));
    ASSERT_TRUE(game.waitForKeyWait());
    ASSERT_NE(game.sinceMark().find("Enter password"), std::string::npos) << game.sinceMark();
    EXPECT_EQ(game.modes().c_lflag & ECHO, 0u) << "no echo while the password is typed";
    game.type("sec\x03");
    const int status = game.finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_NE(game.modes().c_lflag & ECHO, 0u) << "the player's terminal echoes again";
    EXPECT_NE(game.output().find("interrupted; the run stopped without saving"), std::string::npos) << game.output();
}

}  // namespace
}  // namespace wayfarers::testing
