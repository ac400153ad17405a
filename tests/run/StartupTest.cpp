#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "game/Colours.h"
#include "game/RunEnd.h"
#include "platform/WorldFiles.h"
#include "run/RunEnding.h"
#include "run/Startup.h"
#include "run/WorldStateFile.h"
#include "support/SecretOutside.h"
#include "support/TestGame.h"

#include <fstream>

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// Plays until the script runs out or the run ends; returns the exit status, or -1 when the
// script ran out first.
int play(TestGame& t) {
    try {
        return playRun(*t);
    } catch (const ScriptExhausted&) {
        return -1;
    }
}

void writeWorld(TestGame& t, const std::string& main = "\"Welcome\"\r\n4\r\n12\r\n") {
    t.writeFile("core\\main.txt", main);
    t.writeFile("core\\towntxt.txt", "1\r\n8,\"hello\"\r\n");
    // The smallest catalogue start-up accepts: entry 0 of each list, nothing equipped.
    t.writeFile("core\\weps.txt", "1\r\n\"Fists\",\"\",0,0,0,1,0,0\r\n");
    t.writeFile("core\\weps2.txt", "1\r\n\"Kick\",\"\",0,0,0,1,0,0\r\n");
    t.writeFile("core\\arm.txt", "1\r\n\"Clothes\",\"\",0,0,0,0,0,0\r\n");
}

}  // namespace

TEST(Startup, ShowsTheTitleAndAsksTheDayQuestion) {
    TestGame t;
    writeWorld(t);
    t.keys.type("z");
    EXPECT_EQ(play(t), -1);
    EXPECT_EQ(t.rowText(5), "         WAYFARERS");
    EXPECT_EQ(t.colourAt(5, 10), COLOUR_WHITE);
    EXPECT_EQ(t.rowText(14), "Press Z to skip intro, or any key to continue.");
    EXPECT_EQ(t.rowText(25), "LOADING...");
    EXPECT_EQ(t.rowText(26), "Increase day by one? (say yes if all players have taken their turn for today)");
    EXPECT_FALSE(t.game.world.maintenanceMode);
    EXPECT_EQ(t.game.world.playerCount, 4);
    EXPECT_EQ(t.game.records.size(), 5u);
    // The working board is this run's copy of the permanent board.
    EXPECT_EQ(t.readFile("core\\towntxt2.txt"), "1\r\n8,\"hello\"\r\n");
}

// The leftovers of a save cut short by a crash go once the title is up, before the world is
// written; the title itself comes first.
TEST(Startup, LeftoverTemporariesGoOnceTheTitleIsUp) {
    TestGame t;
    writeWorld(t);
    t.writeFile("core\\player1.sav.tmp-AbC123", "half a save");
    t.writeFile("core\\clans\\clan2.txt.tmp-x1Y2z3", "half a clan");
    EXPECT_EQ(play(t), -1);  // the script has no key for the title
    EXPECT_TRUE(t.fileExists("core\\player1.sav.tmp-AbC123"));
    t.keys.type("z");
    EXPECT_EQ(play(t), -1);
    EXPECT_FALSE(t.fileExists("core\\player1.sav.tmp-AbC123"));
    EXPECT_FALSE(t.fileExists("core\\clans\\clan2.txt.tmp-x1Y2z3"));
    EXPECT_TRUE(t.fileExists("core\\main.txt"));
}

TEST(Startup, AYesWordAdvancesTheDayOnlyInMemory) {
    for (const auto& [answer, day] :
         std::vector<std::pair<std::string, int>>{{"Yes", 13}, {"no", 12}, {"", 12}, {"yes ", 12}, {"  y", 13}}) {
        TestGame t;
        writeWorld(t);
        t.keys.type("a");
        t.keys.typeLine(answer);
        play(t);
        EXPECT_EQ(t.game.world.currentDay, day) << answer;
        EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n4\r\n12\r\n");
        // Past the start-up questions the text window is rows 10..30 and the rows above are blank.
        EXPECT_EQ(t.rowText(5), "");
        EXPECT_EQ(t.screen.windowTop(), 10);
    }
}

TEST(Startup, TheMaintenanceDigitTurnsOnMaintenanceMode) {
    TestGame t;
    writeWorld(t);
    t.keys.type("73");
    play(t);
    EXPECT_TRUE(t.game.world.maintenanceMode);
    EXPECT_EQ(t.game.world.currentPlayer, 3);
    EXPECT_EQ(t.rowText(15), "__________________ Press a key _____________");
    EXPECT_EQ(t.rowText(25), "LOADING...");
}

// A hosted game turns the digit off: it continues as any key does, and the administration
// questions cannot be reached even by typing the phrase.
TEST(Startup, WithTheDigitTurnedOffItIsAnOrdinaryKey) {
    TestGame t;
    writeWorld(t);
    t.game.world.maintenanceDigitOff = true;
    t.keys.type("7");
    t.keys.typeLine("7");
    t.keys.typeLine("Go away!");
    play(t);
    EXPECT_FALSE(t.game.world.maintenanceMode);
    EXPECT_EQ(t.game.world.currentPlayer, 0);
    EXPECT_EQ(t.rowText(15), "");
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n4\r\n12\r\n");
    EXPECT_EQ(t.windowText().find("Little Error"), std::string::npos);
    EXPECT_EQ(t.windowText().find("Change StartUp message?"), std::string::npos);
}

