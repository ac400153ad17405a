// Posting on this run's working board uses where the board's end stands, learnt once as
// start-up copies the board: it must post exactly what looking at the board afresh would post,
// whatever the board's shape and however the copy cut it into pieces.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/RunEnd.h"
#include "platform/WorldFiles.h"

#include "run/BoardFiles.h"
#include "support/SecretOutside.h"
#include "support/TestGame.h"
#include "town/MessageBoard.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

struct Shape {
    const char* name;
    std::string board;
    int16_t lastDay;    // the day of its last heading
    bool endsWithLine;  // its last line is finished
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"empty", "", 0, true},
        {"no heading", "1\r\n8,\"hello\"\r\n2\r\n\"a\",\"b\"\r\n", 0, true},
        {"today's heading", "0,5\r\n1\r\n8,\"hi\"\r\n", 5, true},
        {"yesterday's heading", "0,4\r\n1\r\n8,\"hi\"\r\n", 4, true},
        {"heading with its day on the next line", "0\r\n5\r\n1\r\n8,\"hi\"\r\n", 5, true},
        {"blank lines between the heading's lines", "0\r\n\r\n\r\n3\r\n", 3, true},
        {"a quoted day is a message", "0,\"5\"\r\n", 0, true},
        {"two headings, the last counts", "0,5\r\n1\r\n8,\"x\"\r\n0,2\r\n", 2, true},
        {"unfinished last line", "0,5\r\n1\r\n8,\"cut sho", 5, false},
        {"lone carriage return at the end", "0,3\r\n1\r\n8,\"x\"\r", 3, false},
        {"line feeds only", "0,5\n1\n8,\"x\"\n", 5, true},
        {"a long line after the heading", "0,5\r\n1\r\n8,\"" + std::string(600, 'x') + "\"\r\n", 5, true},
        {"a long line where the day would be", "0\r\n" + std::string(300, '7') + "\r\n", 0, true},
        {"heading as the very first and only line", "0,5", 5, false},
    };
    return all;
}

// The working board after one post, with the board's end either remembered from a scan in
// pieces of `pieceSize` bytes, or (pieceSize 0) looked at afresh.
std::string postedBoard(const std::string& board, std::size_t pieceSize) {
    TestGame t(1);
    t.game.world.currentDay = 5;
    t.writeFile("core\\towntxt2.txt", board);
    if (pieceSize > 0) {
        BoardEndScanner scanner;
        for (std::size_t at = 0; at < board.size(); at += pieceSize) scanner.add(board.substr(at, pieceSize));
        t.game.workingBoardEnd = scanner.finish();
    }
    postBoardEntry(*t, WORKING_BOARD_FILE, BOARD_MESSAGE, "8", "Ann: hello");
    postBoardEntry(*t, WORKING_BOARD_FILE, BOARD_DEFEAT, "Bob ( 2) of A", "Ann ( 3) of B");
    return t.readFile("core\\towntxt2.txt");
}

}  // namespace

TEST(BoardEnd, TheScannerFindsTheLastHeadingHoweverTheBoardIsCutIntoPieces) {
    for (const Shape& shape : shapes()) {
        for (std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{65536}}) {
            BoardEndScanner scanner;
            for (std::size_t at = 0; at < shape.board.size(); at += pieceSize)
                scanner.add(shape.board.substr(at, pieceSize));
            const BoardEnd end = scanner.finish();
            EXPECT_EQ(end.lastDay, shape.lastDay) << shape.name << ", pieces of " << pieceSize;
            EXPECT_EQ(end.endsWithLine, shape.endsWithLine) << shape.name << ", pieces of " << pieceSize;
        }
    }
}

TEST(BoardEnd, TheRememberedEndPostsWhatLookingAfreshWouldPost) {
    for (const Shape& shape : shapes()) {
        const std::string afresh = postedBoard(shape.board, 0);
        for (std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{65536}}) {
            EXPECT_EQ(postedBoard(shape.board, pieceSize), afresh) << shape.name << ", pieces of " << pieceSize;
        }
    }
}

