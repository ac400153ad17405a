// The idle limit of a key wait: a run that has waited that long for a key ends (as a hang-up
// does), and a warning comes a minute before.
#pragma once

namespace wayfarers {

// How long before the end of an idle wait its warning shows.
constexpr double IDLE_WARNING_SECONDS = 60.0;

class IdleWatch {
public:
    // `limitSeconds` 0 or less: no limit. Times are seconds of a steady clock.
    IdleWatch(double limitSeconds, double now);

    enum class Step { None, Warn, GiveUp };
    // What is due now: the warning (once, a minute before the end, or at once for a limit of a
    // minute or less), then giving up once the limit has passed.
    Step due(double now);
    // Milliseconds until the next step is due (0 when one is due now), or -1 when none will be.
    int millisecondsToNextStep(double now) const;
    // Whole seconds left until the wait gives up (rounded up), for the warning.
    int secondsLeft(double now) const;
    // A key was pressed: the count starts again, and a warning shown is taken back.
    void keyPressed(double now);
    bool warned() const { return warned_; }

private:
    double limit_;
    double start_;
    bool warned_ = false;
};

}  // namespace wayfarers
