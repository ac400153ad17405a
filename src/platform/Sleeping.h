// What a sleep without the processor is made of: the steady clock, a sleep's time as the system
// takes it, whether a descriptor has something to read, and one descriptor that wakes for two.
#pragma once

#include <ctime>

namespace wayfarers {

// Seconds of the system's steady clock, which no change of the time of day moves.
double steadyClockSeconds();
// Seconds as whole milliseconds for a sleep, rounded up so that the sleep is never cut short.
int sleepMilliseconds(double seconds);
// Milliseconds (not negative) as the time of a sleep (ppoll).
timespec sleepTime(int milliseconds);

// Whether `descriptor` has something to read now (or its reading would fail at once), without
// waiting.
bool readyToRead(int descriptor);

// One descriptor that is readable when either of two is (epoll), for a sleep that watches one
// descriptor to wake for both. Either may be -1 (not watched).
class EitherReady {
public:
    EitherReady(int first, int second);
    ~EitherReady();
    EitherReady(const EitherReady&) = delete;
    EitherReady& operator=(const EitherReady&) = delete;

    // -1 when the system has no epoll: then the first descriptor alone is to be watched.
    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

}  // namespace wayfarers
