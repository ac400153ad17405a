// The real terminal (ncursesw): draws the screen model and reads the keyboard.
#pragma once

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "platform/Devices.h"
#include "platform/Display.h"
#include "platform/Screen.h"

namespace wayfarers {

// The game's key code for a key read from the terminal: `functionKey` tells a curses key code
// (KEY_ENTER, KEY_BACKSPACE, ...) from a typed character. Enter and Backspace become
// KEY_CODE_ENTER and KEY_CODE_BACKSPACE, Escape stays 27, printable ASCII stays as it is, and a
// typed character that code page 437 has becomes its byte. Anything else is not a key for the game.
std::optional<int> translateKey(bool functionKey, uint32_t code);

// A key press as a key wait counts it: the game's key of a typed character (translateKey), and
// KEY_CODE_OTHER for every other key (arrows, function and editing keys, control keys, characters
// the game cannot show). Nothing for what is no key press (the terminal changing size).
std::optional<int> keyPress(bool functionKey, uint32_t code);

// Puts the characters of the player's locale together from the bytes the terminal sends, one
// byte at a time. Bytes that make no character (a stray byte, a sequence broken off) are a key
// press of their own, never the end of the input.
class KeyBytes {
public:
    enum class Result { Character, Pending, NoCharacter };
    // Takes one byte. Character: `character` is complete. Pending: more bytes are needed.
    // NoCharacter: the bytes so far make no character; `takeAgain` is set when this byte broke
    // off a sequence begun before it, and it must be given again as the start of the next one.
    Result take(unsigned char byte, char32_t& character, bool& takeAgain);
    // Whether a character has been begun and not finished.
    bool pending() const { return pending_; }
    // The rest of the character did not come: forget the bytes begun.
    void abandon();

private:
    std::mbstate_t state_{};
    bool pending_ = false;
};

// The notice shown instead of the game while the terminal has fewer than 80 columns or 30 rows,
// cut into lines of at most `columns` characters. It names the size needed and the size there is.
std::vector<std::string> tooSmallMessage(int columns, int rows);

// Whether the player's locale writes characters in UTF-8 (once LC_CTYPE has been taken from it).
bool localeIsUtf8();

// The exit status of a run whose input ended or whose terminal hung up.
constexpr int INPUT_CLOSED_STATUS = 3;

class Terminal : public Display {
public:
    explicit Terminal(Screen& screen);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Whether standard input and output are a terminal; false with the reason in `error` (one
    // line). Asks nothing of the terminal, so it can come before anything else is decided.
    static bool connected(std::string& error);

    // Takes over the terminal. False, with the reason in `error` (one line), when standard input
    // or output is not a terminal, the terminal type is unknown or the terminal cannot move its
    // cursor (TERM=dumb); nothing is sent to the terminal then. From here until stop() the
    // terminal is given back on every way out: stop(), the destructor, exit() and the crash
    // signals (which then go on as usual). A hang-up, Ctrl-C, Ctrl-\ and SIGTERM are noted
    // (platform/Departure.h): the next key wait throws PlayerGone, and the game ends the run.
    bool start(std::string& error) override;
    // Gives the terminal back as it was; safe to call more than once.
    void stop() override;

    // Draws in the terminal's own colours from the next start() on (NO_COLOR, --no-colour):
    // bright colours are bold, and the empty part of a health or mana bar (its red blocks) is a
    // light shade, so the bars still show how full they are.
    void setColourless(bool colourless) { colourless_ = colourless; }

    // The text window's rows as plain lines (UTF-8 where the terminal shows Unicode), blank rows
    // at either end left out. Printed after stop() at a run's end, so the last words of the game
    // (falling asleep, the guards, the cheat stop) stay readable in the shell. A password typed on
    // the last screen (a wrong one ends the run there) is left out.
    std::string finalWords() const override;

    // Draws what changed in the screen model since the last drawing. While the terminal is
    // smaller than 80 x 30 it shows the too-small notice instead; growing it back redraws the game.
    void render() override;

    // A key press if one is waiting (KEY_CODE_OTHER for a key without a character for the game).
    // Keys typed while the too-small notice shows are dropped.
    std::optional<int> poll() override;
    // Draws, then sleeps until a key is pressed (any key: KEY_CODE_OTHER for one without a
    // character for the game). While the too-small notice shows, keys are dropped and the wait
    // goes on (the player cannot see what they would answer). Throws PlayerGone when the player
    // has gone: a hang-up, Ctrl-C or a termination noted, the input ended (a failed read counts
    // only when the terminal confirms it), or no key for the idle limit; and at once ever after.
    int wait() override;

    // A key wait gives up after this many seconds without a key (0, the default: never); the
    // top row of the terminal warns a minute before.
    void setIdleLimit(double seconds) override;

    // Draws, then sleeps until `descriptor` has something to read or `seconds` pass, without using
    // the processor. Keys are dropped meanwhile (nothing is asked) and a resize is drawn; a
    // hang-up, Ctrl-C, a termination or an ended input throws PlayerGone.
    bool sleepUntilReady(int descriptor, double seconds = -1) override;

private:
    void showIdleWarning(int secondsLeft);
    void takeBackIdleWarning();

    struct State;
    Screen& screen_;
    bool colourless_ = false;
    State* state_ = nullptr;
};

}  // namespace wayfarers
