// The 80 x 30 text screen as the game sees it: a grid of code-page-437 bytes in 16 colours,
// a cursor and a text window. This model is the truth: the terminal draws it and tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wayfarers {

constexpr int SCREEN_ROWS = 30;
constexpr int SCREEN_COLUMNS = 80;

// Follows what is written to the screen, in the order it is written: the plain line-by-line
// output is made from this, since the grid alone keeps neither the order of the text nor what
// scrolled away. Nothing is passed on while the screen is hidden.
class ScreenFollower {
public:
    virtual ~ScreenFollower() = default;
    virtual void printed(std::string_view cp437Text) = 0;
    // The echo of what the player types, and the typing stepped back over by one byte.
    virtual void typed(std::string_view cp437Text) = 0;
    virtual void typingErased() = 0;
    virtual void lineEnded() = 0;
    // The cursor was moved (by locate or a new text window) from one place to another.
    virtual void moved(int fromRow, int fromColumn, int row, int column) = 0;
    // The text window or the whole screen was blanked.
    virtual void cleared() = 0;
    // What is printed from here to the end of the line is read as `words`.
    virtual void described(std::string_view words) = 0;
};

struct Cell {
    uint8_t byte = ' ';
    uint8_t colour = 7;
    bool secret = false;  // typed at a secret prompt (a password): no recording or last words show it
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    Screen();

    // Clears the whole screen, resets the colour to light grey, the window to all rows
    // and the cursor to row 1, column 1.
    void reset();

    void setColour(int colour);  // 0..15; other values keep their low four bits
    int colour() const { return colour_; }

    // Writes at the cursor; a byte past column 80 wraps to the next row first.
    // Going past the window's last row scrolls only the window.
    void print(std::string_view cp437Text);
    void endLine();
    // Prints what the player types, as print() does; a follower is told it is typing.
    void printTyped(std::string_view cp437Text);
    // Steps back over the last byte typed (to the end of the row above at column 1) and blanks it.
    void backspace();
    // For a reader of the plain output: what is printed from here to the end of the line (a bar
    // of blocks, say) is read as `words`. The screen itself shows what is printed.
    void describeLine(std::string_view words);

    // Tells `follower` (or nobody, with null) everything written from now on.
    void follow(ScreenFollower* follower) { follower_ = follower; }

    // Moves the cursor; a row outside the text window or a column outside 1..80 is ignored.
    void locate(int row, int column);
    int row() const { return row_; }
    int column() const { return column_ > SCREEN_COLUMNS ? SCREEN_COLUMNS : column_; }

    void setTextWindow(int top, int bottom);
    int windowTop() const { return top_; }
    int windowBottom() const { return bottom_; }

    // Blanks the rows of the text window and puts the cursor at its top left.
    void clearTextWindow();

    // Secret typing (a password): from beginSecret() to endSecret() every byte printed is marked
    // secret. The player's own terminal still shows it as the game draws it; a recording and the
    // last words left in the shell show a blank instead, and while the typing goes on a recording
    // keeps the cursor where it began, so the keys are not seen going in one by one.
    void beginSecret();
    void endSecret();
    bool inSecret() const { return secret_; }
    int secretRow() const { return secretRow_; }
    int secretColumn() const { return secretColumn_; }

    const Cell& cell(int row, int column) const;
    // Sets one cell as it is given, whatever the window and the cursor: for a screen that shows
    // what was drawn elsewhere (a recording). A place outside the screen is ignored.
    void setCell(int row, int column, const Cell& cell);
    // The row's bytes as text, trailing blanks removed.
    std::string rowText(int row) const;
    // The same with every secret byte a blank: what may be shown to others.
    std::string rowTextWithoutSecrets(int row) const;
    int colourAt(int row, int column) const { return cell(row, column).colour; }

    // A screen nobody looks at (a simulation's) skips the work of printing: while it is hidden,
    // printing, new lines and clearing leave the grid and the cursor as they are.
    void setHidden(bool hidden) { hidden_ = hidden; }
    bool hidden() const { return hidden_; }

    // Counts every change, so a renderer can tell whether anything needs drawing.
    uint64_t version() const { return version_; }

private:
    void newLine();
    void scrollWindow();
    void putText(std::string_view cp437Text);

    std::array<std::array<Cell, SCREEN_COLUMNS + 1>, SCREEN_ROWS + 1> cells_{};
    int colour_ = 7;
    int row_ = 1;
    int column_ = 1;  // 81 means "the row is full; the next byte wraps"
    int top_ = 1;
    int bottom_ = SCREEN_ROWS;
    uint64_t version_ = 0;
    bool hidden_ = false;
    ScreenFollower* follower_ = nullptr;
    bool secret_ = false;
    int secretRow_ = 1;
    int secretColumn_ = 1;
};

}  // namespace wayfarers
