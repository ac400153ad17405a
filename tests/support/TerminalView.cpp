/*
 * Rebuilds the screen a program draws from the bytes it writes, as an xterm-like terminal would.
 * feed() runs a byte-at-a-time state machine that hands plain text and UTF-8 characters to
 * printable(), control bytes to control(), and escape and CSI sequences to escape() and csi(),
 * which move the cursor, erase, scroll, set colours and switch between the main and alternate
 * grids. Each cell holds one glyph and a colour in the game's numbering. Readers see shownGrid():
 * the alternate grid while it is on, and once it has been left, the picture it last held.
 */
#include "support/TerminalView.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace wayfarers::testing {

namespace {

// The terminal's colour numbers (ANSI order: black, red, green, yellow, blue, magenta, cyan,
// white) as the game's colour numbers (black, blue, green, cyan, red, magenta, brown, grey).
constexpr std::array<int, 8> GAME_COLOUR_OF_ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

// The low three bits go through the table and brightness (8 and up) is kept, so ANSI 12, bright
// blue, is table entry 4, game blue 1, plus 8: 9. Anything outside 0..15 is grey 7.
int gameColour(int ansi) {
    if (ansi < 0 || ansi > 15) return 7;
    return GAME_COLOUR_OF_ANSI[static_cast<std::size_t>(ansi % 8)] + (ansi >= 8 ? 8 : 0);
}

// Only trailing spaces go; leading ones keep the columns in place.
std::string rightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// The alternate grid and the last full-screen copy start as blank copies of the main grid, and the
// scroll region ends at the last row.
TerminalView::TerminalView(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      main_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))),
      alternateGrid_(main_),
      lastFullScreen_(main_),
      scrollBottom_(rows - 1) {}

void TerminalView::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The parser state lives in state_, so a sequence split across two feed() calls resumes
        // where it stopped.
        switch (state_) {
            case State::Ground:
                if (byte == 0x1b) {
                    state_ = State::Escape;
                    sequence_.clear();
                } else if (byte < 0x20 || byte == 0x7f) {
                    control(c);
                } else if (byte < 0x80) {
                    printable(std::string(1, c));
                } else if (byte >= 0xc0 && byte < 0xf8) {
                    utf8_.assign(1, c);
                    // The lead byte tells how many continuation bytes follow: 0xf0 and up three,
                    // 0xe0 two, 0xc0 one. An é arrives as 0xc3 0xa9: 0xc3 leaves one to come, and
                    // 0xa9 completes the glyph.
                    utf8Left_ = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : 1;
                    state_ = State::Utf8;
                } else {
                    // Continuation bytes with no lead byte, and 0xf8 and up.
                    printable("\xef\xbf\xbd");  // a stray byte shows as a replacement mark
                }
                break;
            case State::Utf8:
                // A byte that is no continuation cuts the character short: it shows as a
                // replacement mark, and the byte is fed again from the ground state so it is not
                // lost.
                if ((byte & 0xc0) != 0x80) {
                    state_ = State::Ground;
                    printable("\xef\xbf\xbd");
                    feed(std::string_view(&c, 1));
                    break;
                }
                utf8_ += c;
                if (--utf8Left_ == 0) {
                    state_ = State::Ground;
                    printable(utf8_);
                }
                break;
            case State::Escape:
                if (c == '[') {
                    state_ = State::Csi;
                } else if (c == ']') {
                    state_ = State::Osc;
                } else if (byte >= 0x20 && byte <= 0x2f) {
                    sequence_ += c;
                    state_ = State::EscapeIntermediate;
                } else {
                    // Any other byte is the final byte of a two-byte escape.
                    state_ = State::Ground;
                    escape(c);
                }
                break;
            case State::EscapeIntermediate:
                // Character set choices such as ESC ( B: the game shows no line-drawing set.
                state_ = State::Ground;
                break;
            case State::Csi:
                // Bytes before the final one (0x40 to 0x7e) are parameters and intermediates, kept
                // in sequence_ for parameter().
                if (byte >= 0x40 && byte <= 0x7e) {
                    state_ = State::Ground;
                    csi(c);
                } else {
                    sequence_ += c;
                }
                break;
            case State::Osc:
                // An OSC, such as a window title, ends at BEL, or at ESC whose next byte is then
                // dropped; its text never reaches the grid.
                if (byte == 0x07) state_ = State::Ground;
                if (byte == 0x1b) state_ = State::OscEscape;
                break;
            case State::OscEscape:
                state_ = State::Ground;
                break;
        }
    }
}

