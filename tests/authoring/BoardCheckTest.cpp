// The world checker reads the message board as the game does, a piece at a time: whatever the
// piece size, every value that straddles two pieces is read and judged as a whole, at its own
// line, and a board of any length is checked in the same small memory.
#include "authoring/WorldChecker.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/HeadlessGame.h"
#include "run/BoardFiles.h"
#include "support/SecretOutside.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using wayfarers::checkWorld;
using wayfarers::describeFault;
using wayfarers::WorldCheckOptions;
using wayfarers::testing::TemporaryFolder;

// The sample world, with a board of the test's own.
class BoardWorld {
public:
    explicit BoardWorld(const std::string& board) {
        fs::copy(fs::path(WAYFARERS_SOURCE_DIR) / "data", folder_.path(), fs::copy_options::recursive);
        std::ofstream(boardPath(), std::ios::binary | std::ios::trunc) << board;
    }
    const fs::path& root() const { return folder_.path(); }
    fs::path boardPath() const { return root() / "core" / "towntxt.txt"; }

    std::vector<std::string> faults(std::size_t piece = wayfarers::BOARD_PIECE) const {
        std::vector<std::string> result;
        for (const auto& fault : checkWorld(root(), WorldCheckOptions{piece})) result.push_back(describeFault(fault));
        return result;
    }

private:
    TemporaryFolder folder_;
};

// Sound entries and broken ones, with CR LF, bare LF and a lone CR between them, a text that runs
// over a line end and one longer than the game keeps of a value.
std::string mixedBoard() {
    return "0,1\r\n"                              // 1: a heading
           "1\r\n8,\"Aria: hello, all\"\r\n"      // 2-3: a message holding a comma
           "2,\"Brana ( 1)\",\"Aldric ( 1)\"\n"   // 4: a defeat notice, a bare line feed
           "1\r\n99,\"colour\"\r\n"               // 5-6: a colour outside 0..15
           "1\r\n8,\"a \"quoted\" word\"\r\n"     // 7-8: a double quote inside the text
           "1\r\n8,plain text\r\n"                // 9-10: an unquoted text
           "1\r\n8,\"open\r\nstill open\"\r\n"    // 11-13: a text over a line end
           "0,2\r\n1\r8,\"after a lone CR\"\r\n"  // 14-15: a heading, a lone carriage return
           "1\r\n8,\"" +
           std::string(5000, 'x') +
           "\"\r\n"                         // 16-17: longer than a value is kept
           "2,\"Only the loser\"\r\n7\r\n"  // 18-19: a number where the victor belongs
           "\"1\"\r\n";                     // 20: a kind in quotes ends the check
}

TEST(BoardCheck, EveryPieceSizeFindsTheSameFaultsAtTheSameLines) {
    const BoardWorld world(mixedBoard());
    const std::vector<std::string> expected = {
        "core/towntxt.txt:6: the colour 99 is outside 0..15",
        "core/towntxt.txt:8: a message: a double quote inside the text",
        "core/towntxt.txt:12: a message: the text runs over a line end (a double quote is missing or misplaced)",
        "core/towntxt.txt:19: the victor of a defeat notice: a number where a text belongs",
        "core/towntxt.txt:20: the kind of an entry: a text where a number belongs",
    };
    EXPECT_EQ(world.faults(), expected);
    for (const std::size_t piece : {1, 2, 3, 4, 5, 7, 8, 13, 16, 31, 64, 4095, 4096, 4097}) {
        EXPECT_EQ(world.faults(piece), expected) << "pieces of " << piece << " bytes";
    }
}

// A board that is there but cannot be read is said so at its own name, not taken for missing or
// for empty; a pipe in its place does not hold the check up.
TEST(BoardCheck, ABoardThatCannotBeReadIsSaidSo) {
    const wayfarers::testing::SecretOutside secret;
    BoardWorld linked("");
    fs::remove(linked.boardPath());
    secret.linkFrom(linked.root(), "core\\towntxt.txt");
    EXPECT_EQ(linked.faults(), (std::vector<std::string>{"core/towntxt.txt:1: the file cannot be read: a symbolic "
                                                         "link, which the game does not follow"}));
    BoardWorld piped("");
    fs::remove(piped.boardPath());
    ASSERT_EQ(::mkfifo(piped.boardPath().c_str(), 0600), 0);
    EXPECT_EQ(piped.faults(),
              (std::vector<std::string>{"core/towntxt.txt:1: the file cannot be read: not a regular file"}));
    BoardWorld missing("");
    fs::remove(missing.boardPath());
    EXPECT_EQ(missing.faults(), (std::vector<std::string>{"core/towntxt.txt:1: the file is missing"}));
}

// A board broken at every entry would list millions of faults; the first thousand of a file are
// listed, and one more line says that more follow.
TEST(BoardCheck, OnlyTheFirstThousandFaultsOfAFileAreListed) {
    std::string board;
    for (int i = 0; i < 1500; ++i) board += "1\r\n99,\"x\"\r\n";
    const BoardWorld world(board);
    const std::vector<std::string> faults = world.faults();
    ASSERT_EQ(faults.size(), 1001u);
    EXPECT_EQ(faults.front(), "core/towntxt.txt:2: the colour 99 is outside 0..15");
    EXPECT_EQ(faults[999], "core/towntxt.txt:2000: the colour 99 is outside 0..15");
    EXPECT_EQ(faults.back(), "core/towntxt.txt:2002: more faults follow; only the first 1000 of this file are listed");
}

// The memory the process may map at most: what it maps now, and a little more.
rlim_t mappedNowAndALittleMore(rlim_t more) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::atol(line.c_str() + 7)) * 1024 + more;
    }
    return RLIM_INFINITY;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// A board of 20 MB is checked, and copied as start-up copies it, by a process that may map only
// 16 MB more than it has mapped before it starts: neither holds the board in memory.
TEST(BoardCheck, ALongBoardIsCheckedAndCopiedInSmallMemory) {
    if (ADDRESS_SANITIZER) {
        GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory up front, so a limit on the mapped "
                        "memory cannot tell the checker's needs; the optimised and quick builds run this test";
    }
    const BoardWorld world("");
    {
        std::ofstream board(world.boardPath(), std::ios::binary | std::ios::trunc);
        board << "0,1\r\n";
        const std::string entry = "1\r\n8,\"Aria ( 1): a message of the day, as long as most are\"\r\n";
        for (std::size_t written = 0; written < 20 * 1024 * 1024; written += entry.size()) board << entry;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlim_t limit = mappedNowAndALittleMore(16 * 1024 * 1024);
        const rlimit mapped{limit, limit};
        if (::setrlimit(RLIMIT_AS, &mapped) != 0) ::_exit(10);
        wayfarers::TextOutput out;
        const int status = wayfarers::runWorldCheck(world.root(), out);
        if (status != 0 || !out.text().empty()) ::_exit(11);
        wayfarers::HeadlessGame headless(world.root(), 1);
        headless.game.world.currentDay = 1;
        wayfarers::startWorkingBoard(headless.game);
        if (headless.files.size("core\\towntxt2.txt") != headless.files.size("core\\towntxt.txt")) ::_exit(12);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit could be set, 11: the check failed, 12: the copy failed";
}

}  // namespace
