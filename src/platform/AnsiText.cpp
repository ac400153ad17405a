/*
 * Translates between the game's cell screen and ANSI terminal text in both directions. AnsiPainter
 * compares the screen model with shown_, its own copy of what the terminal already holds, and
 * emits only the cells that differ, tracking the terminal's cursor and colour in row_, column_ and
 * colour_ so that no sequence already in force is sent again. AnsiReader works as a small
 * terminal: feed runs a byte state machine over UTF-8 text and escape sequences, character and
 * control move a 0-based cursor with a deferred wrap, and the resulting grid of code page 437
 * cells can be painted onto a Screen. paintLine uses a fresh reader to place one line of text on
 * one row.
 */
#include "platform/AnsiText.h"

#include <algorithm>
#include <charconv>

#include "base/Utf8.h"
#include "platform/Cp437.h"

namespace wayfarers {

namespace {

constexpr char ESCAPE = '\x1b';
constexpr int LIGHT_GREY = 7;
constexpr int BRIGHT = 8;  // a bright colour is its dark one plus this
// The ANSI number (0..7) of each of the PC's eight dark colours. The PC puts blue where ANSI puts
// red and cyan where ANSI puts yellow; swapping them back is the same table.
constexpr std::array<int, 8> ANSI_OF_PC = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int ANSI_FOREGROUND = 30;
constexpr int ANSI_BRIGHT_FOREGROUND = 90;
constexpr int ANSI_DEFAULT_FOREGROUND = 39;
constexpr int ANSI_EXTENDED_FOREGROUND = 38;
constexpr int ANSI_EXTENDED_BACKGROUND = 48;
constexpr int ANSI_PALETTE_COLOUR = 5;  // 38;5;n: colour n of the 256
constexpr int ANSI_RGB_COLOUR = 2;      // 38;2;r;g;b
constexpr int ANSI_BOLD = 1;
constexpr int ANSI_NOT_BOLD = 22;
constexpr int TAB_WIDTH = 8;
// No sequence of a real terminal program needs more; a longer one is kept no further.
constexpr std::size_t LONGEST_PARAMETERS = 64;
// Any larger parameter reads as this value, and the cursor moves clamp it to the screen anyway.
constexpr int LARGEST_PARAMETER = 9999;
// A cursor move takes six bytes or more: a few unchanged cells in the colour in use are shorter to
// write again than to step over.
constexpr int LONGEST_REWRITTEN_GAP = 4;

// colour is a PC number 0..15; 12 is bright 4, and ANSI_OF_PC[4] is 1, giving ESC[91m.
std::string colourSequence(int colour) {
    const int base = ANSI_OF_PC[static_cast<std::size_t>(colour % BRIGHT)];
    return std::string(1, ESCAPE) + "[" +
           std::to_string((colour >= BRIGHT ? ANSI_BRIGHT_FOREGROUND : ANSI_FOREGROUND) + base) + "m";
}

std::string cursorSequence(int row, int column) {
    return std::string(1, ESCAPE) + "[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Painting

std::string AnsiPainter::clearing() {
    // Resets attributes to light grey on black, erases the whole screen and homes the cursor.
    const std::string escape(1, ESCAPE);
    return escape + "[0;37;40m" + escape + "[2J" + escape + "[H";
}

// Cells are visited row by row in order, so the cursor usually continues from the cell before and
// needs no move.
std::string AnsiPainter::changes(const Screen& screen) {
    std::string text;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        auto& shownRow = shown_[static_cast<std::size_t>(r - 1)];
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& cell = screen.cell(r, c);
            // A secret cell is the blank of a cleared screen: typing a secret over blanks changes
            // nothing in the recording, so its keys are not seen going in.
            const Cell wanted = cell.secret ? Cell{} : cell;
            Cell& shown = shownRow[static_cast<std::size_t>(c - 1)];
            if (shown == wanted) continue;
            // A short hop is made by rewriting the skipped cells as they already stand, but only
            // when every one is in the colour in force. With the cursor at column 10 and a change
            // at 13, three bytes replace a cursor sequence.
            if (row_ == r && column_ < c && c - column_ <= LONGEST_REWRITTEN_GAP &&
                std::all_of(shownRow.begin() + (column_ - 1), shownRow.begin() + (c - 1),
                            [this](const Cell& gap) { return gap.colour == colour_; })) {
                // The skipped cells get their shown bytes back, so the terminal sees no change
                // there.
                for (int gap = column_; gap < c; ++gap)
                    appendUtf8(text, cp437ToUnicode(shownRow[static_cast<std::size_t>(gap - 1)].byte));
                column_ = c;
            } else if (row_ != r || column_ != c) {
                text += cursorSequence(r, c);
                row_ = r;
                column_ = c;
            }
            if (wanted.colour != colour_) {
                text += colourSequence(wanted.colour);
                colour_ = wanted.colour;
            }
            appendUtf8(text, cp437ToUnicode(wanted.byte));
            shown = wanted;
            ++column_;  // past the last column the viewer's cursor waits to wrap: not a place to write at
        }
    }
    // While the screen is in a secret, the cursor sent is its secret position rather than its
    // current one.
    const int cursorRow = screen.inSecret() ? screen.secretRow() : screen.row();
    const int cursorColumn = screen.inSecret() ? screen.secretColumn() : screen.column();
    if (row_ != cursorRow || column_ != cursorColumn) {
        text += cursorSequence(cursorRow, cursorColumn);
        row_ = cursorRow;
        column_ = cursorColumn;
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Reading

void AnsiReader::reset() {
    // Back to a blank grid, home cursor, light grey and plain text parsing; version_ rises so a
    // watcher sees the change.
    for (auto& row : cells_) row.fill(Cell{});
    row_ = column_ = 0;
    wrapPending_ = false;
    colour_ = LIGHT_GREY;
    bright_ = false;
    savedRow_ = savedColumn_ = 0;
    state_ = State::Text;
    parameters_.clear();
    utf8Left_ = 0;
    ++version_;
}

// Coordinates are 1-based; anything off the grid reads as one static blank cell.
const Cell& AnsiReader::cell(int row, int column) const {
    static const Cell outside{};
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return outside;
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// firstRow below 1 counts as 1. Rows above firstRow keep what the screen had, and the text window
// becomes the whole screen again.
void AnsiReader::paint(Screen& screen, int firstRow) const {
    for (int r = std::max(firstRow, 1); r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen.setCell(r, c, cell(r, c));
    }
    screen.setTextWindow(1, SCREEN_ROWS);
    screen.locate(cursorRow(), cursorColumn());
}

// The text lands on the reader's row 1, and its cells are copied from `column` rightwards with the
// given colour forced. At column 75 reader columns 1..6 fill screen columns 75..80 of an 80-column
// screen, and text that wraps past the row is dropped.
void paintLine(Screen& screen, int row, int column, std::string_view utf8Text, int colour) {
    // The text is read as a terminal would show it on a row of its own.
    AnsiReader line;
    line.feed(utf8Text);
    for (int c = column; c <= SCREEN_COLUMNS; ++c) {
        Cell cell = line.cell(1, c - column + 1);
        cell.colour = static_cast<uint8_t>(colour);
        screen.setCell(row, c, cell);
    }
}

// The state persists between calls, so an escape sequence or UTF-8 character split across two
// feeds is finished by the next.
void AnsiReader::feed(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
            case State::Text:
                if (utf8Left_ > 0) {
                    // Each continuation byte adds six bits; for C3 A9 the lead leaves 0x03, then
                    // (0x03 << 6) | 0x29 gives 0xE9.
                    if ((byte & 0xC0) == 0x80) {
                        utf8_ = (utf8_ << 6) | (byte & 0x3F);
                        if (--utf8Left_ == 0) character(utf8_);
                        continue;
                    }
                    // A lead byte without its continuation shows as '?', and the interrupting byte
                    // is then read normally.
                    utf8Left_ = 0;
                    character(U'?');  // a character broken off; this byte starts afresh
                }
                if (byte < 0x20 || byte == 0x7F) {
                    control(byte);
                } else if (byte < 0x80) {
                    character(byte);
                } else if ((byte & 0xE0) == 0xC0) {
                    utf8_ = byte & 0x1F;
                    utf8Left_ = 1;
                } else if ((byte & 0xF0) == 0xE0) {
                    utf8_ = byte & 0x0F;
                    utf8Left_ = 2;
                } else if ((byte & 0xF8) == 0xF0) {
                    utf8_ = byte & 0x07;
                    utf8Left_ = 3;
                } else {
                    // Stray continuation bytes and F8..FF show as '?'.
                    character(U'?');
                }
                break;
            case State::Escape:
                if (byte == '[') {
                    state_ = State::Sequence;
                    parameters_.clear();
                } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^') {
                    state_ = State::TextString;  // a title or a device string, up to its end
                } else if (byte >= 0x20 && byte <= 0x2F) {
                    // An intermediate byte (a character set's choice): the sequence goes on.
                } else {
                    state_ = State::Text;
                    // ESC c resets everything; ESC 7 and ESC 8 save and restore the cursor like
                    // CSI s and u.
                    if (byte == 'c') {
                        reset();
                    } else if (byte == '7') {
                        savedRow_ = row_;
                        savedColumn_ = column_;
                    } else if (byte == '8') {
                        row_ = savedRow_;
                        column_ = savedColumn_;
                        wrapPending_ = false;
                    } else if (byte < 0x20) {
                        control(byte);
                    }
                }
                break;
            case State::Sequence:
                // A final byte ends the sequence. Parameter and intermediate bytes are kept up to
                // LONGEST_PARAMETERS, and the sequence still runs with what was kept.
                if (byte >= 0x40 && byte <= 0x7E) {
                    state_ = State::Text;
                    sequence(static_cast<char>(byte));
                } else if (byte >= 0x20 && byte <= 0x3F) {
                    if (parameters_.size() < LONGEST_PARAMETERS) parameters_ += static_cast<char>(byte);
                } else if (byte == static_cast<unsigned char>(ESCAPE)) {
                    state_ = State::Escape;
                } else if (byte < 0x20) {
                    control(byte);  // terminals obey a control inside a sequence
                } else {
                    state_ = State::Text;  // a broken sequence
                }
                break;
            case State::TextString:
                if (byte == 0x07) {
                    state_ = State::Text;
                } else if (byte == static_cast<unsigned char>(ESCAPE)) {
                    state_ = State::TextStringEscape;
                }
                break;
            case State::TextStringEscape:
                // Only a backslash after ESC ends the string; any other byte returns to it.
                state_ = byte == '\\' ? State::Text : State::TextString;
                break;
        }
    }
}

// Writing in the last column only sets wrapPending_, and the next glyph then moves to the next
// row's start, scrolling at the bottom.
void AnsiReader::character(char32_t glyph) {
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = 0;
        if (row_ == SCREEN_ROWS - 1) {
            scrollUp();
        } else {
            ++row_;
        }
    }
    // Glyphs with no code page 437 form become '?'.
    const uint8_t byte = unicodeToCp437(glyph).value_or(static_cast<uint8_t>('?'));
    // Bold brightens only dark colours: 4 becomes 12, while 12 stays 12.
    const auto colour = static_cast<uint8_t>(colour_ + (bright_ && colour_ < BRIGHT ? BRIGHT : 0));
    cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = Cell{byte, colour};
    if (column_ == SCREEN_COLUMNS - 1) {
        wrapPending_ = true;
    } else {
        ++column_;
    }
    ++version_;
}