void TerminalView::printable(std::string glyph) {
    // Deferred wrap: a glyph in the last column leaves the cursor there with pendingWrap_ set, and
    // only the next glyph moves to the next line, so a full-width row does not scroll by itself.
    if (pendingWrap_ && autoWrap_) {
        cursorColumn_ = 0;
        lineFeed();
    }
    pendingWrap_ = false;
    std::vector<Cell>& row = grid()[static_cast<std::size_t>(cursorRow_)];
    if (insertMode_) {
        // Insert mode shifts the rest of the row right by one and drops its last cell, so the row
        // keeps its width.
        row.insert(row.begin() + cursorColumn_, Cell{});
        row.pop_back();
    }
    // Bold brightens only the eight base colours: game red 4 in bold shows as 12.
    const int colour = colour_ < 8 && bright_ ? colour_ + 8 : colour_;
    row[static_cast<std::size_t>(cursorColumn_)] = Cell{glyph, colour};
    lastGlyph_ = glyph;
    if (cursorColumn_ + 1 < columns_) {
        ++cursorColumn_;
    } else {
        pendingWrap_ = true;
    }
}

void TerminalView::control(char c) {
    switch (c) {
        case '\r':
            cursorColumn_ = 0;
            pendingWrap_ = false;
            break;
        case '\n':
        case '\v':
        case '\f':
            lineFeed();
            break;
        case '\b':
            if (cursorColumn_ > 0) --cursorColumn_;
            pendingWrap_ = false;
            break;
        case '\t':
            // Tab stops fall every 8 columns and stop at the last column: from column 5 to 8, from
            // 77 on an 80-column screen to 79.
            cursorColumn_ = std::min(columns_ - 1, (cursorColumn_ / 8 + 1) * 8);
            break;
        default:
            break;  // bell, shift in and out: nothing to show
    }
}

void TerminalView::escape(char final) {
    switch (final) {
        case '7':
            savedRow_ = cursorRow_;
            savedColumn_ = cursorColumn_;
            break;
        case '8':
            cursorRow_ = savedRow_;
            cursorColumn_ = savedColumn_;
            pendingWrap_ = false;
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            cursorColumn_ = 0;
            lineFeed();
            break;
        case 'M':
            reverseLineFeed();
            break;
        case 'c':
            *this = TerminalView(columns_, rows_);
            break;
        case '=':
        case '>':
            break;  // keypad modes
        default:
            // Unhandled escapes are recorded in unknown_ rather than dropped unseen.
            unknown_.push_back(std::string("ESC ") + final);
    }
}

// The index-th ';'-separated number, after one leading private marker; an absent or empty one
// gives the fallback. For "?1049;7", parameter(1, -1) is 7 and parameter(2, -1) is -1; for "5;",
// parameter(1, 1) is 1.
int TerminalView::parameter(std::size_t index, int fallback) const {
    std::size_t start = 0;
    std::string_view all = sequence_;
    if (!all.empty() && (all.front() == '?' || all.front() == '>' || all.front() == '=')) all.remove_prefix(1);
    for (std::size_t i = 0; i < index; ++i) {
        start = all.find(';', start);
        if (start == std::string_view::npos) return fallback;
        ++start;
    }
    const std::size_t end = all.find(';', start);
    const std::string_view text =
        all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (text.empty()) return fallback;
    // atoi stops at the first byte that is not a digit.
    return std::atoi(std::string(text).c_str());
}

