// The keyboard, the clock and the random numbers: small interfaces with one real
// implementation each (the terminal, the system clock, a seeded generator) and one test double each.
#pragma once

#include <cstdint>
#include <optional>

namespace wayfarers {

// Key codes the game reads: code-page-437 bytes for printable characters, and these controls.
enum KeyCode : int {
    KEY_CODE_BACKSPACE = 8,
    KEY_CODE_TAB = 9,
    KEY_CODE_ENTER = 13,
    KEY_CODE_ESCAPE = 27,
    KEY_CODE_DELETE = 127,  // what most terminals send for the Backspace key
    // A key press with no character for the game: an arrow, a function or editing key, a control
    // key, a character the game cannot show, a stray byte. A key wait counts it; a typed line
    // ignores it.
    KEY_CODE_OTHER = 256,
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // A key press if one is waiting, without waiting.
    virtual std::optional<int> poll() = 0;
    // Waits (without using the processor) until a key is pressed. Throws PlayerGone
    // (platform/Departure.h) once the player has gone, and at once at every wait after that.
    virtual int wait() = 0;
    // The keys from here to Enter are one typed line; `unseen` when the typing does not show
    // (a password). A keyboard of keys has nothing to do. A keyboard of lines (the plain mode)
    // gives the keys of one line and then Enter, and reads an unseen line without echo; outside a
    // typed line each of its waits takes a whole line and gives its first key.
    virtual void typedLineBegins(bool unseen) { static_cast<void>(unseen); }
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds with fractions, from an arbitrary but fixed origin.
    virtual double seconds() = 0;
    // Sleeps until seconds() reaches `when` (returns at once if it already has).
    virtual void sleepUntil(double when) = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // A uniform real in [0, 1).
    virtual double next() = 0;
};

}  // namespace wayfarers
