/*
 * Writes and reads the lines of an asciicast v2 recording and pulls the game's day and ending
 * markers out of its events. Writing builds each line as text, with jsonString escaping every
 * string. Reading goes through JsonLine, a cursor over one line that never looks past its end.
 * readCastHeader and readCastEvent each turn one line into a value or an error text. CastReader
 * feeds lines to them in order, keeping the header, the events, the last time seen and the first
 * problem, after which it takes nothing more.
 */
#include "base/Asciicast.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Utf8.h"

namespace wayfarers {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";
// How deep arrays and objects may nest in a line the reader skips over: far more than any real
// header holds, and little enough that a hostile line cannot exhaust the stack.
constexpr int DEEPEST_NESTING = 32;
// A timestamp or size beyond these is no real recording's.
constexpr double LARGEST_WHOLE_NUMBER = 9007199254740992.0;  // 2^53: every whole number up to it is exact
// The widest or tallest terminal a header may give, in characters; a wrong version within this
// range is also reported as its whole number.
constexpr int LARGEST_SIDE = 10000;

// A reader of one line of JSON, just enough for the recording's lines: it reads strings and
// numbers, and passes over any other value. Every step checks the end of the line first.
class JsonLine {
public:
    // The view is kept, not copied, so the text must outlive the reader.
    explicit JsonLine(std::string_view text) : text_(text) {}

    // Blanks as JSON counts them: space, tab, carriage return and line feed.
    void skipBlanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }
    bool atEnd() {
        skipBlanks();
        return at_ >= text_.size();
    }
    // Takes `c` (after any blanks) when it comes next.
    bool take(char c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Like take, but leaves the character in place; the header reader uses it to see whether a
    // title is a string before reading it.
    bool next(char c) {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }

    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string value;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return value;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // a raw control character
            if (c != '\\') {
                value += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char escaped = text_[at_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    value += escaped;
                    break;
                case 'b':
                    value += '\b';
                    break;
                case 'f':
                    value += '\f';
                    break;
                case 'n':
                    value += '\n';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'u': {
                    auto unit = hexUnit();
                    if (!unit) return std::nullopt;
                    char32_t code = *unit;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // A surrogate pair: the second half must follow.
                        if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') return std::nullopt;
                        at_ += 2;
                        const auto low = hexUnit();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return std::nullopt;
                    }
                    appendUtf8(value, code);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;  // the line ends inside the string
    }

    // Takes the longest run of characters that may appear in a number, then wants from_chars to
    // use all of it. "1-2" is taken whole, from_chars stops before the minus, and the number is
    // refused rather than read as 1.
    std::optional<double> number() {
        skipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos))
            ++at_;
        if (at_ == start) return std::nullopt;
        double value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
        return value;
    }

    // Passes over any one value; false when there is none or it is broken.
    bool skipValue(int depth = 0) {
        // Each array or object opened adds one to the depth, so nesting deeper than
        // DEEPEST_NESTING levels is refused before the recursion grows deep.
        if (depth > DEEPEST_NESTING) return false;
        skipBlanks();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '"') return string().has_value();
        if (c == '[' || c == '{') {
            const bool object = c == '{';
            ++at_;
            // An empty array or object closes at once; otherwise members are read until one is
            // followed by no comma.
            if (take(object ? '}' : ']')) return true;
            while (true) {
                // In an object every member starts with a string key and a colon.
                if (object && (!string() || !take(':'))) return false;
                if (!skipValue(depth + 1)) return false;
                if (take(',')) continue;
                return take(object ? '}' : ']');
            }
        }
        // Only the word's own letters are matched; whatever follows it is left for the caller's
        // next step to judge.
        for (std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return true;
            }
        }
        return number().has_value();
    }

