/*
 * Times one key wait against an idle limit: due() hands out the warning once and then giving up,
 * millisecondsToNextStep() gives a poll its sleep until the next of these, and keyPressed()
 * restarts the count.
 */
#include "platform/IdleWatch.h"

#include <algorithm>
#include <cmath>

#include "platform/Sleeping.h"

namespace wayfarers {

namespace {

// A sleep of more than this is cut into several (poll's limit counts milliseconds in an int).
constexpr double LONGEST_SLEEP_SECONDS = 24.0 * 60 * 60;

}  // namespace

IdleWatch::IdleWatch(double limitSeconds, double now) : limit_(limitSeconds), start_(now) {}

IdleWatch::Step IdleWatch::due(double now) {
    if (limit_ <= 0) return Step::None;
    const double waited = now - start_;
    if (waited >= limit_) return Step::GiveUp;
    if (!warned_ && waited >= limit_ - IDLE_WARNING_SECONDS) {
        warned_ = true;
        return Step::Warn;
    }
    return Step::None;
}

int IdleWatch::millisecondsToNextStep(double now) const {
    if (limit_ <= 0) return -1;
    // Before the warning the next step is the warning (limit 300, start 0: at 240; limit 30: at 0,
    // so due at once); after it, the limit itself.
    const double next = warned_ ? start_ + limit_ : start_ + std::max(0.0, limit_ - IDLE_WARNING_SECONDS);
    const double seconds = std::clamp(next - now, 0.0, LONGEST_SLEEP_SECONDS);
    return sleepMilliseconds(seconds);
}

int IdleWatch::secondsLeft(double now) const {
    if (limit_ <= 0) return 0;
    return static_cast<int>(std::ceil(std::max(0.0, start_ + limit_ - now)));
}

void IdleWatch::keyPressed(double now) {
    start_ = now;
    warned_ = false;
}

}  // namespace wayfarers
