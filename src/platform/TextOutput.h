// Text the program writes out: standard output and standard error, or a string for the tests.
#pragma once

#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace wayfarers {

// Written text, put together with <<. Not a C++ stream: the standard library's streams bring its
// whole locale machinery into the program and set it up at every start (std::cout and std::cerr
// are made before main), and its code pages then counted in every start-up's time and memory,
// though the game prints only when a run ends or is refused.
class TextOutput {
public:
    // Keeps the text in memory, for text().
    TextOutput() = default;
    // Writes to a file descriptor: at once when `unbuffered`, else when flushed or destroyed.
    TextOutput(int descriptor, bool unbuffered) : descriptor_(descriptor), unbuffered_(unbuffered) {}
    ~TextOutput() { flush(); }
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    void write(std::string_view text);
    // Writes what is waiting (nothing to do for text kept in memory).
    void flush();
    // The text kept in memory.
    const std::string& text() const { return text_; }
    // The file descriptor written to, or -1 for text kept in memory.
    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
    bool unbuffered_ = false;
    std::string text_;
};

inline TextOutput& operator<<(TextOutput& out, std::string_view text) {
    out.write(text);
    return out;
}
inline TextOutput& operator<<(TextOutput& out, const std::string& text) { return out << std::string_view(text); }
inline TextOutput& operator<<(TextOutput& out, const char* text) { return out << std::string_view(text); }
inline TextOutput& operator<<(TextOutput& out, char c) { return out << std::string_view(&c, 1); }

template <std::integral Number>
requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) TextOutput& operator<<(TextOutput& out,
                                                                                            Number number) {
    return out << std::to_string(number);
}

// A path between double quotes, a double quote or backslash in it escaped with a backslash: as
// the standard streams show a path.
template <typename Path>
requires std::same_as<Path, std::filesystem::path> TextOutput& operator<<(TextOutput& out, const Path& path) {
    std::string quoted = "\"";
    for (char c : path.string()) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return out << quoted + "\"";
}

// Standard output, written when flushed and when the program ends.
TextOutput& standardOutput();
// Standard error, written at once.
TextOutput& standardError();

}  // namespace wayfarers
