// The locations by number, and the records of the wilderness: locations 2..13, their own
// actions, and the character met by an encounter action.
#pragma once

#include <array>
#include <cstdint>

#include "base/FixedText.h"

namespace wayfarers {

// Location numbers: the town is 1 and the wilderness 2..13. The town square's two ways out lead to
// the cave and the forest; 0 is where a character file that was never played stands.
constexpr int16_t NOWHERE = 0;
constexpr int16_t TOWN = 1;
constexpr int16_t CAVE = 2;
constexpr int16_t FOREST = 3;
constexpr int16_t FIRST_WILDERNESS_LOCATION = 2;
constexpr int16_t LOCATION_COUNT = 13;

enum LocationActionType : int16_t { ACTION_NOTICE = 1, ACTION_PATH = 2, ACTION_ENCOUNTER = 3 };

// Every location has actions 1..4 of its own.
constexpr int LOCATION_ACTION_COUNT = 4;

// What a character met by an encounter asks of the player before its offer.
enum EncounterCondition : int16_t {
    CONDITION_GOLD_AT_LEAST = 1,  // paid when the offer is taken
    CONDITION_LEVEL_AT_LEAST = 2,
    CONDITION_LEVEL_AT_MOST = 3,
};

struct LocationAction {
    int16_t actionType = 0;
    FixedText<32> label;
    FixedText<1> key;     // compared exactly; empty means it can never be used
    FixedText<256> text;  // notice: the message; path: walking time; encounter: character file number
    int16_t value = 0;    // notice: fee; path: destination
    int16_t openFrom = 0;
    int16_t openFor = 0;
    int16_t maxLevel = 0;  // 0: any level
};

struct LocationRecord {
    int16_t spareNumber = 0;
    FixedText<128> spareText;
    FixedText<512> description;
    int32_t townDistance = 0;
    int32_t canSleep = 0;
    int32_t canFight = 0;
    int32_t canFightPlayers = 0;
    FixedText<16> enemyListFile;
    std::array<LocationAction, LOCATION_ACTION_COUNT + 1> actions{};  // 1..4 used
};

struct CharacterEncounter {
    FixedText<128> offerText;
    FixedText<128> refusalText;
    FixedText<128> spareText;
    int16_t conditionKind = 0;  // an EncounterCondition; any other never holds
    FixedText<16> conditionValue;
    int16_t textColour = 0;
    int16_t movesPlayer = 0;
    FixedText<16> destination;
    int16_t fileNumber = 0;  // the character file it was read from, named when its data is at fault
};

}  // namespace wayfarers
