// The plain line-by-line mode: the game for screen-reader users and for scripts that play it
// through pipes. What the game prints goes out as lines of text; what the player types comes in
// as lines. Standard input and output may be a terminal or pipes.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/PlainLines.h"
#include "platform/Screen.h"
#include "platform/TextOutput.h"

namespace wayfarers {

// The most bytes of one typed line that are kept; the rest of a longer line, up to its end, is
// read and dropped (the game keeps far fewer characters of an answer than this).
constexpr std::size_t MOST_LINE_BYTES = 4096;

class PlainTerminal : public Display {
public:
    // Reads lines from the file descriptor `input` and writes the screen's lines to `output`.
    explicit PlainTerminal(Screen& screen, int input = STDIN_FILENO, TextOutput& output = standardOutput());
    ~PlainTerminal() override;
    PlainTerminal(const PlainTerminal&) = delete;
    PlainTerminal& operator=(const PlainTerminal&) = delete;

    // Follows the screen from here on, in the characters of the player's locale (UTF-8, or ASCII
    // stand-ins). A hang-up, Ctrl-C and SIGTERM are noted (platform/Departure.h), as at the
    // full-screen terminal: the next wait throws PlayerGone, and the game ends the run. Until
    // stop(), a closed output (a script that stopped reading) is not a crash. Always succeeds.
    bool start(std::string& error) override;
    // Ends a line left open and stops following the screen.
    void stop() override;
    // Writes what there is of the open line (before a pause).
    void render() override;
    // Nothing: every line has been written as it came.
    std::string finalWords() const override { return {}; }
    // A line read gives up after this many seconds without a byte; a line of warning comes a
    // minute before.
    void setIdleLimit(double seconds) override { idleLimitSeconds_ = seconds; }
    // The input is left alone meanwhile: lines sent ahead are answers to come.
    bool sleepUntilReady(int descriptor, double seconds = -1) override;

    // Nothing, ever: lines typed ahead are answers still to come, and a pause or a flush of the
    // keyboard never swallows one.
    std::optional<int> poll() override { return std::nullopt; }
    // In a typed line: its next key, and Enter after the last. Otherwise a key wait: it takes one
    // line and gives its first key (Enter for an empty line). The open line is written first,
    // so a prompt stands before the answer. Throws PlayerGone when the input has ended or a
    // hang-up, Ctrl-C or a termination was noted, and at once at every wait after that.
    int wait() override;
    void typedLineBegins(bool unseen) override;

    // The game's keys of one line of bytes, read as the full-screen terminal reads the same bytes
    // typed: characters of the player's locale in code page 437, Backspace and Delete as
    // Backspace, and KEY_CODE_OTHER for a key without a character for the game.
    static std::vector<int> keysOf(std::string_view bytes);

private:
    // The next line's keys; `unseen` reads it without the terminal's echo.
    std::vector<int> nextLine(bool unseen);
    // The next line's bytes without its end (a line feed, a carriage return, or both), at most
    // MOST_LINE_BYTES of them; false when the input ended before it.
    bool readLineBytes(std::string& line);
    // More bytes from the input; false when it has ended.
    bool fill();
    // The line that warns of the idle limit's end.
    void sayIdleWarning(int secondsLeft);

    Screen& screen_;
    int input_;
    TextOutput& output_;
    PlainLines lines_;
    bool started_ = false;
    std::string buffer_;  // bytes read and not yet taken
    std::size_t taken_ = 0;
    bool skipLineFeed_ = false;  // a carriage return ended the last line: a line feed after it is part of that end
    double idleLimitSeconds_ = 0;
    bool inTypedLine_ = false;
    bool unseen_ = false;
    bool lineRead_ = false;
    std::vector<int> lineKeys_;
    std::size_t nextKey_ = 0;
};

}  // namespace wayfarers
