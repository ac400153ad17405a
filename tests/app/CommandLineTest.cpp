#include <gtest/gtest.h>

#include "support/ProgramRun.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/PlayedGame.h"
#include "support/TestGame.h"

namespace {

using Outcome = wayfarers::testing::ProgramOutcome;

Outcome run(const std::string& arguments) { return wayfarers::testing::runProgram(arguments); }

}  // namespace

TEST(CommandLine, HelpAndVersionSucceed) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--world DIR"), std::string::npos);
    EXPECT_NE(help.output.find("--no-delays"), std::string::npos);
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("wayfarers ", 0), 0u);
    // The short forms people type by habit.
    EXPECT_EQ(run("-h").output, help.output);
    EXPECT_EQ(run("-V").output, version.output);
}

TEST(CommandLine, UsageErrorsExitWithTwoAndShowTheUsage) {
    for (const char* arguments : {"--bogus", "--seed", "--seed abc", "--seed -4", "--world", "extra"}) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.output.find("Usage: wayfarers"), std::string::npos) << arguments;
    }
}

TEST(CommandLine, AMissingWorldFolderCannotBePlayed) {
    const Outcome outcome = run("--world /nonexistent/wayfarers-world");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("does not exist"), std::string::npos);
}

TEST(CommandLine, InputThatIsNotATerminalStopsCleanly) {
    wayfarers::testing::TemporaryFolder folder;
    const Outcome outcome = run("--world " + folder.path().string());
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.output.find("terminal"), std::string::npos);
    // Nothing was written into the world.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// At a terminal, in a folder without a world: one line naming the folder and the ways on, and the
// terminal never taken over.
TEST(CommandLine, AFolderWithoutAWorldIsRefusedBeforeTheTerminalIsTakenOver) {
    wayfarers::testing::TemporaryFolder folder;
    wayfarers::testing::PlayedGame game(folder.path());
    ASSERT_TRUE(game.started());
    const int status = game.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(game.output(), "wayfarers: there is no world in " + folder.path().string() +
                                 " (core/main.txt is missing there); give the folder of a world with --world DIR, or"
                                 " run ./play for the sample world\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}
