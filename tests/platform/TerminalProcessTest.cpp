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

#include "support/TestGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds PATIENCE{20};  // generous: the sanitizer build on a busy machine

// The game played in a pseudo-terminal of the given size, on a copy of the sample world.
class PlayedGame {
public:
    PlayedGame(int columns, int rows) {
        std::filesystem::copy(std::filesystem::path(WAYFARERS_SOURCE_DIR) / "data", world_.path(),
                              std::filesystem::copy_options::recursive);
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_CTYPE");
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const std::string world = world_.path().string();
            ::execl(WAYFARERS_BINARY, "wayfarers", "--world", world.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    ~PlayedGame() {
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }

    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }
    pid_t pid() const { return pid_; }

    // Reads what the program draws until `text` shows up after the last mark.
    bool waitFor(std::string_view text) {
        const auto deadline = Clock::now() + PATIENCE;
        while (output_.find(text, mark_) == std::string::npos) {
            if (Clock::now() >= deadline || !readSome(deadline)) return false;
        }
        return true;
    }

    // Reads for a short while longer, so a drawing that was under way has arrived.
    void settle() {
        const auto until = Clock::now() + std::chrono::milliseconds(300);
        while (Clock::now() < until && readSome(until)) {
        }
    }

    // Later waits look only at what is drawn from here on.
    void mark() { mark_ = output_.size(); }
    std::string sinceMark() const { return output_.substr(mark_); }

    void type(std::string_view keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    void resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &size);  // the program gets SIGWINCH
    }

    termios modes() const {
        termios modes{};
        ::tcgetattr(master_, &modes);
        return modes;
    }

    // The program's wait status once it has ended (reading its last output meanwhile), or -1.
    int finish() {
        const auto deadline = Clock::now() + PATIENCE;
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                finished_ = true;
                settle();
                return status;
            }
            readSome(Clock::now() + std::chrono::milliseconds(50));
        }
        return -1;
    }

    void hangUp() {
        ::close(master_);
        master_ = -1;
    }

private:
    bool readSome(Clock::time_point until) {
        if (master_ < 0) {
            ::usleep(50000);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd wanted{master_, POLLIN, 0};
        if (::poll(&wanted, 1, static_cast<int>(left > 0 ? left : 0)) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;  // the program has closed the terminal
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    wayfarers::testing::TemporaryFolder world_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool finished_ = false;
    std::string output_;
    std::size_t mark_ = 0;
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
    PlayedGame game(80, 30);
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
    PlayedGame game(60, 20);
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
    PlayedGame game(80, 30);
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
        PlayedGame game(80, 30);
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
    PlayedGame game(80, 30);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor(TITLE_PROMPT));
    game.hangUp();
    const int status = game.finish();
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

}  // namespace
