/*
 * Cuts a board file into values while holding only one piece of it at a time. peek refills the
 * piece from the file's current offset when it runs out, and readText takes characters one by one
 * through take, which also records the value's shape for lastShape. A failed or empty read ends
 * the board.
 */
#include "town/BoardReader.h"

#include <algorithm>

#include "base/Numbers.h"
#include "platform/WorldFiles.h"

namespace wayfarers {

namespace {

constexpr std::size_t VALUE_LIMIT = 4096;  // longer values are cut (no game text comes near)
constexpr int OLD_END_OF_FILE_MARK = 26;

bool isBlank(int c) { return c == ' ' || c == '\t'; }
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
bool isSeparator(int c) { return c == ',' || isLineEnd(c); }

}  // namespace

BoardReader::BoardReader(const WorldFiles& files, std::string_view fileName, std::size_t pieceSize)
    : files_(files), fileName_(fileName), pieceSize_(std::max<std::size_t>(pieceSize, 1)) {}

int BoardReader::peek() {
    if (position_ == piece_.size() && !finished_) refill();
    if (position_ == piece_.size()) return -1;
    // Bytes are returned as 0 to 255, so a byte above 127 is not taken for the -1 that means the
    // end.
    return static_cast<unsigned char>(piece_[position_]);
}

void BoardReader::advance() {
    // Lines are counted at each '\n', so "\r\n" counts as one line and a lone '\r' counts as none.
    if (piece_[position_] == '\n') ++line_;
    ++position_;
}

void BoardReader::take(std::string* value) {
    const int c = peek();
    if (c == '"') ++shape_.quotes;
    if (!isBlank(c)) shape_.closedLast = c == '"';
    if (isLineEnd(c)) shape_.spansLines = true;
    if (value != nullptr && value->size() < VALUE_LIMIT) *value += static_cast<char>(c);
    advance();
}

void BoardReader::refill() {
    const auto part = files_.readPart(fileName_, offset_, pieceSize_);
    if (!part) {
        readFailed_ = true;
        readFailure_ = files_.lastFailureReason();
    }
    piece_ = part ? *part : std::string();
    position_ = 0;
    offset_ += piece_.size();
    if (piece_.empty()) finished_ = true;
}

void BoardReader::skipBlanksAndLineEnds() {
    while (isBlank(peek()) || isLineEnd(peek())) advance();
}

bool BoardReader::atEnd() {
    // Blank lines and leading blanks before a value are skipped here, so they never yield values.
    skipBlanksAndLineEnds();
    return peek() < 0 || peek() == OLD_END_OF_FILE_MARK;
}

bool BoardReader::readText(std::string& out) {
    if (atEnd()) return false;
    std::string value;
    shape_ = ValueShape{};
    shape_.line = static_cast<int>(std::min<std::uintmax_t>(line_, INT_MAX));
    shape_.quoted = peek() == '"';
    // Example: `"a,b" x,c` yields `a,b` and then `c`: the quoted value keeps its comma, and ` x`
    // after the closing quote is dropped.
    if (shape_.quoted) {
        take(nullptr);
        while (peek() >= 0 && peek() != '"') take(&value);
        if (peek() == '"') take(nullptr);
        // Anything after the closing quote up to the separator is ignored.
        while (peek() >= 0 && !isSeparator(peek())) take(nullptr);
    } else {
        while (peek() >= 0 && !isSeparator(peek())) take(&value);
    }
    if (peek() == ',') {
        advance();
    } else if (peek() == '\r') {
        advance();
        if (peek() == '\n') advance();
    } else if (peek() == '\n') {
        advance();
    }
    out = std::move(value);
    return true;
}

bool BoardReader::read(int16_t& out) {
    std::string text;
    if (!readText(text)) return false;
    out = toInt16(numericValue(text));
    return true;
}

}  // namespace wayfarers
