// Whole runs through start-up and log-in on the sample world: a new character is made, saved at
// the end of the run, loaded by the next run, and a hand-edited save stops the run after that.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/RunEnd.h"
#include "run/RunEnding.h"
#include "run/Startup.h"
#include "players/PlayerFiles.h"
#include "run/WorldSave.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

void copySampleWorld(TestGame& t) {
    std::filesystem::copy(std::filesystem::path(WAYFARERS_SOURCE_DIR) / "data", t.folder.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Plays until the run ends or the script runs out (in the town square, after log-in).
std::string play(TestGame& t) {
    try {
        playRun(*t);
        return "ended";
    } catch (const ScriptExhausted&) {
        return "out of keys";
    }
    return "returned";
}

void logInKeys(TestGame& t, const char* dayAnswer, const char* number) {
    t.keys.type("z");
    t.keys.typeLine(dayAnswer);
    t.keys.typeLine(number);
    t.keys.typeLine("");    // no password yet
    t.keys.typeLine("no");  // no change
}

// Player 2's file as the sample world has it.
std::string sampleFileOfPlayerTwo(const TestGame&) {
    TestGame sample(1);
    copySampleWorld(sample);
    return sample.readFile(playerFileName(2));
}

}  // namespace

TEST(LogInFlow, NewCharacterIsSavedByTheEndOfTheRunAndLoadedByTheNext) {
    TestGame first(1);
    copySampleWorld(first);
    logInKeys(first, "yes", "1");
    for (const char* answer : {"Aldric", "no", "2", "no", "4", "3", "1", "3", "no"}) first.keys.typeLine(answer);
    first.keys.type("abc");  // the three pages of the stats sheet
    EXPECT_EQ(play(first), "out of keys");
    EXPECT_EQ(first.keys.pending(), 0u);
    EXPECT_EQ(first.game.world.currentPlayer, 1);
    EXPECT_EQ(first.game.world.currentDay, 2);
    EXPECT_EQ(first.player(1).name.str(), "Aldric");
    EXPECT_EQ(first.player(1).value, 50) << "the totals ran after log-in";
    EXPECT_EQ(first.player(1).totalWeapon, 200);
    first.keys.type("s");
    saveWorld(*first);
    EXPECT_EQ(first.readFile("core\\main.txt"), "\"Welcome to the ruins of Alloshire.\"\r\n8\r\n2\r\n");
    const std::string saved = first.readFile(playerFileName(1));
    EXPECT_EQ(saved.rfind("106\r\n6\r\n\"Aldric\"\r\n\"Aldric has defeated you!\"\r\n", 0), 0u) << saved;
    EXPECT_EQ(first.readFile(playerFileName(2)), sampleFileOfPlayerTwo(first)) << "not in play";

    TestGame second(1);
    copySampleWorld(second);
    second.writeFile(playerFileName(1), saved);
    second.writeFile("core\\main.txt", first.readFile("core\\main.txt"));
    logInKeys(second, "no", "1");
    second.keys.typeLine("l");
    second.keys.type("abc");
    EXPECT_EQ(play(second), "out of keys");
    EXPECT_EQ(second.keys.pending(), 0u);
    EXPECT_EQ(second.player(1).name.str(), "Aldric");
    EXPECT_EQ(second.player(1).clan, 2);
    EXPECT_EQ(second.player(1).playerDay, 2);
    EXPECT_EQ(second.player(1).gold, 1000);

    TestGame third(1);
    copySampleWorld(third);
    std::string edited = saved;
    edited.replace(edited.find("\r\n1000\r\n"), 8, "\r\n9999\r\n");
    third.writeFile(playerFileName(1), edited);
    third.keys.type("z");
    third.keys.typeLine("no");
    EXPECT_EQ(play(third), "ended");
    EXPECT_NE(third.windowText().find("Corrupt file mode in player 1"), std::string::npos);
    EXPECT_NE(third.windowText().find("WE DO NOT TOLERATE CHEATING!"), std::string::npos);
    EXPECT_EQ(third.readFile(playerFileName(1)), edited) << "nothing is saved";
}
