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

#include "support/GamePrompts.h"
#include "support/PlaySession.h"
#include "support/PlayedGame.h"
#include "support/TestWorld.h"

namespace {

using wayfarers::testing::DAY_QUESTION;
using wayfarers::testing::PlayedGame;
using wayfarers::testing::PlaySession;
using wayfarers::testing::TestWorld;
using wayfarers::testing::TITLE_PROMPT;

// The game played in a pseudo-terminal of the given size, on a copy of the sample world.
class SampleWorldGame : private TestWorld, public PlayedGame {
public:
    SampleWorldGame(int columns, int rows) : TestWorld(), PlayedGame(TestWorld::path(), {}, columns, rows) {}
};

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

// A resize can come at any moment of a drawing or a key read, also just as the game goes back to
// reading keys; each one is drawn, at once, with no key pressed.
TEST(TerminalInPlay, EveryResizeRedrawsTheGameWhenItComes) {
    SampleWorldGame game(80, 30);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
    for (int resize = 1; resize <= 12; ++resize) {
        SCOPED_TRACE(resize);
        game.mark();
        game.resize(resize % 2 == 1 ? 100 : 90, resize % 2 == 1 ? 40 : 35);
        ASSERT_TRUE(game.waitFor(TITLE_PROMPT)) << "not drawn again after the resize";
    }
}

struct Ending {
    const char* what;
    int signal;         // sent to the program, or 0 when the player types `keys`
    const char* keys;   // typed at the title
    bool endsBySignal;  // the program ends by that signal (else: by a non-zero exit status)
    int exitStatus;     // the exit status, when it is known
};

TEST(TerminalInPlay, EveryWayOfStoppingTheProgramGivesTheTerminalBack) {
    const Ending endings[] = {
        {"Ctrl-C typed", 0, "\x03", true, 0}, {"SIGINT", SIGINT, "", true, 0},     {"SIGTERM", SIGTERM, "", true, 0},
        {"SIGHUP", SIGHUP, "", false, 3},     {"SIGQUIT", SIGQUIT, "", false, -1}, {"SIGSEGV", SIGSEGV, "", false, -1},
        {"SIGABRT", SIGABRT, "", false, -1},  {"SIGFPE", SIGFPE, "", false, -1},   {"SIGBUS", SIGBUS, "", false, -1},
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

// A terminal that cannot put its cursor anywhere would show a blank screen waiting for keys that
// cannot be seen: refused with one line, as an unknown terminal type is.
TEST(TerminalInPlay, ATerminalThatCannotMoveItsCursorIsRefused) {
    struct Case {
        const char* type;
        const char* said;
    };
    const Case cases[] = {
        {"TERM=dumb",
         "wayfarers: this terminal (TERM=dumb) cannot move its cursor, which the game needs; play in a "
         "full-screen terminal such as xterm\r\n"},
        {"TERM=no-such-terminal-type", "wayfarers: cannot use this terminal (TERM=no-such-terminal-type)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TestWorld world;
        PlayedGame game(world.path(), {}, 80, 30, {c.type});
        ASSERT_TRUE(game.started());
        const int status = game.finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(game.output(), c.said);
        EXPECT_TRUE(playerModes(game.modes()));
    }
}

// Keys as an xterm sends them once the game has switched its keypad on.
struct SentKey {
    const char* what;
    std::string_view bytes;
};

constexpr SentKey KEYS_WITHOUT_A_CHARACTER[] = {
    {"arrow up", "\x1bOA"}, {"arrow left", "\x1bOD"},   {"F1", "\x1bOP"},
    {"F5", "\x1b[15~"},     {"Home", "\x1bOH"},         {"End", "\x1bOF"},
    {"Page Up", "\x1b[5~"}, {"Page Down", "\x1b[6~"},   {"Insert", "\x1b[2~"},
    {"Delete", "\x1b[3~"},  {"Escape", "\x1b"},         {"Ctrl-A", "\x01"},
    {"Ctrl-D", "\x04"},     {"a Latin-1 byte", "\xe9"}, {"a euro sign", "\xe2\x82\xac"},
};

TEST(TerminalKeysInPlay, EveryKeyContinuesAtTheTitle) {
    for (const SentKey& key : KEYS_WITHOUT_A_CHARACTER) {
        SCOPED_TRACE(key.what);
        TestWorld world;
        PlaySession s(world.path());
        ASSERT_TRUE(s.press(TITLE_PROMPT, key.bytes));
        ASSERT_TRUE(s.answer(DAY_QUESTION, "no"));
    }
}

TEST(TerminalKeysInPlay, AnArrowOrAFunctionKeyContinuesAtPressAnyKey) {
    for (const std::string_view key : {"\x1bOB", "\x1bOQ"}) {
        TestWorld world;
        PlaySession s(world.path());
        ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
        ASSERT_TRUE(s.answer(DAY_QUESTION, "no"));
        ASSERT_TRUE(s.answer("Choose player number", "2"));
        ASSERT_TRUE(s.answer("Enter password", ""));
        ASSERT_TRUE(s.answer("Do you want to change your password", "yes"));
        ASSERT_TRUE(s.answer("New password", "Lantern"));
        ASSERT_TRUE(s.answer("Retype password:", "lantern"));
        ASSERT_TRUE(s.press("Press any key.", key));
        ASSERT_TRUE(s.answer("Enter your name:", "Mirela"));
    }
}

// A byte that makes no character in the player's locale is a key the typed line ignores: the
// run goes on, Backspace after it changes nothing, and it never becomes part of an answer.
TEST(TerminalKeysInPlay, BytesThatMakeNoCharacterAreIgnoredAtTypedPrompts) {
    struct Case {
        const char* what;
        const char* locale;
        std::string_view typed;
    };
    const Case cases[] = {
        {"e acute typed in UTF-8 under LANG=C", "LANG=C", "\xc3\xa9"},
        {"a Latin-1 e acute in a UTF-8 locale", "LANG=C.UTF-8", "\xe9"},
        {"a UTF-8 sequence broken off", "LANG=C.UTF-8", "\xe2\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        PlaySession s(world.path(), {}, {c.locale});
        ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
        ASSERT_TRUE(s.press(DAY_QUESTION, c.typed));
        ASSERT_TRUE(s.press(DAY_QUESTION, "\x7f"));
        ASSERT_TRUE(s.answer(DAY_QUESTION, "no"));
        ASSERT_TRUE(s.press("Choose player number", c.typed));
        ASSERT_TRUE(s.answer("Choose player number", "2"));
        ASSERT_TRUE(s.answer("Enter password", ""));
    }
}

// With hang-ups ignored (as under nohup) no signal ends the run: the game itself must see that
// the terminal is gone, and end as an input that ended does.
TEST(TerminalKeysInPlay, AHungUpTerminalIsTheEndOfTheInputEvenWithoutTheSignal) {
    TestWorld world;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 30;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGHUP, SIG_IGN);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        const std::string folder = world.path().string();
        ::execl(WAYFARERS_BINARY, "wayfarers", "--world", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + wayfarers::testing::PATIENCE;
    while (output.find(TITLE_PROMPT) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_NE(output.find(TITLE_PROMPT), std::string::npos);
    ::close(master);
    int status = -1;
    while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) ::usleep(10000);
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

}  // namespace
