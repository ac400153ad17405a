// The clans: 1..4 are the clans characters join; clan 0 is the floor of the ranking.
#pragma once

#include <array>
#include <cstdint>

#include "base/FixedText.h"

namespace wayfarers {

constexpr int16_t CLAN_COUNT = 4;
// The clans as the creation menu lists them; the game speaks of each by name.
enum ClanNumber : int16_t { CLAN_STROGRIM = 1, CLAN_TITANIA = 2, CLAN_DORVELLITES = 3, CLAN_JOHAP = 4 };

// Numbers kept in a clan's file for later use.
constexpr int CLAN_RESERVED_COUNT = 10;

struct ClanRecord {
    FixedText<32> name;
    int16_t score = 0;
    std::array<int16_t, CLAN_COUNT + 1> versus{};             // 1..4 used
    std::array<int16_t, CLAN_RESERVED_COUNT + 1> reserved{};  // 1..10 used
};

}  // namespace wayfarers
