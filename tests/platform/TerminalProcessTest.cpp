// The real program in a pseudo-terminal: what the player sees, the keys it reads, resizing, and
// the terminal given back on every way the program can be stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/PlayedGame.h"
#include "support/TestWorld.h"

namespace {

using wayfarers::testing::PlayedGame;
using wayfarers::testing::TestWorld;

// The game played in a pseudo-terminal of the given size, on a copy of the sample world.
class SampleWorldGame : private TestWorld, public PlayedGame {
public:
    SampleWorldGame(int columns, int rows) : TestWorld(), PlayedGame(TestWorld::path(), {}, columns, rows) {}
};

constexpr std::string_view TITLE_PROMPT = "Press Z to skip intro, or any key to continue.";
constexpr std::string_view DAY_QUESTION = "Increase day by one?";
constexpr std::string_view LEAVE_FULL_SCREEN = "\x1b[?1049l";  // what xterm's rmcup starts with

// The player's own terminal modes: lines edited by the terminal, keys echoed, Ctrl-C a signal.
bool playerModes(const termios& modes) {
    const tcflag_t local = ICANON | ECHO | ISIG;
    return (modes.c_lflag & local) == local && (modes.c_iflag & ICRNL) != 0 && (modes.c_oflag & OPOST) != 0;
}

TEST(TerminalInPlay, TheTitleShowsAndKeysReachTheGame) {
    SampleWorldGame game(80, 30);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("WAYFARERS"));
    ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
    EXPECT_FALSE(playerModes(game.modes())) << "the game reads single keys without echo";
    game.type("x");
    ASSERT_TRUE(game.waitFor(DAY_QUESTION));
    game.mark();
    // A typed e acute is echoed as e acute; a euro sign has no place in the game's characters.
    game.type("y\xc3\xa9\xe2\x82\xac!");
    ASSERT_TRUE(game.waitFor("!"));
    EXPECT_NE(game.sinceMark().find("\xc3\xa9"), std::string::npos);
    EXPECT_EQ(game.sinceMark().find("\xe2\x82\xac"), std::string::npos);
}

TEST(TerminalInPlay, ATooSmallTerminalShowsTheNoticeUntilItIsLargeEnough) {
    SampleWorldGame game(60, 20);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("too small"));
    ASSERT_TRUE(game.waitFor("60 x 20"));
    EXPECT_NE(game.sinceMark().find("80 x 30"), std::string::npos);
    EXPECT_EQ(game.sinceMark().find(TITLE_PROMPT), std::string::npos);
    game.type("x");  // the player cannot see the game: this key is not an answer
    game.settle();
    game.mark();
    game.resize(79, 40);
    ASSERT_TRUE(game.waitFor("79 x 40"));
    game.mark();
    game.resize(80, 30);
    ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
    game.settle();
    EXPECT_EQ(game.sinceMark().find(DAY_QUESTION), std::string::npos) << "the game still waits at the title";
    game.type("x");
    EXPECT_TRUE(game.waitFor(DAY_QUESTION));
}

TEST(TerminalInPlay, ResizingRedrawsTheGame) {
    SampleWorldGame game(80, 30);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
    game.mark();
    game.resize(100, 40);
    EXPECT_TRUE(game.waitFor(TITLE_PROMPT));
}

struct Ending {
    const char* what;
    int signal;        // sent to the program, or 0 when the player types `keys`
    const char* keys;  // typed at the title
    bool endsBySignal; // the program ends by that signal (else: by a non-zero exit status)
    int exitStatus;    // the exit status, when it is known
};

TEST(TerminalInPlay, EveryWayOfStoppingTheProgramGivesTheTerminalBack) {
    const Ending endings[] = {
        {"Ctrl-C typed", 0, "\x03", true, 0},
        {"SIGINT", SIGINT, "", true, 0},
        {"SIGTERM", SIGTERM, "", true, 0},
        {"SIGHUP", SIGHUP, "", false, 3},
        {"SIGQUIT", SIGQUIT, "", false, -1},
        {"SIGSEGV", SIGSEGV, "", false, -1},
        {"SIGABRT", SIGABRT, "", false, -1},
        {"SIGFPE", SIGFPE, "", false, -1},
        {"SIGBUS", SIGBUS, "", false, -1},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        SampleWorldGame game(80, 30);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
        ASSERT_FALSE(playerModes(game.modes()));
        game.mark();
        if (ending.signal != 0) {
            ::kill(game.pid(), ending.signal);
        } else {
            game.type(ending.keys);
        }
        const int status = game.finish();
        ASSERT_NE(status, -1) << "the program did not end";
        EXPECT_TRUE(playerModes(game.modes()));
        EXPECT_NE(game.sinceMark().find(LEAVE_FULL_SCREEN), std::string::npos);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (ending.endsBySignal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == (ending.signal != 0 ? ending.signal : SIGINT));
            EXPECT_NE(game.sinceMark().find("without saving"), std::string::npos);
        } else if (ending.exitStatus >= 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ending.exitStatus);
        }
    }
}

TEST(TerminalInPlay, AHungUpTerminalEndsTheRunWithTheInputClosedStatus) {
    SampleWorldGame game(80, 30);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
    game.hangUp();
    const int status = game.finish();
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

}  // namespace
