// How a run ends: the save first when the day is kept, then the last words; a hang-up at the
// save's key wait comes only once every file of the day is in place; a player who goes after
// logging in keeps the day so far.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "game/Console.h"
#include "game/RunEnd.h"
#include "platform/Terminal.h"
#include "players/PlayerFiles.h"
#include "run/RunEnding.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::filesUnder;
using wayfarers::testing::TestGame;

namespace {

// A terminal that has hung up: nothing is waiting, and every key wait finds the player gone.
class HungUpKeyboard : public Keyboard {
public:
    std::optional<int> poll() override { return std::nullopt; }
    int wait() override { throw PlayerGone{Departure::ConnectionLost}; }
};

void writeDay(TestGame& t) {
    t.writeFile("core\\main.txt", "\"Welcome\"\r\n1\r\n4\r\n");
    t.writeFile("core\\towntxt.txt", "yesterday's board");
    t.writeFile("core\\towntxt2.txt", "today's board");
}

}  // namespace

TEST(RunEnding, AKeptDayIsSavedThenTheLastWordsAreSaidOnAClearedWindow) {
    TestGame t(1);
    writeDay(t);
    t.player(1).name = "Aria";
    t.game.world.inPlay[1] = true;
    printLine(*t, "the day's last screen");
    t.keys.type("k");  // the save's key wait
    EXPECT_EQ(finishRun(*t, RunEnded{0, true, "You fall asleep.", "went to sleep"}), 0);
    EXPECT_EQ(t.rowText(10), "You fall asleep.");
    EXPECT_EQ(t.rowText(11), "");
    EXPECT_TRUE(t.fileExists(playerFileName(1)));
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "today's board");
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.keptNotes.endings, std::vector<std::string>{"went to sleep"}) << "told once the day is saved";
}

TEST(RunEnding, AnEndWithoutTheSaveWritesNothing) {
    TestGame t(1);
    writeDay(t);
    t.game.world.inPlay[1] = true;
    EXPECT_EQ(finishRun(*t, RunEnded{0, false, {}, "a wrong password"}), 0);
    EXPECT_EQ(t.keptNotes.endings, std::vector<std::string>{"a wrong password"});
    EXPECT_FALSE(t.fileExists(playerFileName(1)));
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "yesterday's board");
}

TEST(RunEnding, AHangUpAtTheSavesKeyWaitComesAfterEveryFileIsInPlace) {
    TestGame t(1);
    writeDay(t);
    HungUpKeyboard hungUp;
    t.useKeyboard(hungUp);
    t.game.world.currentDay = 4;
    t.game.world.inPlay[1] = true;
    t.player(1).name = "Aria";
    // Nobody is there to press a key: the wait passes, and the run ends as it would have.
    EXPECT_EQ(finishRun(*t, RunEnded{0, true, "You fall asleep.", "went to sleep"}), 0);
    EXPECT_TRUE(t.game.world.playerGone);
    EXPECT_EQ(t.rowText(10), "You fall asleep.");
    EXPECT_EQ(t.keptNotes.endings, std::vector<std::string>{"went to sleep"});
    EXPECT_TRUE(t.fileExists(playerFileName(1)));
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "today's board");
    EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n1\r\n4\r\n");
}