void TerminalView::csi(char final) {
    const bool privateMode = !sequence_.empty() && sequence_.front() == '?';
    // A count of 0 or none acts as 1, so CSI 0 A still moves up one line.
    const int n = std::max(1, parameter(0, 1));
    switch (final) {
        case 'H':
        case 'f':
            // Positions are 1-based in the sequence and 0-based here: CSI 5;10 H puts the cursor
            // at row index 4, column index 9; a 0 becomes -1 and is clamped to 0 below.
            cursorRow_ = parameter(0, 1) - 1;
            cursorColumn_ = parameter(1, 1) - 1;
            break;
        case 'A':
            cursorRow_ -= n;
            break;
        case 'B':
            cursorRow_ += n;
            break;
        case 'C':
            cursorColumn_ += n;
            break;
        case 'D':
            cursorColumn_ -= n;
            break;
        case 'E':
            cursorRow_ += n;
            cursorColumn_ = 0;
            break;
        case 'F':
            cursorRow_ -= n;
            cursorColumn_ = 0;
            break;
        case 'G':
        case '`':
            cursorColumn_ = n - 1;
            break;
        case 'd':
            cursorRow_ = n - 1;
            break;
        case 'J': {
            const int mode = parameter(0, 0);
            if (mode == 0) {
                eraseCells(cursorRow_, cursorColumn_, columns_ - 1);
                for (int r = cursorRow_ + 1; r < rows_; ++r) eraseCells(r, 0, columns_ - 1);
            } else if (mode == 1) {
                for (int r = 0; r < cursorRow_; ++r) eraseCells(r, 0, columns_ - 1);
                eraseCells(cursorRow_, 0, cursorColumn_);
            } else {
                for (int r = 0; r < rows_; ++r) eraseCells(r, 0, columns_ - 1);
            }
            break;
        }
        case 'K': {
            const int mode = parameter(0, 0);
            if (mode == 0) eraseCells(cursorRow_, cursorColumn_, columns_ - 1);
            if (mode == 1) eraseCells(cursorRow_, 0, cursorColumn_);
            if (mode == 2) eraseCells(cursorRow_, 0, columns_ - 1);
            break;
        }
        case 'X':
            // Erases n cells from the cursor on without moving it, stopping at the row's end.
            eraseCells(cursorRow_, cursorColumn_, std::min(columns_ - 1, cursorColumn_ + n - 1));
            break;
        case 'L':
            // Inserted and deleted lines act only with the cursor inside the scroll region, and
            // move the lines from the cursor down to the region's bottom.
            if (cursorRow_ >= scrollTop_ && cursorRow_ <= scrollBottom_) scrollDown(cursorRow_, scrollBottom_, n);
            break;
        case 'M':
            if (cursorRow_ >= scrollTop_ && cursorRow_ <= scrollBottom_) scrollUp(cursorRow_, scrollBottom_, n);
            break;
        case 'S':
            scrollUp(scrollTop_, scrollBottom_, n);
            break;
        case 'T':
            scrollDown(scrollTop_, scrollBottom_, n);
            break;
        case '@': {
            std::vector<Cell>& row = grid()[static_cast<std::size_t>(cursorRow_)];
            for (int i = 0; i < n; ++i) {
                row.insert(row.begin() + cursorColumn_, Cell{});
                row.pop_back();
            }
            break;
        }
        case 'P': {
            std::vector<Cell>& row = grid()[static_cast<std::size_t>(cursorRow_)];
            for (int i = 0; i < n; ++i) {
                row.erase(row.begin() + cursorColumn_);
                row.push_back(Cell{});
            }
            break;
        }
        case 'b':
            // Repeats the last glyph written n times; like m and the mode changes it returns
            // early, leaving the cursor and pending wrap as printable() left them.
            for (int i = 0; i < n; ++i) printable(lastGlyph_);
            return;
        case 'm':
            selectGraphics();
            return;
        case 'r':
            scrollTop_ = parameter(0, 1) - 1;
            scrollBottom_ = parameter(1, rows_) - 1;
            // A region out of range or of a single row falls back to the whole screen; either way
            // the cursor goes home.
            if (scrollTop_ < 0 || scrollBottom_ >= rows_ || scrollTop_ >= scrollBottom_) {
                scrollTop_ = 0;
                scrollBottom_ = rows_ - 1;
            }
            cursorRow_ = 0;
            cursorColumn_ = 0;
            break;
        case 's':
            savedRow_ = cursorRow_;
            savedColumn_ = cursorColumn_;
            break;
        case 'u':
            cursorRow_ = savedRow_;
            cursorColumn_ = savedColumn_;
            break;
        case 'h':
        case 'l': {
            const bool set = final == 'h';
            if (privateMode) {
                for (std::size_t i = 0;; ++i) {
                    const int mode = parameter(i, -1);
                    if (mode == -1) break;
                    if (mode == 7) autoWrap_ = set;
                    // An alternate-screen mode switches only when it changes the state: entering
                    // gives a blank alternate grid, and leaving keeps its picture in
                    // lastFullScreen_ for shownGrid().
                    if ((mode == 1049 || mode == 47 || mode == 1047) && set != alternate_) {
                        if (set) {
                            alternateGrid_.assign(static_cast<std::size_t>(rows_),
                                                  std::vector<Cell>(static_cast<std::size_t>(columns_)));
                        } else {
                            lastFullScreen_ = alternateGrid_;
                            leftFullScreen_ = true;
                        }
                        alternate_ = set;
                    }
                }
            } else if (parameter(0, 0) == 4) {
                insertMode_ = set;
            }
            return;
        }
        case 't':
        case 'n':
        case 'c':
        case 'q':
            return;  // window titles, reports and cursor shapes
        default:
            unknown_.push_back("CSI " + sequence_ + final);
            return;
    }
    // Every other handled CSI clears a pending wrap and pulls the cursor back on screen, so CSI 99
    // B stops at the last row.
    pendingWrap_ = false;
    clampCursor();
}

