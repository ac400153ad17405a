// Whether the player is still at the keyboard: the signals that say they have gone (a hang-up,
// Ctrl-C or Ctrl-\, a termination), which their handlers only note for the key reader to act on
// in ordinary code, and the ways of going that ordinary code finds (an input that closed, the
// idle limit).
#pragma once

#include <csignal>

namespace wayfarers {

// How the player left.
enum class Departure {
    None,            // still there
    ConnectionLost,  // the terminal hung up, or its input ended
    Interrupted,     // Ctrl-C or Ctrl-\ (SIGINT, SIGQUIT)
    Terminated,      // SIGTERM: the host or the system stops the game
    Idle,            // no key was pressed for the idle limit
};

// Thrown by a key wait once the player has gone, and at once by every key wait after that: a
// typed answer or a key at the title can no longer come.
struct PlayerGone {
    Departure how = Departure::ConnectionLost;
};

// From here on SIGHUP, SIGINT, SIGQUIT and SIGTERM are noted rather than ending the program (a
// signal that the caller ignores, as under nohup, stays ignored). The handler does nothing else:
// it stores the signal's number in a sig_atomic_t.
void noteLeavingSignals();
// The signals above with the terminal's resize (SIGWINCH): held back outside the key reader's
// sleep, so that none can come between its look at what was noted and the sleep; they wake it.
sigset_t leavingAndResizeSignals();

// Holds back the leaving signals and the resize for as long as it lives (a reader of the player's
// input makes one around its look at what was noted and its sleep); whileAsleep() is the mask
// for that sleep (ppoll), which lets them in, so none can come unseen between the two.
class HeldOutsideSleep {
public:
    HeldOutsideSleep();
    ~HeldOutsideSleep();
    HeldOutsideSleep(const HeldOutsideSleep&) = delete;
    HeldOutsideSleep& operator=(const HeldOutsideSleep&) = delete;
    const sigset_t* whileAsleep() const { return &whileAsleep_; }

private:
    sigset_t before_{};
    sigset_t whileAsleep_{};
};

// The first leaving signal that came, or 0.
int leavingSignal();
// The departure a signal means (None for 0 or any other signal).
Departure departureBySignal(int signal);

// Records a departure that ordinary code found (or acted on); the first one recorded counts.
void noteDeparture(Departure how);
// The departure recorded, or else the one a signal that came means: None while the player is there.
Departure departure();
// Records `how` (unless a departure was recorded before) and throws PlayerGone with the one that
// counts: what a reader of the player's input does once it finds the player gone.
[[noreturn]] void playerHasGone(Departure how);

// Ends the program by the interrupt or termination that came, as it would have ended without the
// game's handler (the shell then knows that the program was interrupted). Returns if none came,
// and after a hang-up, which ends with a status as an input that ended does.
void endByLeavingSignal();

}  // namespace wayfarers
