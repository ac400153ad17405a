// The real clock and random numbers.
#pragma once

#include <cstdint>
#include <random>

#include "platform/Devices.h"

namespace wayfarers {

// Wall-clock seconds. With `skipDelays` a sleep ends at once and the reading jumps forward
// by the time that was skipped, so timed pauses keep their order but take no time. Once the
// player has gone (platform/Departure.h) every sleep is skipped so.
class SystemClock : public Clock {
public:
    explicit SystemClock(bool skipDelays = false) : skipDelays_(skipDelays) {}
    double seconds() override;
    void sleepUntil(double when) override;

    // Called before the clock sleeps (the terminal draws the screen there).
    void setBeforeSleep(void (*hook)(void*), void* context) {
        beforeSleep_ = hook;
        beforeSleepContext_ = context;
    }

private:
    bool skipDelays_;
    double skipped_ = 0;
    void (*beforeSleep_)(void*) = nullptr;
    void* beforeSleepContext_ = nullptr;
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    double next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace wayfarers
