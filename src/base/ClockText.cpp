#include "base/ClockText.h"

#include <cmath>

namespace wayfarers {

std::string formatTime(int16_t clockValue) {
    const long t = clockValue;
    const long hours = static_cast<long>(std::floor(static_cast<double>(t) / 100.0));
    const long minutes = static_cast<long>(std::floor(static_cast<double>(t - 100 * hours) * 60.0 / 100.0));
    return std::to_string(hours) + ":" + (minutes < 10 && minutes >= 0 ? "0" : "") + std::to_string(minutes);
}

}  // namespace wayfarers
