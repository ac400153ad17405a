#include "base/ClockText.h"

#include <cmath>

namespace wayfarers {

std::string formatTime(int16_t clockValue) {
    const long t = clockValue;
    const long hours = static_cast<long>(std::floor(static_cast<double>(t) / CLOCK_UNITS_PER_HOUR));
    const long minutes = static_cast<long>(
        std::floor(static_cast<double>(t - CLOCK_UNITS_PER_HOUR * hours) * 60.0 / CLOCK_UNITS_PER_HOUR));
    return std::to_string(hours) + ":" + (minutes < 10 && minutes >= 0 ? "0" : "") + std::to_string(minutes);
}

}  // namespace wayfarers
