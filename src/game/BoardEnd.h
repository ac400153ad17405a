// What posting needs to know about the end of the message board: the day of its last heading and
// whether its last line is finished.
#pragma once

#include <cstdint>

namespace wayfarers {

struct BoardEnd {
    int16_t lastDay = 0;       // the day of the last heading; 0 without one
    bool endsWithLine = true;  // false when the last line was left unfinished
};

}  // namespace wayfarers