// ESC changes only the parser state, and unlisted codes return early, so neither clears a pending
// wrap or bumps version_.
void AnsiReader::control(unsigned char code) {
    switch (code) {
        case ESCAPE:
            state_ = State::Escape;
            return;
        case '\r':
            column_ = 0;
            break;
        // These move down without returning to column 0, scrolling on the bottom row.
        case '\n':
        case '\v':
        case '\f':
            if (row_ == SCREEN_ROWS - 1) {
                scrollUp();
            } else {
                ++row_;
            }
            break;
        case '\b':
            column_ = std::max(column_ - 1, 0);
            break;
        case '\t':
            // Tabs go to the next multiple of 8, from 0-based column 5 to 8 and from 8 to 16,
            // never past the last column.
            column_ = std::min((column_ / TAB_WIDTH + 1) * TAB_WIDTH, SCREEN_COLUMNS - 1);
            break;
        default:
            return;  // the bell and the rest change nothing on the screen
    }
    wrapPending_ = false;
    ++version_;
}

// Reads the index-th ';'-separated field. A missing or empty field, trailing junk, a minus sign or
// an out-of-range number gives fallback; in "5;;12" field 1 falls back and field 2 is 12.
int AnsiReader::parameter(std::size_t index, int fallback) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = parameters_.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    const std::size_t end = std::min(parameters_.find(';', start), parameters_.size());
    int value = 0;
    const auto [last, error] = std::from_chars(parameters_.data() + start, parameters_.data() + end, value);
    if (error != std::errc() || last != parameters_.data() + end || value < 0) return fallback;
    return std::min(value, LARGEST_PARAMETER);
}