TEST(Startup, ASecondKeyOtherThanTheDigitContinuesNormally) {
    TestGame t;
    writeWorld(t);
    t.keys.type("7a");
    t.keys.typeLine("n");
    play(t);
    EXPECT_TRUE(t.game.world.maintenanceMode);
    EXPECT_EQ(t.game.world.currentPlayer, 0);
    EXPECT_EQ(t.game.world.currentDay, 12);
}

TEST(Startup, TheAdministrationPathWritesTheWorldStateAndTheBoardOnly) {
    TestGame t;
    writeWorld(t);
    t.writeFile("core\\player1.sav", "precious");
    t.keys.type("77");
    t.keys.typeLine("no");
    t.keys.typeLine("Go away!");
    t.keys.typeLine("yes");
    t.keys.typeLine("Fresh start, friends");
    t.keys.typeLine("y");
    t.keys.typeLine("6");
    t.keys.typeLine("yes");
    t.keys.typeLine("no");
    t.keys.type("x");  // the save's key wait
    EXPECT_EQ(play(t), 0);
    EXPECT_NE(t.windowText().find("Little Error: Don't panic."), std::string::npos);
    EXPECT_NE(t.windowText().find("Day:  13\n"), std::string::npos) << t.dump();
    // The message was typed without quotes, so it ends at its comma.
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Fresh start\"\r\n6\r\n13\r\n");
    EXPECT_EQ(t.readFile("core\\player1.sav"), "precious");
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "1\r\n8,\"hello\"\r\n");
    EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
    EXPECT_FALSE(t.fileExists("core\\towntxt0.txt"));
}

TEST(Startup, TheAdministrationPathCanSetTheDay) {
    TestGame t;
    writeWorld(t);
    t.keys.type("77");
    t.keys.typeLine("");
    t.keys.typeLine("Go away!");
    t.keys.typeLine("n");
    t.keys.typeLine("n");
    t.keys.typeLine("n");
    t.keys.typeLine("yes");
    t.keys.typeLine("40");
    t.keys.type("x");
    EXPECT_EQ(play(t), 0);
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n4\r\n40\r\n");
}

// A count below 1 would make the world refuse every later start: such an answer keeps the count.
TEST(Startup, TheAdministrationPathKeepsAtLeastOnePlayer) {
    for (const auto& [answer, players] : std::vector<std::pair<std::string, int>>{
             {"0", 4}, {"", 4}, {"many", 4}, {"-5", 4}, {"99999999", 4}, {"1", 1}, {"9", 9}}) {
        TestGame t;
        writeWorld(t);
        t.keys.type("77");
        t.keys.typeLine("");
        t.keys.typeLine("Go away!");
        t.keys.typeLine("n");
        t.keys.typeLine("yes");
        t.keys.typeLine(answer);
        t.keys.typeLine("n");
        t.keys.typeLine("n");
        t.keys.type("x");
        EXPECT_EQ(play(t), 0) << answer;
        EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n" + std::to_string(players) + "\r\n12\r\n") << answer;
        const bool refused = t.windowText().find("A world needs at least one player.") != std::string::npos;
        EXPECT_EQ(refused, players == 4) << answer;
    }
}

TEST(Startup, OnlyTheExactPhraseOpensTheAdministration) {
    TestGame t;
    writeWorld(t);
    t.keys.type("77");
    t.keys.typeLine("");
    t.keys.typeLine("go away!");
    play(t);
    EXPECT_EQ(t.windowText().find("Change StartUp message?"), std::string::npos);
}

TEST(Startup, RefusesAWorldWithoutPlayers) {
    for (const std::string main : {"\"x\"\r\n0\r\n1\r\n", "\"x\"\r\n-3\r\n1\r\n", ""}) {
        TestGame t;
        writeWorld(t, main);
        try {
            playGame(*t);
            FAIL() << "the world was accepted";
        } catch (const WorldUnplayable& refusal) {
            EXPECT_NE(refusal.message.find("core\\main.txt"), std::string::npos);
        }
        EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
    }
}

TEST(Startup, RefusesAMissingWorldStateFile) {
    TestGame t;
    EXPECT_THROW(playGame(*t), WorldUnplayable);
}

