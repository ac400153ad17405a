// Nothing is lost when the program dies: the end-of-run save is killed (SIGKILL) just before
// each of its steps on disk, and every world file is then whole, its old or its new version, and
// the next run starts and logs in. And one world plays one game at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "game/Game.h"
#include "game/HeadlessGame.h"
#include "run/WorldStateFile.h"
#include "support/PlaySession.h"
#include "players/PlayerFiles.h"
#include "run/WorldSave.h"
#include "support/TestWorld.h"
#include "run/BoardFiles.h"
#include "town/Clans.h"
#include "town/MessageBoard.h"

namespace wayfarers::testing {
namespace {

using Files = std::map<std::string, std::string>;

// The steps on disk counted so far in this process, and the one to die at (0: none).
int stepsSoFar = 0;
int dieAtStep = 0;

int signalAtStep = 0;  // the step before which a termination is sent, 0 for none

int countOrDie(const std::filesystem::path&) {
    ++stepsSoFar;
    if (stepsSoFar == dieAtStep) ::raise(SIGKILL);
    if (stepsSoFar == signalAtStep) ::raise(SIGTERM);
    return 0;
}

// A run's end, as a child process: the world read as a run reads it, a day's changes (a player
// richer and later, another player fought, clan points moved, a post on the working board, the
// day advanced), then saveWorld. Dies at step `dieAt`, or reports the number of steps on `report`.
[[noreturn]] void saveADay(const std::filesystem::path& world, int dieAt, int report) {
    HeadlessGame headless(world);
    Game& game = headless.game;
    const auto state = readWorldStateFile(game);
    game.createTables(state->playerCount);
    game.world.currentDay = static_cast<int16_t>(state->currentDay + 1);
    loadClans(game);
    for (int16_t i = 1; i <= game.world.playerCount; ++i) loadPlayer(game, i, playerFileName(i));
    startWorkingBoard(game);
    game.world.currentPlayer = 3;
    game.world.inPlay[3] = true;
    game.world.inPlay[5] = true;
    game.player(3).gold = static_cast<int16_t>(game.player(3).gold + 25);
    game.player(3).timeOfDay = 1730;
    game.player(5).health = 3;
    awardClanPoints(game, 2, 1);
    postBoardEntry(game, "core\\towntxt2.txt", 2, "Brana ( 1) of Titania's followers",
                   "Aldric ( 1) of Strogrim's brothers");
    headless.keys.type(" ");  // the save's key wait

    stepsSoFar = 0;
    dieAtStep = dieAt;
    setDiskStepHook(&countOrDie);
    saveWorld(game);
    setDiskStepHook(nullptr);
    if (report >= 0) {
        const std::string count = std::to_string(stepsSoFar);
        if (::write(report, count.data(), count.size()) < 0) ::_exit(2);
    }
    ::_exit(0);
}

// Runs saveADay in a child process; the wait status. `signalAt` sends the child a termination
// before that step.
int saveInChild(const std::filesystem::path& world, int dieAt, int* steps = nullptr, int signalAt = 0) {
    signalAtStep = signalAt;
    int pipeEnds[2] = {-1, -1};
    if (steps != nullptr && ::pipe(pipeEnds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (steps != nullptr) ::close(pipeEnds[0]);
        saveADay(world, dieAt, steps != nullptr ? pipeEnds[1] : -1);
    }
    if (steps != nullptr) {
        ::close(pipeEnds[1]);
        char buffer[32] = {};
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
        ::close(pipeEnds[0]);
        *steps = n > 0 ? std::atoi(buffer) : 0;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

void writeTwoPlayers(TestWorld& world) {
    world.writePlayer(3, "Aldric", "secret", [](PlayerRecord& p, SkillSlotRow&) { p.level = 1; });
    world.writePlayer(5, "Brana", "", [](PlayerRecord& p, SkillSlotRow&) {
        p.level = 1;
        p.clan = 2;
    });
}

// The files a save leaves only while it works: this run's working board, the backup of the
// board, and a temporary file not yet renamed into place.
bool isWorkFile(const std::string& name) {
    return name == "core/towntxt2.txt" || name == "core/towntxt0.txt" || name.find(".tmp-") != std::string::npos;
}

Files worldFiles(const Files& all) {
    Files kept;
    for (const auto& [name, contents] : all) {
        if (!isWorkFile(name)) kept[name] = contents;
    }
    return kept;
}

TEST(NothingLost, KilledAtEveryStepOfTheSaveEachFileIsItsOldOrItsNewVersionAndTheNextRunStarts) {
    TestWorld reference;
    writeTwoPlayers(reference);
    const Files before = worldFiles(reference.files());
    int steps = 0;
    const int status = saveInChild(reference.path(), 0, &steps);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Files after = worldFiles(reference.files());
    ASSERT_GT(steps, 10) << "the save's steps were not counted";

    // What the save changes: the two players, the clans, the day, the board.
    std::set<std::string> changed;
    for (const auto& [name, contents] : after) {
        if (!before.count(name) || before.at(name) != contents) changed.insert(name);
    }
    EXPECT_EQ(changed, (std::set<std::string>{"core/clans/clan1.txt", "core/clans/clan2.txt", "core/main.txt",
                                              "core/player3.sav", "core/player5.sav", "core/towntxt.txt"}));
    EXPECT_EQ(before.size(), after.size());

    std::set<Files> started;  // world states the next run has been seen to start on
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step) + " of " + std::to_string(steps));
        TestWorld world;
        writeTwoPlayers(world);
        const int killed = saveInChild(world.path(), step);
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);

        const Files left = world.files();
        for (const auto& [name, contents] : before) {
            ASSERT_TRUE(left.count(name)) << name << " is missing";
            const bool whole = left.at(name) == contents || left.at(name) == after.at(name);
            EXPECT_TRUE(whole) << name << " is neither its old nor its new version:\n" << left.at(name);
        }
        for (const auto& [name, contents] : left) {
            EXPECT_TRUE(before.count(name) || isWorkFile(name)) << "a stray file " << name;
        }

        // The next run starts, and Aldric logs in whichever version of him is on disk. Many steps
        // leave the same files; each different world is played once.
        if (!started.insert(worldFiles(left)).second) continue;
        PlaySession next(world.path());
        ASSERT_TRUE(next.press("Press Z to skip intro", "x"));
        ASSERT_TRUE(next.answer("Increase day by one?", "no"));
        ASSERT_TRUE(next.answer("Choose player number", "3"));
        ASSERT_TRUE(next.answer("Enter password", "secret"));
        ASSERT_TRUE(next.answer("Do you want to change your password", "no"));
        ASSERT_TRUE(next.answer("(N)ew player", "l"));
        ASSERT_TRUE(next.playUntil("What do you want to do?"));
        EXPECT_TRUE(next.view().shows("You are standing inside the wreckage of Alloshire."));
    }
    EXPECT_GE(started.size(), 3u) << "the kills met the old world, the new one and some between";
}

TEST(NothingLost, ATerminationDuringTheSaveWaitsUntilEveryFileIsWritten) {
    TestWorld reference;
    writeTwoPlayers(reference);
    int steps = 0;
    ASSERT_EQ(saveInChild(reference.path(), 0, &steps), 0);
    const Files after = worldFiles(reference.files());
    for (int step : {1, steps / 2, steps - 1}) {
        SCOPED_TRACE("terminated before step " + std::to_string(step) + " of " + std::to_string(steps));
        TestWorld world;
        writeTwoPlayers(world);
        const int ended = saveInChild(world.path(), 0, nullptr, step);
        // The termination acts, but only once the save is done: every file is its new version.
        ASSERT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM);
        EXPECT_EQ(worldFiles(world.files()), after);
    }
}