void AnsiReader::sequence(char final) {
    // A private sequence (ESC [ ? ...: cursor shown or hidden, screens switched) draws nothing.
    if (!parameters_.empty() && (parameters_[0] < '0' || parameters_[0] > ';')) return;
    const int first = parameter(0, 0);
    // A missing or zero count acts as 1, so ESC[A and ESC[0A both move one row.
    const int count = std::max(first, 1);
    switch (final) {
        case 'H':
        case 'f':
            // Parameters are 1-based and clamped, then stored 0-based; ESC[5;9999H puts the cursor
            // on 0-based row 4 in the last column.
            row_ = std::clamp(parameter(0, 1), 1, SCREEN_ROWS) - 1;
            column_ = std::clamp(parameter(1, 1), 1, SCREEN_COLUMNS) - 1;
            break;
        case 'A':
            row_ = std::max(row_ - count, 0);
            break;
        case 'B':
            row_ = std::min(row_ + count, SCREEN_ROWS - 1);
            break;
        case 'C':
            column_ = std::min(column_ + count, SCREEN_COLUMNS - 1);
            break;
        case 'D':
            column_ = std::max(column_ - count, 0);
            break;
        case 'G':
        case '`':
            column_ = std::clamp(count, 1, SCREEN_COLUMNS) - 1;
            break;
        case 'd':
            row_ = std::clamp(count, 1, SCREEN_ROWS) - 1;
            break;
        case 'J':
            // Mode 0 erases from the cursor to the end, 1 erases from the start through the
            // cursor, and any other mode erases the whole screen; the cursor stays put.
            if (first == 0) {
                eraseInRow(row_, column_, SCREEN_COLUMNS - 1);
                for (int r = row_ + 1; r < SCREEN_ROWS; ++r) eraseInRow(r, 0, SCREEN_COLUMNS - 1);
            } else if (first == 1) {
                for (int r = 0; r < row_; ++r) eraseInRow(r, 0, SCREEN_COLUMNS - 1);
                eraseInRow(row_, 0, column_);
            } else {
                for (int r = 0; r < SCREEN_ROWS; ++r) eraseInRow(r, 0, SCREEN_COLUMNS - 1);
            }
            break;
        case 'K':
            if (first == 0) {
                eraseInRow(row_, column_, SCREEN_COLUMNS - 1);
            } else if (first == 1) {
                eraseInRow(row_, 0, column_);
            } else {
                eraseInRow(row_, 0, SCREEN_COLUMNS - 1);
            }
            break;
        case 'X':
            // Erases count cells from the cursor, stopping at the row's end, without moving it.
            eraseInRow(row_, column_, std::min(column_ + count - 1, SCREEN_COLUMNS - 1));
            break;
        case 'm':
            colours();
            return;  // the cursor stays as it is, waiting to wrap or not
        // Saving leaves a pending wrap as it was.
        case 's':
            savedRow_ = row_;
            savedColumn_ = column_;
            return;
        case 'u':
            row_ = savedRow_;
            column_ = savedColumn_;
            break;
        default:
            return;
    }
    wrapPending_ = false;
    ++version_;
}

