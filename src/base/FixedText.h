// A text field with a fixed capacity: storing a longer text keeps only its first characters,
// and the text ends at the first zero character, as in the game's fixed-layout records.
#pragma once

#include <string>
#include <string_view>

#include "base/Numbers.h"

namespace wayfarers {

template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t capacity = N;

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }    // NOLINT: texts convert freely
    FixedText(const char* text) { assign(text); }         // NOLINT
    FixedText(const std::string& text) { assign(text); }  // NOLINT

    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    FixedText& operator=(const std::string& text) {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text) {
        assign(text);
        return *this;
    }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT
    // The text without its trailing blanks, as screens and comparisons use it.
    std::string trimmed() const { return rightTrim(text_); }
    bool empty() const { return text_.empty(); }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.text_ == b.text_; }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.text_ == b; }

private:
    void assign(std::string_view text) {
        const std::size_t zero = text.find('\0');
        if (zero != std::string_view::npos) text = text.substr(0, zero);
        text_.assign(text.substr(0, N));
    }
    std::string text_;
};

}  // namespace wayfarers
