#include "platform/SystemDevices.h"

#include "platform/Departure.h"

#include <cerrno>
#include <ctime>

namespace wayfarers {

double SystemClock::seconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 + skipped_;
}

void SystemClock::sleepUntil(double when) {
    if (beforeSleep_ != nullptr) beforeSleep_(beforeSleepContext_);
    const double now = seconds();
    if (when <= now) return;
    // Once the player has gone nobody watches the pauses: what is under way (a fight) finishes at once.
    if (skipDelays_ || departure() != Departure::None) {
        skipped_ += when - now;
        return;
    }
    // One sleep to the exact moment; signals may wake it early, so sleep again for the rest.
    while (true) {
        const double remaining = when - seconds();
        if (remaining <= 0) return;
        if (departure() != Departure::None) {
            skipped_ += remaining;
            return;
        }
        timespec pause{};
        pause.tv_sec = static_cast<time_t>(remaining);
        pause.tv_nsec = static_cast<long>((remaining - static_cast<double>(pause.tv_sec)) * 1e9);
        if (::nanosleep(&pause, nullptr) != 0 && errno != EINTR) return;
    }
}

double SeededRandom::next() {
    // 53 random bits make a double in [0, 1).
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace wayfarers
