// The character's clock: the written time, the one way time passes, the day's end, and the
// sentence said on falling asleep.
#pragma once

#include <cstdint>
#include <string>

#include "base/ClockText.h"

namespace wayfarers {

struct Game;

// The latest time the character's clock can show: an addition never takes it past this.
constexpr int16_t LATEST_TIME = INT16_MAX;

enum TimeKind : int16_t { TIME_REST = 1, TIME_TRAVEL = 2, TIME_HUNT = 3, TIME_TREATMENT = 4 };

// Lets `amount` clock units pass for the current player in the way `kind` says: resting heals,
// walking may meet wandering events and past midnight ends the run.
void passTime(Game& game, int32_t amount, int16_t kind);

// One sentence about the current player falling asleep, said as the day ends.
std::string sleepSentence(Game& game);

// The two wandering events met while walking.
void healingPool(Game& game);
void oldEnhancer(Game& game);

}  // namespace wayfarers