// Applies each SGR code in turn; an empty list counts as one 0, a reset. ESC[1;34m sets bold and
// PC colour 1, which character then draws as 9.
void AnsiReader::colours() {
    std::size_t index = 0;
    const std::size_t parameterCount =
        parameters_.empty() ? 1 : static_cast<std::size_t>(std::count(parameters_.begin(), parameters_.end(), ';')) + 1;
    while (index < parameterCount) {
        const int code = parameter(index++, 0);
        if (code == 0) {
            colour_ = LIGHT_GREY;
            bright_ = false;
        } else if (code == ANSI_BOLD) {
            bright_ = true;
        } else if (code == ANSI_NOT_BOLD) {
            bright_ = false;
        } else if (code >= ANSI_FOREGROUND && code < ANSI_FOREGROUND + BRIGHT) {
            colour_ = ANSI_OF_PC[static_cast<std::size_t>(code - ANSI_FOREGROUND)];
        } else if (code >= ANSI_BRIGHT_FOREGROUND && code < ANSI_BRIGHT_FOREGROUND + BRIGHT) {
            colour_ = ANSI_OF_PC[static_cast<std::size_t>(code - ANSI_BRIGHT_FOREGROUND)] + BRIGHT;
        } else if (code == ANSI_DEFAULT_FOREGROUND) {
            colour_ = LIGHT_GREY;
        } else if (code == ANSI_EXTENDED_FOREGROUND || code == ANSI_EXTENDED_BACKGROUND) {
            // The sub-parameters of 38 and 48 are consumed so they are not read as codes of their
            // own; in ESC[48;5;1m the 1 would otherwise turn bold on.
            const int kind = parameter(index++, 0);
            if (kind == ANSI_PALETTE_COLOUR) {
                const int chosen = parameter(index++, 0);
                // Only palette colours 0..15 in the foreground apply; 38;5;9 gives ANSI_OF_PC[1] +
                // 8 = 12.
                if (code == ANSI_EXTENDED_FOREGROUND && chosen < 2 * BRIGHT) {
                    colour_ = ANSI_OF_PC[static_cast<std::size_t>(chosen % BRIGHT)] + (chosen >= BRIGHT ? BRIGHT : 0);
                }
            } else if (kind == ANSI_RGB_COLOUR) {
                index += 3;
            }
        }
        // Backgrounds, underlines and the rest: the game's screen is always on black.
    }
}

// from and to are 0-based and inclusive, clipped to the row.
void AnsiReader::eraseInRow(int row, int from, int to) {
    auto& cells = cells_[static_cast<std::size_t>(row)];
    for (int c = std::max(from, 0); c <= to && c < SCREEN_COLUMNS; ++c) cells[static_cast<std::size_t>(c)] = Cell{};
}

void AnsiReader::scrollUp() {
    // rotate moves the top row to the bottom, where it is blanked; the cursor does not move.
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().fill(Cell{});
}

}  // namespace wayfarers
