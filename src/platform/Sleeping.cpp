/*
 * Wraps clock, poll and epoll calls used for sleeping without spinning.
 */
#include "platform/Sleeping.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cmath>
#include <initializer_list>

namespace wayfarers {

double steadyClockSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Example: 0.0012 s gives 1.2 and rounds up to 2 ms.
int sleepMilliseconds(double seconds) { return static_cast<int>(std::ceil(seconds * 1000.0)); }

timespec sleepTime(int milliseconds) {
    timespec time{};
    time.tv_sec = milliseconds / 1000;
    // Example: 1500 ms gives 1 s and 500000000 ns.
    time.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    return time;
}

bool readyToRead(int descriptor) {
    pollfd ready{descriptor, POLLIN, 0};
    // A timeout of 0 makes poll answer at once.
    return ::poll(&ready, 1, 0) > 0;  // also a hang-up or an error, which the reading finds out
}

EitherReady::EitherReady(int first, int second) : descriptor_(::epoll_create1(EPOLL_CLOEXEC)) {
    // If epoll cannot be created, descriptor_ stays negative and no descriptor is added.
    if (descriptor_ < 0) return;
    for (const int watched : {first, second}) {
        // A -1 descriptor is skipped, so only one descriptor may be watched.
        if (watched < 0) continue;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = watched;
        ::epoll_ctl(descriptor_, EPOLL_CTL_ADD, watched, &event);
    }
}

EitherReady::~EitherReady() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace wayfarers
