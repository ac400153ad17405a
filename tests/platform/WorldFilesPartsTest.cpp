#include <gtest/gtest.h>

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

TEST(WorldFilesParts, AppendingCreatesTheFileAndItsFolder) {
    TestGame t;
    EXPECT_TRUE(t.files.append("core\\new\\board.txt", "ab"));
    EXPECT_TRUE(t.files.append("core\\new\\board.txt", "cd"));
    EXPECT_EQ(t.readFile("core\\new\\board.txt"), "abcd");
}
