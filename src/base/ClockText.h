// The character's clock: its units, and the time written as the screens show it.
#pragma once

#include <cstdint>
#include <string>

namespace wayfarers {

// The clock counts hundredths of an hour: 650 is 6:30, and the day ends at 2400.
constexpr int16_t CLOCK_UNITS_PER_HOUR = 100;
constexpr int16_t MIDNIGHT = 2400;

// Hours, a colon and two-digit minutes: 650 gives "6:30", 905 gives "9:03".
std::string formatTime(int16_t clockValue);

}  // namespace wayfarers
