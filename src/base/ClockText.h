// The character's clock written as the screens show it.
#pragma once

#include <cstdint>
#include <string>

namespace wayfarers {

// Hours, a colon and two-digit minutes: 650 gives "6:30", 905 gives "9:03".
std::string formatTime(int16_t clockValue);

}  // namespace wayfarers
