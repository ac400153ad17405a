// The screen model written as ANSI text and read back: what a recording holds gives back the
// screen it was made from, a secret never shows in it, and reading never trips on what other
// programs write.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/Colours.h"
#include "platform/AnsiText.h"

using namespace wayfarers;

namespace {

// Every cell and the cursor of the screen the reader shows, against the screen model; the first
// difference, or nothing.
std::string difference(const AnsiReader& reader, const Screen& screen) {
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& read = reader.cell(r, c);
            const Cell& wanted = screen.cell(r, c);
            if (read.byte != wanted.byte || read.colour != wanted.colour) {
                return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": read '" +
                       std::string(1, static_cast<char>(read.byte)) + "' in " + std::to_string(read.colour) +
                       ", wanted '" + std::string(1, static_cast<char>(wanted.byte)) + "' in " +
                       std::to_string(wanted.colour);
            }
        }
    }
    if (reader.cursorRow() != screen.row() || reader.cursorColumn() != screen.column()) {
        return "the cursor at " + std::to_string(reader.cursorRow()) + "," + std::to_string(reader.cursorColumn()) +
               ", wanted " + std::to_string(screen.row()) + "," + std::to_string(screen.column());
    }
    return "";
}

// A screen that uses what the game's screens use: every colour, the PC's own glyphs, a full row
// (its last column too), the bottom right cell, and a scrolled window.
void drawAScreen(Screen& screen) {
    screen.setTextWindow(10, SCREEN_ROWS);
    for (int colour = 0; colour < COLOUR_COUNT; ++colour) {
        screen.locate(10 + colour, 1);
        screen.setColour(colour);
        screen.print("Colour " + std::to_string(colour) + " \xdb\xdb\xb0\xcd\x81\xe1\x01\x7f");
    }
    screen.setColour(COLOUR_YELLOW);
    screen.locate(27, 1);
    screen.print(std::string(80, '='));
    screen.locate(SCREEN_ROWS, 70);
    screen.print("bottom right");
    screen.endLine();  // the window scrolls
    screen.print("What do you want to do?");
}

}  // namespace

TEST(AnsiText, WhatIsPaintedReadsBackAsTheScreenModel) {
    Screen screen;
    AnsiPainter painter;
    AnsiReader reader;
    reader.feed(AnsiPainter::clearing());
    EXPECT_EQ(difference(reader, screen), "");
    drawAScreen(screen);
    reader.feed(painter.changes(screen));
    EXPECT_EQ(difference(reader, screen), "");

    // Then only changes: a line cleared, a word printed over, the cursor moved.
    screen.clearTextWindow();
    screen.setColour(COLOUR_LIGHT_GREEN);
    screen.print("You enter the cave.");
    const std::string changes = painter.changes(screen);
    EXPECT_LT(changes.size(), 1600u) << "the cleared rows and the new line, not the whole screen again";
    reader.feed(changes);
    EXPECT_EQ(difference(reader, screen), "");
    EXPECT_EQ(painter.changes(screen), "") << "nothing changed, nothing painted";
    screen.locate(12, 5);
    EXPECT_EQ(painter.changes(screen), "\x1b[12;5H") << "only the cursor moved";
}

TEST(AnsiText, TextCutAnywhereReadsTheSame) {
    Screen screen;
    drawAScreen(screen);
    AnsiPainter painter;
    const std::string text = AnsiPainter::clearing() + painter.changes(screen);
    AnsiReader whole;
    whole.feed(text);
    AnsiReader byteByByte;
    for (const char c : text) byteByByte.feed(std::string_view(&c, 1));
    EXPECT_EQ(difference(byteByByte, screen), "");
    EXPECT_EQ(difference(whole, screen), "");
}

// A secret shows as the blanks of a cleared screen, and typing it sends nothing at all: the
// cursor stays where the typing began, so its keys are not seen going in.
TEST(AnsiText, ASecretNeverShows) {
    Screen screen;
    AnsiPainter painter;
    screen.setTextWindow(10, SCREEN_ROWS);
    screen.print("Enter password (blank if no password exists)");
    screen.setColour(COLOUR_BLACK);
    screen.print("? ");
    std::string painted = painter.changes(screen);
    screen.beginSecret();
    // Letters that neither the prompts nor the control sequences use.
    const std::string secret = "zqjvuy";
    for (const char c : secret) {
        screen.print(std::string_view(&c, 1));
        EXPECT_EQ(painter.changes(screen), "") << "typing the secret sends nothing";
    }
    screen.backspace();
    EXPECT_EQ(painter.changes(screen), "") << "nor does stepping back over it";
    screen.endSecret();
    screen.setColour(COLOUR_WHITE);
    screen.endLine();
    screen.print("Correct!");
    painted += painter.changes(screen);
    for (const char c : secret) EXPECT_EQ(painted.find(c), std::string::npos) << c;
    AnsiReader reader;
    reader.feed(painted);
    EXPECT_EQ(reader.cell(10, 47).byte, ' ');
    EXPECT_EQ(reader.cell(11, 1).byte, 'C');
}