// However the player goes, the day so far is kept once a character has logged in, with words
// that say what happened; before that nothing is saved. Only the idle limit ends with status 0.
TEST(RunEnding, APlayerWhoGoesKeepsTheDayOnlyOnceLoggedIn) {
    struct Case {
        Departure how;
        const char* words;
        int status;
        const char* recorded;  // how the run ended, in its recording
    };
    const Case cases[] = {
        {Departure::ConnectionLost, "The connection was lost; your day so far is saved.", INPUT_CLOSED_STATUS,
         "the connection was lost"},
        {Departure::Interrupted, "The game was interrupted; your day so far is saved.", INPUT_CLOSED_STATUS,
         "interrupted"},
        {Departure::Terminated, "The game was stopped; your day so far is saved.", INPUT_CLOSED_STATUS, "stopped"},
        {Departure::Idle, "You were away from the keyboard too long; your day so far is saved.", 0,
         "away from the keyboard too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        TestGame t(1);
        const RunEnded before = endingAfterDeparture(*t, c.how);
        EXPECT_FALSE(before.saveWorld);
        EXPECT_TRUE(before.lastWords.empty());
        EXPECT_EQ(before.status, c.status);
        EXPECT_EQ(before.how, std::string(c.recorded) + " before log-in");
        t.game.world.dayUnderWay = true;
        const RunEnded after = endingAfterDeparture(*t, c.how);
        EXPECT_TRUE(after.saveWorld);
        EXPECT_EQ(after.lastWords, c.words);
        EXPECT_EQ(after.status, c.status);
        EXPECT_EQ(after.how, c.recorded);
    }
}

namespace {

// Disk steps of the save, counted, and the one that fails with `failWith`.
int stepsSoFar = 0;
int failAtStep = 0;
int failWith = 0;

int countOrFail(const std::filesystem::path&) { return ++stepsSoFar == failAtStep ? failWith : 0; }

// A day to be saved: two players in play, the clans, the world-state file and both boards.
void prepareDay(TestGame& t) {
    t.writeFile("core\\main.txt", "\"Welcome\"\r\n3\r\n4\r\n");
    t.writeFile("core\\towntxt.txt", "0,3\r\n1\r\n8,\"yesterday\"\r\n");
    t.writeFile("core\\towntxt2.txt", "0,3\r\n1\r\n8,\"yesterday\"\r\n0,4\r\n1\r\n8,\"today\"\r\n");
    for (int c = 1; c <= 4; ++c) t.writeFile("core\\clans\\clan" + std::to_string(c) + ".txt", "\"Old\"\r\n1\r\n");
    for (int n = 1; n <= 3; ++n) {
        t.player(n).name = "Player " + std::to_string(n);
        t.writeFile(playerFileName(n), "old player " + std::to_string(n));
    }
    t.game.world.currentDay = 4;
    t.game.world.inPlay[1] = true;
    t.game.world.inPlay[3] = true;
    for (int c = 1; c <= 4; ++c) t.game.clans[static_cast<std::size_t>(c)].name = "New";
}

}  // namespace

TEST(RunEnding, AFileThatCannotBeWrittenStopsTheSaveWithEveryFileOldOrNew) {
    // The files before the save, and after a save that succeeds.
    TestGame before(3);
    prepareDay(before);
    const auto old = filesUnder(before.folder.path());
    TestGame saved(3);
    prepareDay(saved);
    saved.keys.type("k");
    stepsSoFar = 0;
    failAtStep = 0;
    setDiskStepHook(&countOrFail);
    EXPECT_EQ(finishRun(*saved, RunEnded{0, true, {}}), 0);
    setDiskStepHook(nullptr);
    const int steps = stepsSoFar;
    const auto fresh = filesUnder(saved.folder.path());
    ASSERT_GT(steps, 10);

    int reported = 0;
    for (int error : {ENOSPC, EIO}) {
        for (int step = 1; step <= steps; ++step) {
            TestGame t(3);
            prepareDay(t);
            t.keys.type("kk");
            stepsSoFar = 0;
            failAtStep = step;
            failWith = error;
            setDiskStepHook(&countOrFail);
            std::string reason;
            try {
                finishRun(*t, RunEnded{0, true, {}});
            } catch (const WorldNotSaved& failure) {
                reason = failure.reason;
            }
            setDiskStepHook(nullptr);
            const std::string at = std::to_string(error) + " at step " + std::to_string(step);
            // A failure of a step that only makes a rename durable does not lose the file.
            if (reason.empty()) continue;
            ++reported;
            EXPECT_NE(reason.find(": " + std::string(std::strerror(error))), std::string::npos) << at << ": " << reason;
            EXPECT_NE(reason.find("core/"), std::string::npos) << at << ": " << reason;
            EXPECT_TRUE(t.windowText().find("The day could not be saved:") != std::string::npos) << at;
            // Each line of the explanation fits the screen's width.
            EXPECT_NE(t.windowText().find("this run's\nmessage board is kept beside the board.\n"), std::string::npos)
                << at << "\n"
                << t.dump();
            const auto now = filesUnder(t.folder.path());
            for (const auto& [name, contents] : now) {
                const bool isOld = old.count(name) && old.at(name) == contents;
                const bool isNew = fresh.count(name) && fresh.at(name) == contents;
                EXPECT_TRUE(isOld || isNew) << name << " is neither old nor new, " << at;
            }
            // Nothing is wiped: every file of the world is still there, and the day's posts are kept
            // on one board or the other.
            for (const auto& [name, contents] : old) {
                if (name == "core/towntxt2.txt") continue;
                EXPECT_TRUE(now.count(name)) << name << " was wiped, " << at;
            }
            const bool postsKept =
                (now.count("core/towntxt2.txt") && now.at("core/towntxt2.txt").find("today") != std::string::npos) ||
                now.at("core/towntxt.txt").find("today") != std::string::npos;
            EXPECT_TRUE(postsKept) << at;
        }
    }
    // Every step but those that only make a finished rename durable is reported.
    EXPECT_GT(reported, steps);
}

// The world folder is the world, whatever its name: renamed while the day was played, the day is
// saved into it under its new name and nothing appears at the old one. With its core folder gone,
// the save stops at the first file, naming it, and makes no folder again.
TEST(RunEnding, TheDayIsSavedIntoTheWorldFolderItStartedInWhateverItsNameNow) {
    TestGame saved(3);
    prepareDay(saved);
    saved.keys.type("k");
    ASSERT_EQ(finishRun(*saved, RunEnded{0, true, {}}), 0);
    const auto fresh = filesUnder(saved.folder.path());

    TestGame t(3);
    prepareDay(t);
    t.keys.type("k");
    const std::filesystem::path moved = t.folder.path().string() + "-moved";
    std::filesystem::rename(t.folder.path(), moved);
    EXPECT_EQ(finishRun(*t, RunEnded{0, true, {}}), 0);
    EXPECT_FALSE(std::filesystem::exists(t.folder.path()));
    EXPECT_EQ(filesUnder(moved), fresh);
    std::filesystem::rename(moved, t.folder.path());  // for the folder's own clean-up

    TestGame gone(3);
    prepareDay(gone);
    gone.keys.type("kk");
    std::filesystem::remove_all(gone.folder.path() / "core");
    try {
        finishRun(*gone, RunEnded{0, true, {}});
        FAIL() << "a day was saved into a world without its core folder";
    } catch (const WorldNotSaved& failure) {
        EXPECT_EQ(failure.reason, "core/player1.sav: No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(gone.folder.path() / "core"));
}
