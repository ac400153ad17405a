// The state of the fight in progress, shared by every part of the combat.
#pragma once

#include <array>
#include <cstdint>

namespace wayfarers {

// The actorDodge value that marks a side that has just run away; the fight sees a flight in any
// value above FLIGHT_THRESHOLD, which no evade bonus reaches.
constexpr int16_t FLED_MARKER = 100;
constexpr int16_t FLIGHT_THRESHOLD = 90;

// The actorDodge value a successful evade sets. Counted down at the start of each of its owner's
// turns, it lasts through the other side's turn and the owner's next one.
constexpr int16_t EVADE_BONUS = 2;

// Confusion never counts more than this many turns.
constexpr int16_t MOST_CONFUSION = 3;

struct FightState {
    int16_t actorDodge = 0;
    int16_t opponentDodge = 0;
    int16_t actorConfusion = 0;
    int16_t opponentConfusion = 0;
    int16_t attackChoice = 0;  // the weapon class attacked with
    int16_t actor = 0;
    int16_t opponent = 0;
    bool actorAtKeyboard = false;  // the side whose turn it is plays at the keyboard
    bool opponentAtKeyboard = false;
    bool turnOver = false;  // the side whose turn it is can act no more
    int32_t turns = 0;      // turns begun so far, of either side
};

// The computer side's scores for its actions, numbered -2..10:
// -1 the weapon, -2 the secondary weapon, 1..10 the skill slots; 0 unused.
struct ActionScores {
    std::array<int16_t, 13> scores{};
    int16_t& operator[](int number) { return scores[static_cast<std::size_t>(number + 2)]; }
    int16_t operator[](int number) const { return scores[static_cast<std::size_t>(number + 2)]; }
};

}  // namespace wayfarers
