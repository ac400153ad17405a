/*
 * Turns the screen's prints, cursor moves and clears into plain lines. The current line's bytes
 * gather in pending_ and are written at a line end, a move to another row or back along the row, a
 * clear, or a flush. They go out through write(), which makes control bytes blanks and turns code
 * page 437 into UTF-8 or ASCII.
 */
#include "platform/PlainLines.h"

#include <cstdint>

#include "base/Utf8.h"
#include "platform/Cp437.h"

namespace wayfarers {

namespace {

constexpr uint8_t FIRST_PRINTABLE = 32;

bool onlyBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

void PlainLines::write(std::string_view cp437Text) {
    std::string text;
    text.reserve(cp437Text.size());
    for (char c : cp437Text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < FIRST_PRINTABLE) {
            text += ' ';
        } else if (unicode_) {
            appendUtf8(text, cp437ToUnicode(byte));
        } else {
            text += cp437ToAscii(byte);
        }
    }
    output_.write(text);
}

void PlainLines::forgetLine() {
    pending_.clear();
    lineStarted_ = false;
    positioned_ = false;
    describing_ = false;
    endedByPlayer_ = false;
}

void PlainLines::printed(std::string_view cp437Text) {
    endedByPlayer_ = false;
    if (!describing_) pending_ += cp437Text;
}

void PlainLines::typed(std::string_view cp437Text) {
    if (typingShown_) pending_ += cp437Text;
}

void PlainLines::typingErased() {
    if (typingShown_ && !pending_.empty()) pending_.pop_back();
}

void PlainLines::lineEnded() {
    // After the player's Enter has ended the line, a line end from the game with nothing printed
    // since is dropped, so no extra empty line appears.
    if (endedByPlayer_ && !lineHasText()) {
        forgetLine();
        return;
    }
    // A line begun by a move that holds only blanks just rubbed out text on the screen, so it is
    // left out rather than written as an empty line.
    if (positioned_ && !lineStarted_ && onlyBlanks(pending_)) {
        forgetLine();
        return;
    }
    const std::size_t end = pending_.find_last_not_of(' ');
    const std::string_view kept = std::string_view(pending_).substr(0, end == std::string::npos ? 0 : end + 1);
    write(kept);
    output_.write("\n");
    // Only a whole empty line counts; the end of a prompt already flushed does not, so a clear
    // after it still writes its empty line.
    emptyLineLast_ = !lineStarted_ && kept.empty();
    forgetLine();
}

void PlainLines::moved(int fromRow, int fromColumn, int row, int column) {
    if (row == fromRow && column >= fromColumn) {
        // A move along the row from column 10 to column 15 adds 5 blanks, so the columns of a
        // table stay apart; a move before any text only marks the line as positioned.
        if (lineHasText() && !describing_) pending_.append(static_cast<std::size_t>(column - fromColumn), ' ');
        if (!lineHasText()) positioned_ = true;
        return;
    }
    if (lineHasText()) lineEnded();
    positioned_ = true;
}

void PlainLines::cleared() {
    if (lineHasText()) lineEnded();
    forgetLine();
    if (!emptyLineLast_) {
        output_.write("\n");
        emptyLineLast_ = true;
    }
}

void PlainLines::described(std::string_view words) {
    endedByPlayer_ = false;
    if (describing_) return;
    pending_ += words;
    describing_ = true;
}

void PlainLines::lineEndedByPlayer() {
    if (!lineHasText()) return;
    // What the player typed was shown by the terminal, so only what the game printed is left.
    write(pending_);
    emptyLineLast_ = false;
    forgetLine();
    endedByPlayer_ = true;
}

void PlainLines::flush() {
    if (!pending_.empty()) {
        write(pending_);
        pending_.clear();
        lineStarted_ = true;
    }
    output_.flush();
}

void PlainLines::finish() {
    if (lineHasText()) {
        write(pending_);
        output_.write("\n");
        emptyLineLast_ = false;
    }
    forgetLine();
    output_.flush();
}

}  // namespace wayfarers
