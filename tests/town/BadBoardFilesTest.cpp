// Boards left in odd shapes by hand editing or by other tools: posting onto them still keeps
// one day heading per day and leaves every entry readable.
#include <gtest/gtest.h>

#include "support/TestGame.h"
#include "town/MessageBoard.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

// A board whose last line ends in a lone carriage return: the heading posted after it must be
// seen by the next post, which adds no second heading for the same day.
TEST(BadBoardFiles, PostsAfterALoneCarriageReturnKeepOneHeadingPerDay) {
    struct Case {
        const char* what;
        std::string board;
        std::string added;  // what the two posts of day 4 append
    };
    const std::string posts = "0,4\r\n1\r\n8,\"hi\"\r\n2\r\n\"Ann\",\"Bob\"\r\n";
    const Case cases[] = {
        {"a lone carriage return", "0,1\r\n;\r", "\r\n" + posts},
        {"a line feed", "0,1\r\n;\n", posts},
        {"carriage return and line feed", "0,1\r\n;\r\n", posts},
        {"no line end", "0,1\r\n1\r\n8,\"x\"", "\r\n" + posts},
        {"an empty board", "", posts},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.game.world.currentDay = 4;
        t.writeFile(BOARD_FILE, c.board);
        postBoardEntry(*t, BOARD_FILE, BOARD_MESSAGE, "8", "hi");
        postBoardEntry(*t, BOARD_FILE, BOARD_DEFEAT, "Ann", "Bob");
        EXPECT_EQ(t.readFile(BOARD_FILE), c.board + c.added) << c.what;
    }
}
