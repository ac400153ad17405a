#include <gtest/gtest.h>

#include "platform/Screen.h"

using namespace wayfarers;

TEST(Screen, PrintsAtTheCursorInTheCurrentColour) {
    Screen screen;
    screen.locate(3, 5);
    screen.setColour(14);
    screen.print("Hello");
    EXPECT_EQ(screen.rowText(3), "    Hello");
    EXPECT_EQ(screen.colourAt(3, 5), 14);
    EXPECT_EQ(screen.column(), 10);
}

TEST(Screen, WrapsAtColumn80) {
    Screen screen;
    screen.print(std::string(85, 'x'));
    EXPECT_EQ(screen.rowText(1), std::string(80, 'x'));
    EXPECT_EQ(screen.rowText(2), "xxxxx");
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.column(), 6);
}

TEST(Screen, AFullRowThenLineEndMovesDownOnlyOnce) {
    Screen screen;
    screen.print(std::string(80, 'x'));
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
    screen.clearTextWindow();
    EXPECT_EQ(screen.rowText(1), "kept");
    EXPECT_EQ(screen.rowText(15), "");
    EXPECT_EQ(screen.row(), 10);
}

TEST(Screen, BackspaceStepsBackAcrossAWrappedRow) {
    Screen screen;
    screen.setTextWindow(10, 30);
    screen.print(std::string(81, 'a'));
    screen.backspace();
    EXPECT_EQ(screen.rowText(11), "");
    screen.backspace();
    EXPECT_EQ(screen.rowText(10), std::string(79, 'a'));
    EXPECT_EQ(screen.row(), 10);
}