void TerminalView::selectGraphics() {
    // CSI m with no parameters resets to plain grey.
    if (sequence_.empty()) {
        colour_ = 7;
        bright_ = false;
        return;
    }
    for (std::size_t i = 0;; ++i) {
        const int code = parameter(i, -1);
        if (code == -1) {
            if (i == 0) {
                colour_ = 7;
                bright_ = false;
            }
            break;
        }
        if (code == 0) {
            colour_ = 7;
            bright_ = false;
        } else if (code == 1) {
            bright_ = true;
        } else if (code == 22) {
            bright_ = false;
        } else if (code >= 30 && code <= 37) {
            colour_ = gameColour(code - 30);
        } else if (code >= 90 && code <= 97) {
            colour_ = gameColour(code - 90 + 8);
        } else if (code == 39) {
            colour_ = 7;
        } else if (code == 38 || code == 48) {
            const int kind = parameter(i + 1, -1);
            if (kind == 5) {
                if (code == 38) colour_ = gameColour(parameter(i + 2, 7));
                i += 2;
            } else if (kind == 2) {
                i += 4;
            }
        }
        // Backgrounds are always black in the game; underline, reverse and the rest are ignored.
    }
}

void TerminalView::lineFeed() {
    pendingWrap_ = false;
    // At the region's bottom a line feed scrolls the region; elsewhere the cursor moves down until
    // the last row, where it stays without scrolling.
    if (cursorRow_ == scrollBottom_) {
        scrollUp(scrollTop_, scrollBottom_, 1);
    } else if (cursorRow_ < rows_ - 1) {
        ++cursorRow_;
    }
}

