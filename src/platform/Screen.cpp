/*
 * Keeps the text screen as a 1-based grid of cells, with row 0 and column 0 never used, together
 * with a cursor, a colour and a text window that bounds scrolling and cursor moves. Every change
 * raises version_ so that drawers can skip unchanged screens. Each change is also told to an
 * optional follower, in the order it happens, except while the screen is hidden. Hiding stops
 * printing, new lines and window clearing. reset, backspace, locate and setTextWindow still change
 * the grid or the cursor but tell the follower nothing.
 */
#include "platform/Screen.h"

#include <algorithm>

namespace wayfarers {

Screen::Screen() { reset(); }

void Screen::reset() {
    // Blanks use the default cell, which is light grey and not secret, whatever the current
    // colour.
    for (auto& line : cells_) line.fill(Cell{});
    colour_ = 7;
    top_ = 1;
    bottom_ = SCREEN_ROWS;
    row_ = 1;
    column_ = 1;
    secret_ = false;
    ++version_;
    if (follower_ != nullptr && !hidden_) follower_->cleared();
}

void Screen::beginSecret() {
    secret_ = true;
    secretRow_ = row_;
    // column() is used, so a full row's column 81 is kept as 80.
    secretColumn_ = column();
    ++version_;
}

void Screen::endSecret() {
    secret_ = false;
    ++version_;
}

void Screen::setColour(int colour) { colour_ = colour & 15; }

void Screen::print(std::string_view cp437Text) {
    if (hidden_) return;
    putText(cp437Text);
    if (follower_ != nullptr) follower_->printed(cp437Text);
}

void Screen::printTyped(std::string_view cp437Text) {
    if (hidden_) return;
    putText(cp437Text);
    if (follower_ != nullptr) follower_->typed(cp437Text);
}

void Screen::describeLine(std::string_view words) {
    if (follower_ != nullptr && !hidden_) follower_->described(words);
}

void Screen::putText(std::string_view cp437Text) {
    const auto colour = static_cast<uint8_t>(colour_);
    std::size_t next = 0;
    while (next < cp437Text.size()) {
        // A wrap happens only when another byte comes. Text that ends exactly at column 80 leaves
        // column_ at 81 and does not scroll yet.
        if (column_ > SCREEN_COLUMNS) newLine();
        // As much of the text as fits on the rest of the row, in one run.
        const std::size_t room = static_cast<std::size_t>(SCREEN_COLUMNS + 1 - column_);
        // Example: at column 75, 10 bytes give room 6. Six bytes fill columns 75 to 80, column_
        // becomes 81, and the next pass wraps and puts 4 bytes at columns 1 to 4.
        const std::size_t run = std::min(room, cp437Text.size() - next);
        Cell* cell = &cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
        for (std::size_t i = 0; i < run; ++i)
            cell[i] = Cell{static_cast<uint8_t>(cp437Text[next + i]), colour, secret_};
        next += run;
        column_ += static_cast<int>(run);
    }
    ++version_;
}

void Screen::endLine() {
    if (hidden_) return;
    newLine();
    ++version_;
    if (follower_ != nullptr) follower_->lineEnded();
}

void Screen::backspace() {
    if (column_ > 1) {
        --column_;
    } else if (row_ > top_) {
        --row_;
        column_ = SCREEN_COLUMNS;
    } else {
        return;
    }
    cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] =
        Cell{' ', static_cast<uint8_t>(colour_), secret_};
    ++version_;
    if (follower_ != nullptr && !hidden_) follower_->typingErased();
}

void Screen::newLine() {
    column_ = 1;
    // ">=" also pulls a cursor that sits below the window back to its last row before scrolling.
    if (row_ >= bottom_) {
        row_ = bottom_;
        scrollWindow();
    } else {
        ++row_;
    }
}

void Screen::scrollWindow() {
    // Only rows inside the window move up. Rows outside it stay as they are.
    for (int r = top_; r < bottom_; ++r) {
        cells_[static_cast<std::size_t>(r)] = cells_[static_cast<std::size_t>(r + 1)];
    }
    // The new bottom row takes default blanks, not the current colour.
    cells_[static_cast<std::size_t>(bottom_)].fill(Cell{});
}

void Screen::locate(int row, int column) {
    // Out-of-range moves change nothing and tell the follower nothing.
    if (row < top_ || row > bottom_ || column < 1 || column > SCREEN_COLUMNS) return;
    const int fromRow = row_;
    const int fromColumn = column_;
    row_ = row;
    column_ = column;
    ++version_;
    if (follower_ != nullptr && !hidden_) follower_->moved(fromRow, fromColumn, row, column);
}

void Screen::setTextWindow(int top, int bottom) {
    if (top < 1 || bottom > SCREEN_ROWS || top > bottom) return;
    const int fromRow = row_;
    const int fromColumn = column_;
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    column_ = 1;
    ++version_;
    if (follower_ != nullptr && !hidden_) follower_->moved(fromRow, fromColumn, row_, column_);
}

void Screen::clearTextWindow() {
    if (hidden_) return;
    // Rows outside the window keep their text.
    for (int r = top_; r <= bottom_; ++r) cells_[static_cast<std::size_t>(r)].fill(Cell{});
    row_ = top_;
    column_ = 1;
    ++version_;
    if (follower_ != nullptr) follower_->cleared();
}

const Cell& Screen::cell(int row, int column) const {
    // Any place off the grid reads as one shared default blank cell.
    static const Cell outside{};
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return outside;
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void Screen::setCell(int row, int column, const Cell& cell) {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return;
    Cell& target = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // An unchanged cell does not raise version_, so copying an identical screen triggers no
    // drawing.
    if (target == cell) return;
    target = cell;
    ++version_;
}

std::string Screen::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) text += static_cast<char>(cell(row, c).byte);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Screen::rowTextWithoutSecrets(int row) const {
    std::string text;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
        const Cell& shown = cell(row, c);
        // Secret bytes become blanks before the trim, so secret bytes at the end of a row vanish
        // entirely.
        text += shown.secret ? ' ' : static_cast<char>(shown.byte);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace wayfarers