TEST(BoardEnd, StartUpLearnsTheEndAsItCopiesTheBoard) {
    TestGame t(1);
    t.game.world.currentDay = 5;
    t.writeFile("core\\towntxt.txt", "0,4\r\n1\r\n8,\"x\"\r\n0,5\r\n1\r\n8,\"unfinished");
    startWorkingBoard(*t);
    ASSERT_TRUE(t.game.workingBoardEnd.has_value());
    EXPECT_EQ(t.game.workingBoardEnd->lastDay, 5);
    EXPECT_FALSE(t.game.workingBoardEnd->endsWithLine);
    postBoardEntry(*t, WORKING_BOARD_FILE, BOARD_MESSAGE, "8", "Ann: hello");
    // The unfinished line is ended and today's heading is not repeated; the next post knows it.
    EXPECT_EQ(t.game.workingBoardEnd->lastDay, 5);
    EXPECT_TRUE(t.game.workingBoardEnd->endsWithLine);
    EXPECT_EQ(t.readFile("core\\towntxt2.txt"),
              "0,4\r\n1\r\n8,\"x\"\r\n0,5\r\n1\r\n8,\"unfinished\r\n1\r\n8,\"Ann: hello\"\r\n");
}

TEST(BoardEnd, WithoutABoardTheFirstPostStartsTheDay) {
    TestGame t(1);
    t.game.world.currentDay = 3;
    startWorkingBoard(*t);
    ASSERT_TRUE(t.game.workingBoardEnd.has_value());
    postBoardEntry(*t, WORKING_BOARD_FILE, BOARD_MESSAGE, "8", "Ann: first");
    postBoardEntry(*t, WORKING_BOARD_FILE, BOARD_MESSAGE, "8", "Ann: second");
    EXPECT_EQ(t.readFile("core\\towntxt2.txt"), "0,3\r\n1\r\n8,\"Ann: first\"\r\n1\r\n8,\"Ann: second\"\r\n");
}

namespace {
int noRoom(const std::filesystem::path&) { return ENOSPC; }
}  // namespace

TEST(BoardEnd, ABoardThatCannotBeCopiedIsNeverReplacedByTodaysPostsAlone) {
    TestGame t(1);
    const std::string history = "0,1\r\n1\r\n8,\"the whole history\"\r\n";
    t.writeFile("core\\towntxt.txt", history);
    setDiskStepHook(&noRoom);
    try {
        startWorkingBoard(*t);
        setDiskStepHook(nullptr);
        FAIL() << "the run went on without a copy of the board";
    } catch (const WorldUnplayable& refusal) {
        setDiskStepHook(nullptr);
        EXPECT_NE(refusal.message.find("No space left on device"), std::string::npos) << refusal.message;
    }
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), history);
    // A board that is a folder (it cannot be read) is refused the same way.
    TestGame u(1);
    std::filesystem::create_directories(u.folder.path() / "core" / "towntxt.txt");
    EXPECT_THROW(startWorkingBoard(*u), WorldUnplayable);
}

// A board linked to a private file outside the world is refused as a board that cannot be read:
// the private file is never copied into the world, where every player could read it.
TEST(BoardEnd, ABoardLinkedOutOfTheWorldIsNeverCopiedIntoIt) {
    const wayfarers::testing::SecretOutside secret;
    TestGame t(1);
    secret.linkFrom(t.folder.path(), "core\\towntxt.txt");
    try {
        startWorkingBoard(*t);
        FAIL() << "the run went on with a linked board";
    } catch (const WorldUnplayable& refusal) {
        EXPECT_NE(refusal.message.find("core/towntxt.txt: a symbolic link, which the game does not follow"),
                  std::string::npos)
            << refusal.message;
    }
    // No file of the world (the link aside) holds the private line.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t.folder.path())) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(contents.find(secret.LINE), std::string::npos) << entry.path();
    }
    EXPECT_FALSE(t.files.present("core\\towntxt2.txt"));
}