TEST(NothingLost, ASecondGameOnTheSameWorldRefusesToStartAndWritesNothing) {
    TestWorld world;
    writeTwoPlayers(world);
    PlaySession first(world.path());
    ASSERT_TRUE(first.press("Press Z to skip intro", "x"));
    ASSERT_TRUE(first.answer("Increase day by one?", "yes"));
    ASSERT_TRUE(first.game().waitForKeyWait());  // the first game holds the world at its player list
    const Files before = world.files();

    PlayedGame second(world.path(), {"--no-delays"});
    const int status = second.finish();
    ASSERT_NE(status, -1) << "the second game did not stop";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(second.output().find("another game is running in this world"), std::string::npos) << second.output();
    EXPECT_EQ(second.output().find("\x1b[?1049h"), std::string::npos) << "it never took the terminal";
    EXPECT_EQ(world.files(), before);

    // The first game plays on and can save.
    first.game().type("3\r");
    ASSERT_TRUE(first.answer("Enter password", "secret"));
    ASSERT_TRUE(first.answer("Do you want to change your password", "no"));
    ASSERT_TRUE(first.answer("(N)ew player", "l"));
    ASSERT_TRUE(first.playUntil("What do you want to do?"));
    ASSERT_TRUE(sleepInTheForest(first));
    int ended = 0;
    ASSERT_TRUE(first.ends(ended));
    EXPECT_EQ(WEXITSTATUS(ended), 0);
    EXPECT_EQ(world.loadPlayer(3)->location, 3);

    // Once it has ended, the world is free again.
    PlaySession third(world.path());
    EXPECT_TRUE(third.press("Press Z to skip intro", "x"));
}

}  // namespace
}  // namespace wayfarers::testing