void TerminalView::reverseLineFeed() {
    pendingWrap_ = false;
    // The mirror of lineFeed(): at the region's top the region scrolls down, elsewhere the cursor
    // moves up until row 0.
    if (cursorRow_ == scrollTop_) {
        scrollDown(scrollTop_, scrollBottom_, 1);
    } else if (cursorRow_ > 0) {
        --cursorRow_;
    }
}

void TerminalView::scrollUp(int top, int bottom, int count) {
    Grid& g = grid();
    for (int i = 0; i < count; ++i) {
        // Dropping the top row and putting a blank one at the bottom keeps the row count, and the
        // rows outside top..bottom stay where they were.
        g.erase(g.begin() + top);
        g.insert(g.begin() + bottom, std::vector<Cell>(static_cast<std::size_t>(columns_)));
    }
}

void TerminalView::scrollDown(int top, int bottom, int count) {
    Grid& g = grid();
    for (int i = 0; i < count; ++i) {
        g.erase(g.begin() + bottom);
        g.insert(g.begin() + top, std::vector<Cell>(static_cast<std::size_t>(columns_)));
    }
}

void TerminalView::eraseCells(int row, int from, int to) {
    if (row < 0 || row >= rows_) return;
    std::vector<Cell>& cells = grid()[static_cast<std::size_t>(row)];
    // The column range is clamped to the row, so callers can pass the cursor column as it is.
    for (int c = std::max(0, from); c <= to && c < columns_; ++c) cells[static_cast<std::size_t>(c)] = Cell{};
}

void TerminalView::clampCursor() {
    cursorRow_ = std::clamp(cursorRow_, 0, rows_ - 1);
    cursorColumn_ = std::clamp(cursorColumn_, 0, columns_ - 1);
}

const TerminalView::Grid& TerminalView::shownGrid() const {
    if (alternate_) return alternateGrid_;
    // Once the alternate screen has been left, its last picture stays shown in place of the main
    // grid until ESC c, so later writes to the main grid do not reach the readers.
    return leftFullScreen_ ? lastFullScreen_ : main_;
}

std::vector<std::string> TerminalView::gameRows() const {
    std::vector<std::string> rows;
    for (const auto& cells : shownGrid()) {
        std::string text;
        for (const Cell& cell : cells) text += cell.glyph;
        rows.push_back(rightTrimmed(std::move(text)));
    }
    return rows;
}

std::vector<std::string> TerminalView::visibleRows() const {
    constexpr int BLACK = 0;  // black on the black screen
    std::vector<std::string> rows;
    for (const auto& cells : shownGrid()) {
        std::string text;
        // Black cells become tabs, so text drawn in black cannot be found by a search; these rows
        // are not trimmed.
        for (const Cell& cell : cells) text += cell.colour == BLACK ? std::string("\t") : cell.glyph;
        rows.push_back(std::move(text));
    }
    return rows;
}

std::string TerminalView::rowText(int row) const {
    // Rows count from 1; one outside the screen gives an empty string.
    if (row < 1 || row > rows_) return {};
    return gameRows()[static_cast<std::size_t>(row - 1)];
}

int TerminalView::colourAt(int row, int column) const {
    // Rows and columns count from 1; a cell outside the screen gives -1.
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return -1;
    return shownGrid()[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].colour;
}

std::string TerminalView::text() const {
    std::string all;
    int number = 1;
    for (const std::string& row : gameRows()) {
        // Each row is prefixed with its number padded to two characters, as " 9|" and "10|".
        all += (number < 10 ? " " : "") + std::to_string(number) + "|" + row + "\n";
        ++number;
    }
    return all;
}

bool TerminalView::shows(std::string_view wanted) const { return rowOf(wanted) != 0; }

// The first row, counted from 1, that holds the text, or 0 when none does, which shows() relies
// on; text that wraps across two rows is not found.
int TerminalView::rowOf(std::string_view wanted) const {
    int number = 1;
    for (const std::string& row : gameRows()) {
        if (row.find(wanted) != std::string::npos) return number;
        ++number;
    }
    return 0;
}

}  // namespace wayfarers::testing
