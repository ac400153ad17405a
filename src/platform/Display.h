// What the player plays at: the full-screen terminal or the plain line-by-line one. Either shows
// the screen model and is the keyboard.
#pragma once

#include <string>

#include "platform/Devices.h"

namespace wayfarers {

class Display : public Keyboard {
public:
    // Takes over what the player plays at; false with the reason in `error` (one line).
    virtual bool start(std::string& error) = 0;
    // Gives it back as it was; safe to call more than once.
    virtual void stop() = 0;
    // Shows what has changed in the screen model.
    virtual void render() = 0;
    // The last words of a run, to say in the shell once stop() has given the display back;
    // empty when they have been said already.
    virtual std::string finalWords() const = 0;
    // A wait for the player gives up after this many seconds without a key (0, the default:
    // never) and throws PlayerGone (platform/Departure.h); a warning comes a minute before.
    virtual void setIdleLimit(double seconds) = 0;
    // Shows what there is, then sleeps until `descriptor` has something to read (true), or for at
    // most `seconds` when they are not negative (false when they pass first), without using the
    // processor; a hang-up, Ctrl-C or a termination throws PlayerGone. Nothing is asked meanwhile.
    virtual bool sleepUntilReady(int descriptor, double seconds = -1) = 0;

    // For the clock: show what there is before sleeping.
    static void renderHook(void* display) { static_cast<Display*>(display)->render(); }
};

}  // namespace wayfarers