private:
    // Four hex digits in either case, read from the current place; nothing when fewer than four
    // characters are left or one is not a hex digit.
    std::optional<char32_t> hexUnit() {
        if (at_ + 4 > text_.size()) return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            unit <<= 4;
            if (c >= '0' && c <= '9') {
                unit |= static_cast<char32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<char32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<char32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return unit;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// A whole number within plus or minus largest, as an int; nothing for a fraction. The callers pass
// LARGEST_SIDE, which an int holds.
std::optional<int> wholeNumber(double value, double largest) {
    if (value != std::floor(value) || value < -largest || value > largest) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string RecordedDay::dayAndPlayer() const {
    // No day marker was read, so there is nothing to tell.
    if (!day) return "";
    return std::string(DAY_MARKER) + std::to_string(*day) + ", " + player;
}

// Negative times count as 0 and fractions are dropped: 59.9 gives "0:59", -3 gives "0:00" and 3600
// gives "1:00:00".
std::string recordingTimeText(double seconds) {
    constexpr long SECONDS_PER_MINUTE = 60;
    constexpr long SECONDS_PER_HOUR = 3600;
    const auto whole = static_cast<long>(std::floor(std::max(seconds, 0.0)));
    const auto twoDigits = [](long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    const long hours = whole / SECONDS_PER_HOUR;
    const long minutes = whole % SECONDS_PER_HOUR / SECONDS_PER_MINUTE;
    const long rest = whole % SECONDS_PER_MINUTE;
    if (hours > 0) return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
    return std::to_string(minutes) + ":" + twoDigits(rest);
}

RecordedDay recordedDay(const std::vector<CastEvent>& events) {
    RecordedDay told;
    // Later markers replace earlier ones, so the last day marker and the last ending in the
    // recording win.
    for (const CastEvent& event : events) {
        if (!event.is(CAST_MARKER)) continue;
        const std::string_view label = event.data;
        if (label.starts_with(ENDING_MARKER)) {
            told.ending = label.substr(ENDING_MARKER.size());
            continue;
        }
        // "Day 12, Aldric": the number, a comma, the name.
        if (!label.starts_with(DAY_MARKER)) continue;
        // For "Day 12, Aldric" the rest is "12, Aldric". The comma is at 2, from_chars reads 12
        // from the two characters before it, and the name is what follows ", ".
        const std::string_view rest = label.substr(DAY_MARKER.size());
        const std::size_t comma = rest.find(", ");
        int day = 0;
        if (comma == std::string_view::npos) continue;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + comma, day);
        // A day part that from_chars cannot read whole, such as "one" or "12a", is passed over.
        if (error != std::errc() || end != rest.data() + comma) continue;
        told.day = day;
        told.player = rest.substr(comma + 2);
    }
    return told;
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += HEX_DIGITS[byte >> 4];
            quoted += HEX_DIGITS[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

std::string castHeaderLine(const CastHeader& header) {
    std::string line = "{\"version\": " + std::to_string(CAST_VERSION) +
                       ", \"width\": " + std::to_string(header.width) +
                       ", \"height\": " + std::to_string(header.height);
    // The timestamp is written only when present and the title only when not empty, so reading the
    // line back gives the same fields.
    if (header.timestamp) line += ", \"timestamp\": " + std::to_string(*header.timestamp);
    if (!header.title.empty()) line += ", \"title\": " + jsonString(header.title);
    return line + "}\n";
}

std::string castEventLine(double time, char code, std::string_view data) {
    std::array<char, 32> seconds{};
    // Negative times are written as 0, and every time with six decimals: 1.5 gives [1.500000, "o",
    // ...].
    std::snprintf(seconds.data(), seconds.size(), "%.6f", time < 0 ? 0.0 : time);
    return "[" + std::string(seconds.data()) + ", \"" + std::string(1, code) + "\", " + jsonString(data) + "]\n";
}

std::optional<CastHeader> readCastHeader(std::string_view line, std::string& error) {
    JsonLine json(line);
    if (!json.take('{')) {
        error = "its first line is not a JSON object";
        return std::nullopt;
    }
    CastHeader header;
    std::optional<double> version;
    bool first = true;
    // Members may come in any order. A key given twice keeps its last value, and keys the game
    // does not use are passed over.
    while (!json.take('}')) {
        if (!first && !json.take(',')) {
            error = "its first line is not a JSON object";
            return std::nullopt;
        }
        first = false;
        const auto key = json.string();
        if (!key || !json.take(':')) {
            error = "its first line is not a JSON object";
            return std::nullopt;
        }
        if (*key == "version" || *key == "width" || *key == "height" || *key == "timestamp") {
            const auto value = json.number();
            if (!value) {
                error = "its header's " + *key + " is not a number";
                return std::nullopt;
            }
            if (*key == "version") {
                version = *value;
            } else if (*key == "timestamp") {
                // The timestamp must be whole and within 2^53, so the cast to int64_t keeps its
                // exact value.
                if (*value != std::floor(*value) || std::fabs(*value) > LARGEST_WHOLE_NUMBER) {
                    error = "its header's timestamp is not a whole number of seconds";
                    return std::nullopt;
                }
                header.timestamp = static_cast<int64_t>(*value);
            } else {
                const auto side = wholeNumber(*value, LARGEST_SIDE);
                if (!side || *side < 1) {
                    error = "its header's " + *key + " is not a size in characters";
                    return std::nullopt;
                }
                (*key == "width" ? header.width : header.height) = *side;
            }
        } else if (*key == "title" && json.next('"')) {
            header.title = json.string().value_or("");
        } else if (!json.skipValue()) {
            error = "its first line is not a JSON object";
            return std::nullopt;
        }
    }
    // Blanks may follow the closing brace, nothing else.
    if (!json.atEnd()) {
        error = "its first line holds more than the header";
        return std::nullopt;
    }
    if (!version) {
        error = "its header has no version";
        return std::nullopt;
    }
    // The version is compared as a number, so 2.0 passes. 1 gives "its version is 1, not 2" and
    // 2.5 gives "not a whole number".
    if (*version != CAST_VERSION) {
        const auto whole = wholeNumber(*version, LARGEST_SIDE);
        error = "its version is " + (whole ? std::to_string(*whole) : std::string("not a whole number")) + ", not 2";
        return std::nullopt;
    }
    // Width and height stay 0 only when their key is missing, since a side below 1 was refused
    // above.
    if (header.width == 0 || header.height == 0) {
        error = "its header has no width or height";
        return std::nullopt;
    }
    return header;
}

std::optional<CastEvent> readCastEvent(std::string_view line, std::string& error) {
    JsonLine json(line);
    CastEvent event;
    std::optional<double> time;
    std::optional<std::string> code;
    std::optional<std::string> data;
    // The whole line must be one array of exactly a number and two strings; any other shape, or
    // text after it, fails with the error below.
    if (json.take('[') && (time = json.number()) && json.take(',') && (code = json.string()) && json.take(',') &&
        (data = json.string()) && json.take(']') && json.atEnd()) {
        if (*time < 0) {
            error = "an event's time is negative";
            return std::nullopt;
        }
        event.time = *time;
        event.code = std::move(*code);
        event.data = std::move(*data);
        return event;
    }
    error = "a line is not an event (a time, a code and a text)";
    return std::nullopt;
}

bool CastReader::take(std::string_view line) {
    if (stopped()) return false;
    // Blank lines are counted too, so the line number in a problem is the file's own line.
    ++lineNumber_;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return true;
    std::string error;
    if (!hasHeader()) {
        if (const auto header = readCastHeader(line, error)) {
            header_ = *header;
            return true;
        }
        // A first line that is not a header stops reading for good: a set problem_ is what
        // stopped() tests.
        problem_ = "it is not an asciicast v2 recording: " + error;
        return false;
    }
    auto event = readCastEvent(line, error);
    // Equal times are allowed; only a time earlier than the last kept event's stops reading.
    if (event && event->time < lastTime_) error = "an event comes before the one above it";
    if (!error.empty()) {
        problem_ = "line " + std::to_string(lineNumber_) + ": " + error;
        return false;
    }
    // A failing line leaves lastTime_ and events_ as they were.
    lastTime_ = event->time;
    events_.push_back(std::move(*event));
    return true;
}

std::size_t CastReader::takeText(std::string_view text, bool wholeFile) {
    std::size_t used = 0;
    while (used < text.size() && !stopped()) {
        const std::size_t end = text.find('\n', used);
        // No line end follows: the rest is a line cut short, or one still being written.
        if (end == std::string_view::npos) {
            // used stays at the start of the unfinished line, so the caller keeps those bytes and
            // passes them again with what follows.
            if (!wholeFile) break;
            if (!take(text.substr(used))) {
                problem_ += " (the last line is cut short)";
            }
            used = text.size();
            break;
        }
        // The result is not needed here: a failed line sets the problem, and the loop's condition
        // then ends reading.
        take(text.substr(used, end - used));
        used = end + 1;
    }
    return used;
}

}  // namespace wayfarers
