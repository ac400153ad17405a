// Reading and writing the game's plain text values: the cutting rule shared by typed
// answers and data files, and the writer of the files the game creates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wayfarers {

template <std::size_t N>
class FixedText;

// Cuts a typed answer from a line: leading blanks and tabs skipped; a text that starts with a
// double quote runs to the next double quote; otherwise it runs to the first comma or the end.
std::string cutAnswer(std::string_view line);

// How a value stood in its file, beyond its text: what the world checker looks at to tell a
// mistyped value from a sound one. The value's raw form runs from its first character to its
// separator (a comma or a line end), whatever follows a closing quote included.
struct ValueShape {
    int line = 0;             // the line it starts on (the first line is 1)
    bool quoted = false;      // it starts with a double quote
    std::size_t quotes = 0;   // the double quotes in its raw form
    bool closedLast = false;  // its raw form ends, blanks aside, with a double quote
    bool spansLines = false;  // a line end stands inside it (a quote left open runs on)
};

// Reads a file's contents value by value. A value ends at a comma or a line end (CRLF or LF);
// a value that starts with a double quote runs to the next double quote and may hold commas.
// Nothing is trusted: reading past the end yields nothing and leaves the target unchanged.
class ValueReader {
public:
    explicit ValueReader(std::string content);

    // True when nothing but white space is left.
    bool atEnd() const;

    // Reads the next value as text; false (and `out` unchanged) at the end of the file.
    bool readText(std::string& out);
    // Reads the next value as a decimal number (0 when it is not a number).
    bool readNumber(long double& out);

    bool read(int16_t& out);
    bool read(int32_t& out);
    bool read(std::string& out) { return readText(out); }
    template <std::size_t N>
    bool read(FixedText<N>& out) {
        std::string text;
        if (!readText(text)) return false;
        out = text;
        return true;
    }

    // About the value read last, for the world checker's reports.
    int lastLine() const { return lastLine_; }
    bool lastWasQuoted() const { return lastQuoted_; }
    const std::string& lastRaw() const { return lastRaw_; }
    ValueShape lastShape() const;

private:
    std::string content_;
    std::size_t position_ = 0;
    int line_ = 1;
    int lastLine_ = 0;
    bool lastQuoted_ = false;
    std::string lastRaw_;
};

// Builds a file in the game's written form: numbers in decimal without blanks, texts between
// double quotes with nothing escaped (a double quote inside a text is written as a single quote), the values of one
// write separated by commas, each write ended by CR LF.
class ValueWriter {
public:
    ValueWriter& number(long long value);
    ValueWriter& real(long double value);
    ValueWriter& text(std::string_view value);
    ValueWriter& endLine();
    // One value on a line of its own.
    ValueWriter& numberLine(long long value) { return number(value).endLine(); }
    ValueWriter& textLine(std::string_view value) { return text(value).endLine(); }

    const std::string& str() const { return content_; }

private:
    void separate();
    std::string content_;
    bool lineStarted_ = false;
};

}  // namespace wayfarers
