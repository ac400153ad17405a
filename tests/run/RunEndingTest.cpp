// How a run ends: the save first when the day is kept, then the last words; a hang-up at the
// save's key wait comes only once every file of the day is in place.
#include <gtest/gtest.h>

#include "game/Console.h"
#include "game/RunEnd.h"
#include "platform/Terminal.h"
#include "players/PlayerFiles.h"
#include "run/RunEnding.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// A terminal that has hung up: every key wait finds the input ended.
class HungUpKeyboard : public Keyboard {
public:
    std::optional<int> poll() override { throw InputClosed{}; }
    int wait() override { throw InputClosed{}; }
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
    t.game.world.inPlay[1] = 1;
    printLine(*t, "the day's last screen");
    t.keys.type("k");  // the save's key wait
    EXPECT_EQ(finishRun(*t, RunEnded{0, true, "You fall asleep."}), 0);
    EXPECT_EQ(t.rowText(10), "You fall asleep.");
    EXPECT_EQ(t.rowText(11), "");
    EXPECT_TRUE(t.fileExists(playerFileName(1)));
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "today's board");
    EXPECT_EQ(t.keys.pending(), 0u);
}

TEST(RunEnding, AnEndWithoutTheSaveWritesNothing) {
    TestGame t(1);
    writeDay(t);
    t.game.world.inPlay[1] = 1;
    EXPECT_EQ(finishRun(*t, RunEnded{0, false, {}}), 0);
    EXPECT_FALSE(t.fileExists(playerFileName(1)));
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "yesterday's board");
}

TEST(RunEnding, AHangUpAtTheSavesKeyWaitComesAfterEveryFileIsInPlace) {
    TestGame t(1);
    writeDay(t);
    HungUpKeyboard hungUp;
    Platform platform{t.screen, hungUp, t.clock, t.random, t.files};
    Game game(platform);
    game.createTables(1);
    game.world.currentPlayer = 1;
    game.world.currentDay = 4;
    game.world.inPlay[1] = 1;
    game.player(1).name = "Aria";
    EXPECT_THROW(finishRun(game, RunEnded{0, true, "You fall asleep."}), InputClosedAfterSave);
    EXPECT_TRUE(t.fileExists(playerFileName(1)));
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "today's board");
    EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n1\r\n4\r\n");
}
