/*
 * Checks two WorldFiles operations against a TestGame world folder: reading a byte range of a
 * file, and appending. Reads are cut at the file's end and match names without regard to case.
 * Missing names, and names that leave the world, read as nothing. Appends create a missing file in
 * an existing folder but fail when the folder itself is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WorldFiles.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

TEST(WorldFilesParts, ReadsAPieceOfAFileWithoutGoingPastItsEnd) {
    TestGame t;
    t.writeFile("core\\Board.txt", "0123456789");
    struct Case {
        std::uintmax_t offset;
        std::size_t length;
        const char* expected;
    };
    // Offset 8 with length 10 gives "89", because the piece stops at the 10-byte end. An offset at
    // or past the end gives an empty piece, not a failure.
    const Case cases[] = {{0, 4, "0123"}, {6, 4, "6789"}, {8, 10, "89"}, {10, 5, ""}, {50, 5, ""}, {3, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.files.readPart("core\\board.TXT", c.offset, c.length).value_or("missing"), c.expected)
            << c.offset << "+" << c.length;
    }
    EXPECT_EQ(t.files.size("core\\board.txt").value_or(0), 10u);
    EXPECT_FALSE(t.files.readPart("core\\missing.txt", 0, 4).has_value());
    EXPECT_FALSE(t.files.size("core\\missing.txt").has_value());
    EXPECT_FALSE(t.files.readPart("..\\outside.txt", 0, 4).has_value());
}

// A folder is part of the world as its author made it: appending makes a missing file, but never
// a missing folder (one deleted while the game runs stays deleted).
TEST(WorldFilesParts, AppendingCreatesTheFileButNeverItsFolder) {
    TestGame t;
    std::filesystem::create_directories(t.folder.path() / "core" / "new");
    EXPECT_TRUE(t.files.append("core\\new\\board.txt", "ab"));
    EXPECT_TRUE(t.files.append("core\\new\\board.txt", "cd"));
    EXPECT_EQ(t.readFile("core\\new\\board.txt"), "abcd");
    EXPECT_FALSE(t.files.append("core\\gone\\board.txt", "ab"));
    // The failure names the file with forward slashes, followed by the system's reason.
    EXPECT_EQ(t.files.lastFailure(), "core/gone/board.txt: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(t.folder.path() / "core" / "gone"));
}
