// What a player would see on an xterm-like terminal: a small interpreter of the bytes the program
// writes (the cursor movements, erasing, scrolling and colours that ncurses sends for
// TERM=xterm-256color), kept as a grid of cells in the game's own colour numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wayfarers::testing {

class TerminalView {
public:
    TerminalView(int columns, int rows);

    // Interprets more of what the program wrote; a sequence cut between two calls is finished
    // by the next call.
    void feed(std::string_view bytes);

    // What the full-screen program showed: the full screen while it is shown, and after the
    // program has left it, the full screen as it was at that moment.
    std::vector<std::string> gameRows() const;
    // The same rows, whole, with a tab in each cell that cannot be seen (black on the black screen).
    std::vector<std::string> visibleRows() const;
    // One row of that screen (1-based), UTF-8, trailing blanks removed.
    std::string rowText(int row) const;
    // The game's colour (0..15) of a cell (1-based row and column) of that screen.
    int colourAt(int row, int column) const;
    // Every row joined with line ends, for searching and for failure messages.
    std::string text() const;
    bool shows(std::string_view text) const;
    // The first row (1-based) showing the text, or 0.
    int rowOf(std::string_view text) const;

    // Where the cursor is now (1-based).
    int cursorRow() const { return cursorRow_ + 1; }
    int cursorColumn() const { return cursorColumn_ + 1; }
    bool inFullScreen() const { return alternate_; }
    // Sequences this interpreter does not know, for diagnosing a failing test.
    const std::vector<std::string>& unknown() const { return unknown_; }

private:
    struct Cell {
        std::string glyph = " ";
        int colour = 7;
    };
    using Grid = std::vector<std::vector<Cell>>;

    void printable(std::string glyph);
    void control(char c);
    void escape(char final);
    void csi(char final);
    void lineFeed();
    void reverseLineFeed();
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void eraseCells(int row, int from, int to);
    void selectGraphics();
    void clampCursor();
    int parameter(std::size_t index, int fallback) const;
    const Grid& shownGrid() const;

    int columns_;
    int rows_;
    Grid main_;
    Grid alternateGrid_;
    Grid lastFullScreen_;
    bool alternate_ = false;
    bool leftFullScreen_ = false;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    bool pendingWrap_ = false;
    bool autoWrap_ = true;
    bool insertMode_ = false;
    int scrollTop_ = 0;
    int scrollBottom_;
    int colour_ = 7;
    bool bright_ = false;
    std::string lastGlyph_ = " ";

    enum class State { Ground, Escape, EscapeIntermediate, Csi, Osc, OscEscape, Utf8 } state_ = State::Ground;
    std::string sequence_;
    std::string utf8_;
    std::size_t utf8Left_ = 0;
    std::vector<std::string> unknown_;

    Grid& grid() { return alternate_ ? alternateGrid_ : main_; }
};

}  // namespace wayfarers::testing
