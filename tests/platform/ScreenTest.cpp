/*
 * These tests check an 80-column screen whose rows and columns count from 1. Printing goes at a
 * cursor in the current colour and wraps at column 80. Scrolling, clearing and cursor moves stay
 * inside the rows given to setTextWindow, and rows outside them are kept. Bytes printed between
 * beginSecret and endSecret carry a secret mark, which rowTextWithoutSecrets shows as blanks.
 */
#include <gtest/gtest.h>

#include "platform/Screen.h"

using namespace wayfarers;

TEST(Screen, PrintsAtTheCursorInTheCurrentColour) {
    Screen screen;
    screen.locate(3, 5);
    screen.setColour(14);
    screen.print("Hello");
    // Printing starts at column 5 and takes five columns, so the cursor ends at column 10.
    EXPECT_EQ(screen.rowText(3), "    Hello");
    EXPECT_EQ(screen.colourAt(3, 5), 14);
    EXPECT_EQ(screen.column(), 10);
}

TEST(Screen, WrapsAtColumn80) {
    Screen screen;
    // Eighty bytes fill row 1, and the other 5 go on row 2, leaving the cursor at column 6.
    screen.print(std::string(85, 'x'));
    EXPECT_EQ(screen.rowText(1), std::string(80, 'x'));
    EXPECT_EQ(screen.rowText(2), "xxxxx");
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.column(), 6);
}

TEST(Screen, AFullRowThenLineEndMovesDownOnlyOnce) {
    Screen screen;
    screen.print(std::string(80, 'x'));
    // The wrap after exactly 80 bytes and this line end together make a single move down, not two.
    screen.endLine();
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, ScrollsOnlyTheTextWindow) {
    Screen screen;
    screen.print("title");
    screen.setTextWindow(10, 30);
    for (int i = 0; i < 21; ++i) {
        screen.print("line " + std::to_string(i));
        screen.endLine();
    }
    EXPECT_EQ(screen.rowText(1), "title");
    EXPECT_EQ(screen.rowText(10), "line 1");
    EXPECT_EQ(screen.rowText(29), "line 20");
    EXPECT_EQ(screen.rowText(30), "");
    EXPECT_EQ(screen.row(), 30);
}

TEST(Screen, IgnoresCursorMovesOutsideTheWindow) {
    Screen screen;
    screen.setTextWindow(10, 30);
    screen.locate(12, 4);
    // Row 5 lies above the window and column 81 past the edge, so both moves are dropped and the
    // cursor stays at 12, 4.
    screen.locate(5, 1);
    EXPECT_EQ(screen.row(), 12);
    EXPECT_EQ(screen.column(), 4);
    screen.locate(12, 81);
    EXPECT_EQ(screen.column(), 4);
}

TEST(Screen, ClearingBlanksOnlyTheWindow) {
    Screen screen;
    screen.print("kept");
    screen.setTextWindow(10, 30);
    screen.locate(15, 1);
    screen.print("gone");
    // Clearing also puts the cursor on the window's first row.
    screen.clearTextWindow();
    EXPECT_EQ(screen.rowText(1), "kept");
    EXPECT_EQ(screen.rowText(15), "");
    EXPECT_EQ(screen.row(), 10);
}

TEST(Screen, BackspaceStepsBackAcrossAWrappedRow) {
    Screen screen;
    screen.setTextWindow(10, 30);
    // Eighty 'a's fill row 10 and one goes on row 11. The second backspace steps back to row 10,
    // column 80 and blanks it, leaving 79.
    screen.print(std::string(81, 'a'));
    screen.backspace();
    EXPECT_EQ(screen.rowText(11), "");
    screen.backspace();
    EXPECT_EQ(screen.rowText(10), std::string(79, 'a'));
    EXPECT_EQ(screen.row(), 10);
}

// What is printed between the start and the end of secret typing is marked, and only that: the
// marks go with the bytes when the window scrolls, and a byte printed over one is no secret.
TEST(Screen, SecretTypingMarksOnlyWhatIsPrintedMeanwhile) {
    Screen screen;
    screen.setTextWindow(10, 12);
    screen.print("Password? ");
    screen.beginSecret();
    EXPECT_TRUE(screen.inSecret());
    EXPECT_EQ(screen.secretRow(), 10);
    EXPECT_EQ(screen.secretColumn(), 11);
    // "opensesame" fills columns 11 to 20. The backspace blanks column 20, and the "!" printed
    // after endSecret lands there.
    screen.print("opensesame");
    screen.backspace();
    screen.endSecret();
    EXPECT_FALSE(screen.inSecret());
    screen.print("!");
    EXPECT_EQ(screen.rowText(10), "Password? opensesam!");
    EXPECT_EQ(screen.rowTextWithoutSecrets(10), "Password?          !");
    EXPECT_FALSE(screen.cell(10, 10).secret);
    EXPECT_TRUE(screen.cell(10, 11).secret);
    EXPECT_FALSE(screen.cell(10, 20).secret) << "printed after the secret, over its last byte";

    screen.endLine();
    screen.endLine();
    screen.endLine();  // the password's row scrolls up to the top of the window
    EXPECT_EQ(screen.rowTextWithoutSecrets(10), "");
    EXPECT_EQ(screen.rowText(10), "");
    screen.locate(12, 1);
    screen.beginSecret();
    screen.print("abc");
    screen.endLine();  // the window scrolls while the secret is typed
    // "abc" moves up with the scroll to row 11 and keeps its marks.
    EXPECT_EQ(screen.rowText(11), "abc");
    EXPECT_EQ(screen.rowTextWithoutSecrets(11), "");
    screen.locate(11, 2);
    screen.endSecret();
    // The X overwrites the secret 'b' at column 2 and is not secret. The still-secret 'a' and 'c'
    // blank out, giving " X" with the trailing blank dropped.
    screen.print("X");
    EXPECT_EQ(screen.rowTextWithoutSecrets(11), " X");

    screen.beginSecret();
    // reset clears secret typing along with the screen.
    screen.reset();
    EXPECT_FALSE(screen.inSecret()) << "a new screen starts with nothing secret";
}
