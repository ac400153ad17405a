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
