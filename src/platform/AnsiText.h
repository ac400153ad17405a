// The screen model as plain ANSI text, and back: what a recording holds and what replaying it reads.
//
// The text uses only what every terminal and every asciicast player knows: cursor moves
// (ESC [ row ; column H), the 16 colours on black (ESC [ 30..37 m and 90..97 m, background 40),
// one clearing of the screen, and the characters in UTF-8.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Screen.h"

namespace wayfarers {

// Writes what changed in the screen model since the last call as ANSI text.
class AnsiPainter {
public:
    // What a viewer's screen needs first: light grey on black, cleared, the cursor at the top left.
    // The painter starts from that screen.
    static std::string clearing();

    // The changes since the last call (since the clearing, the first time), the cursor's place
    // last; empty when nothing changed. Secret cells are painted as the blanks of a cleared
    // screen, and while a secret is being typed the cursor stays where the typing began.
    std::string changes(const Screen& screen);

private:
    std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> shown_{};
    int colour_ = 7;
    // Where the viewer's cursor stands (1-based); a column past the last means "not known".
    int row_ = 1;
    int column_ = 1;
};

// Reads ANSI text (this game's or any terminal program's) into a screen of cells, the way a
// terminal would show it. What it does not know (other controls, title strings, modes) is passed
// over; characters that code page 437 does not have show as '?'. Text may come in pieces cut
// anywhere, even inside a character or a sequence.
class AnsiReader {
public:
    AnsiReader() { reset(); }

    void feed(std::string_view text);

    const Cell& cell(int row, int column) const;
    int cursorRow() const { return row_ + 1; }
    int cursorColumn() const { return column_ + 1; }
    // Counts every change, so a viewer can tell whether anything needs drawing.
    uint64_t version() const { return version_; }

    // Copies the cells (with the given rows left out) and the cursor onto a screen model.
    void paint(Screen& screen, int firstRow = 1) const;

private:
    enum class State { Text, Escape, Sequence, TextString, TextStringEscape };

    void reset();
    void character(char32_t glyph);
    void control(unsigned char code);
    void sequence(char final);
    void colours();
    void eraseInRow(int row, int from, int to);
    void scrollUp();
    int parameter(std::size_t index, int fallback) const;

    std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> cells_{};
    int row_ = 0;  // 0-based
    int column_ = 0;
    bool wrapPending_ = false;
    int colour_ = 7;
    bool bright_ = false;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    State state_ = State::Text;
    std::string parameters_;
    char32_t utf8_ = 0;
    int utf8Left_ = 0;
    uint64_t version_ = 0;
};

// Writes a line of UTF-8 text (a status line over a screen shown from a recording, which may name a
// player in any letters) on `row` of the screen in `colour`, from `column` to the right edge: cut
// there, blanks after it. What code page 437 does not have shows as '?'; the cursor stays.
void paintLine(Screen& screen, int row, int column, std::string_view utf8Text, int colour);

}  // namespace wayfarers