// What other programs send (and what a damaged file holds) is read without a fault: unknown
// sequences, titles, character sets, broken characters, numbers too large, random bytes.
TEST(AnsiText, ReadingOthersTextNeverTripsAndStaysOnTheScreen) {
    AnsiReader reader;
    reader.feed("\x1b]0;a title\x07\x1b(B\x1b[?1049h\x1b[?25l\x1b[38;5;196mred\x1b[38;2;1;2;3m\x1b[4m");
    reader.feed("\x1b[99999;99999H@\x1b[99999A\x1b[99999D#\x1b[" + std::string(500, '1') + "m");
    EXPECT_EQ(reader.cell(30, 80).byte, '@') << "a place past the screen is its last cell";
    EXPECT_EQ(reader.cell(1, 1).byte, '#');
    reader.feed("\xe2\x96\x88\xe2\x96\xff\xc3\x28\xf0\x9f\x98\x80 \x1bP device \x1b\\ok");
    EXPECT_EQ(reader.cell(1, 2).byte, 219) << "the full block";
    EXPECT_EQ(reader.cell(1, 3).byte, '?') << "a character broken off";
    reader.feed("\x1b[2K");
    EXPECT_EQ(reader.cell(1, 1).byte, ' ');
    std::mt19937 random(7);
    std::string noise(200000, ' ');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    reader.feed(noise);
    reader.feed(
        "\x1b"
        "c");  // a full reset after anything at all
    EXPECT_EQ(reader.cell(1, 1).byte, ' ');
    EXPECT_EQ(reader.cursorRow(), 1);
    reader.feed("\x1b[1;93mbright\x1b[0m \x1b[32mgreen");
    EXPECT_EQ(reader.cell(1, 1).colour, COLOUR_YELLOW);
    EXPECT_EQ(reader.cell(1, 8).colour, COLOUR_GREEN);
}

TEST(AnsiText, ARecordingPaintedOnAScreenLeavesTheRowsAskedFor) {
    Screen recorded;
    drawAScreen(recorded);
    AnsiPainter painter;
    AnsiReader reader;
    reader.feed(AnsiPainter::clearing() + painter.changes(recorded));
    Screen shown;
    shown.print("status line");
    reader.paint(shown, 2);
    EXPECT_EQ(shown.rowText(1), "status line");
    for (int r = 2; r <= SCREEN_ROWS; ++r) EXPECT_EQ(shown.rowText(r), recorded.rowText(r)) << r;
    EXPECT_EQ(shown.row(), recorded.row());
    EXPECT_EQ(shown.column(), recorded.column());
}

// A status line in UTF-8 (a player's name from a recording may hold any letter) shows each
// character as the screen's code page has it, in its colour, cut at the right edge, blanks after
// it, and leaves the cursor alone.
TEST(AnsiText, ALineOfUtf8ShowsInTheScreensCodePage) {
    Screen screen;
    screen.print(std::string(SCREEN_COLUMNS, 'x'));
    screen.locate(20, 7);
    paintLine(screen, 1, 1, "Zo\xc3\xa9 is playing day 3 \xe2\x98\x83", COLOUR_YELLOW);  // Zoé ... and a snowman
    EXPECT_EQ(screen.cell(1, 3).byte, 0x82) << "e acute in code page 437";
    EXPECT_EQ(screen.rowText(1).substr(0, 22), std::string("Zo\x82 is playing day 3 ?"));
    EXPECT_EQ(screen.cell(1, 23).byte, ' ') << "blanks after the text, to the edge";
    EXPECT_EQ(screen.cell(1, SCREEN_COLUMNS).byte, ' ');
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) EXPECT_EQ(screen.cell(1, c).colour, COLOUR_YELLOW) << c;
    EXPECT_EQ(screen.row(), 20);
    EXPECT_EQ(screen.column(), 7);

    paintLine(screen, 1, 75, "a line too long for what is left", COLOUR_WHITE);
    EXPECT_EQ(screen.rowText(1).substr(SCREEN_COLUMNS - 6), "a line") << "cut at the right edge";
    EXPECT_EQ(screen.cell(1, 74).byte, ' ') << "what is before the column stays";
}
