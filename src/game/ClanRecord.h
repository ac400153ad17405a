// The clans: 1..4 are the clans characters join; clan 0 is the floor of the ranking.
#pragma once

#include <array>
#include <cstdint>

#include "base/FixedText.h"

namespace wayfarers {

struct ClanRecord {
    FixedText<32> name;
    int16_t score = 0;
    std::array<int16_t, 5> versus{};     // 1..4 used
    std::array<int16_t, 11> reserved{};  // 1..10 used
};

constexpr int16_t CLAN_COUNT = 4;

}  // namespace wayfarers
