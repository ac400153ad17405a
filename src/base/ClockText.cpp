#include "base/ClockText.h"

namespace wayfarers {

std::string formatTime(int16_t clockValue) {
    const long t = clockValue;
    // Whole hours rounded down (also before midnight's 0, for a clock below it); the hundredths
    // left over, 0 to 99, become minutes rounded down.
    const long perHour = CLOCK_UNITS_PER_HOUR;
    const long hours = t >= 0 ? t / perHour : -((-t + perHour - 1) / perHour);
    const long minutes = static_cast<long>(static_cast<double>(t - perHour * hours) * 60.0 / perHour);
    return std::to_string(hours) + ":" + (minutes < 10 && minutes >= 0 ? "0" : "") + std::to_string(minutes);
}

}  // namespace wayfarers