TEST(Startup, AFileThatExistsButCannotBeReadIsNotTakenForMissing) {
    // A folder where a file belongs cannot be read, even by the superuser, yet it exists.
    for (const char* unreadable : {"core/player2.sav", "core/clans/clan3.txt", "core/loc/loc5.txt"}) {
        TestGame t;
        writeWorld(t);
        std::filesystem::create_directories(t.folder.path() / unreadable);
        t.keys.type("a");
        t.keys.typeLine("no");
        t.keys.type("kkkk");  // the start-up message's key waits, before the player list
        try {
            play(t);
            FAIL() << unreadable << " was taken for missing";
        } catch (const WorldUnplayable& refusal) {
            EXPECT_NE(refusal.message.find(std::string(unreadable) + ": the file exists but cannot be read"),
                      std::string::npos)
                << refusal.message;
        }
        // Nothing of the world was written: no player or clan file made up in its place.
        EXPECT_FALSE(t.fileExists("core\\player1.sav")) << unreadable;
        EXPECT_FALSE(t.fileExists("core\\clans\\clan1.txt")) << unreadable;
        EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n4\r\n12\r\n");
    }
}

// A file linked to a private file outside the world, a named pipe where a file belongs and a file
// too long for what it is are refused by name at start-up: what the link leads to is never read or
// shown, the pipe never holds the start-up up waiting for a writer, and the long file is not held
// in memory.
TEST(Startup, LinksPipesAndHugeFilesWhereWorldFilesBelongAreRefusedByName) {
    enum class Kind { Link, Pipe, Huge };
    struct Case {
        const char* file;
        Kind kind;
        const char* reason;
    };
    const char* const link = "a symbolic link, which the game does not follow";
    const char* const pipe = "not a regular file";
    const char* const huge = "longer than the 1048576 bytes the game reads of a file";
    const Case cases[] = {
        {"core/player2.sav", Kind::Link, link},     {"core/clans/clan3.txt", Kind::Link, link},
        {"core/loc/loc5.txt", Kind::Link, link},    {"core/player2.sav", Kind::Pipe, pipe},
        {"core/clans/clan3.txt", Kind::Pipe, pipe}, {"core/loc/loc5.txt", Kind::Pipe, pipe},
        {"core/towntxt.txt", Kind::Pipe, pipe},     {"core/player2.sav", Kind::Huge, huge},
        {"core/main.txt", Kind::Huge, huge},
    };
    const wayfarers::testing::SecretOutside secret;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.reason);
        TestGame t;
        writeWorld(t);
        const auto path = t.folder.path() / c.file;
        std::filesystem::remove(path);
        if (c.kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else if (c.kind == Kind::Link) {
            secret.linkFrom(t.folder.path(), c.file);
        } else {
            t.writeFile(c.file, "\"Welcome\"\r\n4\r\n12\r\n" + std::string(WHOLE_FILE_LIMIT, ' '));
        }
        t.keys.type("a");
        t.keys.typeLine("no");
        t.keys.type("kkkk");
        try {
            play(t);
            FAIL() << "the world was played";
        } catch (const WorldUnplayable& refusal) {
            EXPECT_NE(refusal.message.find(std::string(c.file) + ": "), std::string::npos) << refusal.message;
            EXPECT_NE(refusal.message.find(c.reason), std::string::npos) << refusal.message;
        }
        EXPECT_EQ(t.dump().find(secret.LINE), std::string::npos) << t.dump();
        EXPECT_FALSE(t.fileExists("core\\player1.sav"));
        if (c.kind != Kind::Huge) {
            EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n4\r\n12\r\n");
        }
    }
}

namespace {
int readOnlyWorld(const std::filesystem::path&) { return EROFS; }
}  // namespace

TEST(Startup, AWorldThatCannotBeWrittenIsRefusedBeforeAnyonePlays) {
    TestGame t;
    writeWorld(t);
    t.keys.type("a");
    setDiskStepHook(&readOnlyWorld);
    try {
        play(t);
        setDiskStepHook(nullptr);
        FAIL() << "a world that cannot be written was played";
    } catch (const WorldUnplayable& refusal) {
        setDiskStepHook(nullptr);
        EXPECT_NE(refusal.message.find("the world cannot be written"), std::string::npos) << refusal.message;
        EXPECT_NE(refusal.message.find("core: Read-only file system"), std::string::npos) << refusal.message;
    }
    EXPECT_EQ(t.rowText(5), "") << "the title is not shown";
    EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
}

// Said before the terminal is taken over: the folder looked in, as the system writes it, and
// what to do; a world-state file in any case is a world.
TEST(Startup, AFolderWithoutAWorldIsNamedWithAWayOn) {
    wayfarers::testing::TemporaryFolder folder;
    const std::string expected = "wayfarers: there is no world in " + folder.path().string() +
                                 " (core/main.txt is missing there); give the folder of a world with --world DIR, or"
                                 " run ./play for the sample world";
    EXPECT_EQ(missingWorldMessage(WorldFiles(folder.path())), expected);
    std::filesystem::create_directories(folder.path() / "core");
    EXPECT_EQ(missingWorldMessage(WorldFiles(folder.path() / "core" / ".." / ".")), expected);
    std::ofstream(folder.path() / "core" / "Main.TXT") << "\"Hi\"\r\n4\r\n1\r\n";
    EXPECT_EQ(missingWorldMessage(WorldFiles(folder.path())), std::nullopt);
}
