#include "base/Values.h"

#include "base/Numbers.h"

#include <cmath>

namespace wayfarers {

std::string cutAnswer(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        return std::string(
            line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
    }
    const std::size_t comma = line.find(',', i);
    return std::string(line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
}

ValueReader::ValueReader(std::string content) : content_(std::move(content)) {}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }
static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

bool ValueReader::atEnd() const {
    for (std::size_t i = position_; i < content_.size(); ++i) {
        const char c = content_[i];
        if (!isBlank(c) && !isLineEnd(c) && c != '\x1a') return false;  // 26: old end-of-file mark
    }
    return true;
}

bool ValueReader::readText(std::string& out) {
    // Blank lines and leading blanks before a value are skipped.
    while (position_ < content_.size() && (isBlank(content_[position_]) || isLineEnd(content_[position_]))) {
        if (content_[position_] == '\n') ++line_;
        ++position_;
    }
    if (atEnd()) return false;
    lastLine_ = line_;
    std::string value;
    lastQuoted_ = content_[position_] == '"';
    const std::size_t start = position_;
    // The end of the value or of what is ignored after it: a comma or a line end.
    const auto separatorFrom = [&](std::size_t from) {
        const std::size_t found = content_.find_first_of(",\r\n", from);
        return found == std::string::npos ? content_.size() : found;
    };
    if (lastQuoted_) {
        const std::size_t close = content_.find('"', position_ + 1);
        const std::size_t end = close == std::string::npos ? content_.size() : close;
        value.assign(content_, position_ + 1, end - position_ - 1);
        for (char c : value) line_ += c == '\n' ? 1 : 0;
        // Anything after the closing quote up to the separator is ignored.
        position_ = end < content_.size() ? separatorFrom(end + 1) : end;
    } else {
        const std::size_t end = separatorFrom(position_);
        value.assign(content_, position_, end - position_);
        position_ = end;
    }
    lastRaw_.assign(content_, start, position_ - start);
    // Consume the separator: a comma, or one line end (CR LF, LF or a lone CR).
    if (position_ < content_.size()) {
        if (content_[position_] == ',') {
            ++position_;
        } else if (content_[position_] == '\r') {
            ++position_;
            if (position_ < content_.size() && content_[position_] == '\n') {
                ++position_;
                ++line_;
            }
        } else if (content_[position_] == '\n') {
            ++position_;
            ++line_;
        }
    }
    out = std::move(value);
    return true;
}

ValueShape ValueReader::lastShape() const {
    ValueShape shape;
    shape.line = lastLine_;
    shape.quoted = lastQuoted_;
    for (const char c : lastRaw_) {
        if (c == '"') ++shape.quotes;
        if (!isBlank(c)) shape.closedLast = c == '"';
        if (isLineEnd(c)) shape.spansLines = true;
    }
    return shape;
}

bool ValueReader::readNumber(long double& out) {
    std::string text;
    if (!readText(text)) return false;
    out = numericValue(text);
    return true;
}

bool ValueReader::read(int16_t& out) {
    long double value = 0;
    if (!readNumber(value)) return false;
    out = toInt16(value);
    return true;
}

bool ValueReader::read(int32_t& out) {
    long double value = 0;
    if (!readNumber(value)) return false;
    out = toInt32(value);
    return true;
}

void ValueWriter::separate() {
    if (lineStarted_) content_ += ',';
    lineStarted_ = true;
}

ValueWriter& ValueWriter::number(long long value) {
    separate();
    content_ += std::to_string(value);
    return *this;
}

ValueWriter& ValueWriter::real(long double value) {
    separate();
    std::string text = realText(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    content_ += text;
    return *this;
}

ValueWriter& ValueWriter::text(std::string_view value) {
    separate();
    content_ += '"';
    // A double quote inside the text would end it early when read back and lose the rest, so it
    // is written as a single quote.
    for (char c : value) content_ += c == '"' ? '\'' : c;
    content_ += '"';
    return *this;
}

ValueWriter& ValueWriter::endLine() {
    content_ += "\r\n";
    lineStarted_ = false;
    return *this;
}

}  // namespace wayfarers
