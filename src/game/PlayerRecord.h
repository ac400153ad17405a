// The record every combatant is held in, with the numbers of its stats and skills.
#pragma once

#include <array>
#include <cstdint>

#include "base/FixedText.h"

namespace wayfarers {

// Stat numbers used by primaryStat, secondaryStat and the level rise.
enum StatNumber : int16_t { STAT_STRENGTH = 1, STAT_INTELLIGENCE, STAT_AGILITY, STAT_ENDURANCE, STAT_MAGIC };
// Skill numbers used by primarySkill, secondarySkill and the level rise.
enum SkillNumber : int16_t {
    SKILL_DODGE = 1,
    SKILL_COMBAT,
    SKILL_RUNNING,
    SKILL_TOUGHNESS,
    SKILL_TRICKERY,
    SKILL_PERSONALITY,
    SKILL_MAGIC
};

struct ReservedPair {
    int16_t first = 0;
    int16_t second = 0;
};

// One combatant: a player's character (records 1..playerCount) or the enemy of the moment (record 0).
// Fields in declared order; all numbers are 16-bit unless noted.
struct PlayerRecord {
    int16_t formatVersion = 0;  // layout of the file last read; 100 or more is the newer layout
    int32_t checksum = 0;
    FixedText<16> password;  // stored form; empty means no password
    int16_t real = 0;        // 0: computer-controlled enemy
    int16_t value = 0;       // what defeating this combatant is worth
    FixedText<20> name;      // "EMPTY" marks a free player slot
    FixedText<128> deathMessage;
    FixedText<128> winMessage;
    FixedText<256> reservedText1;
    FixedText<256> reservedText2;
    int16_t reservedNumber1 = 0;
    int16_t clan = 0;
    FixedText<20> className;
    int16_t primaryStat = 0;
    int16_t secondaryStat = 0;
    int16_t primarySkill = 0;
    int16_t secondarySkill = 0;
    std::array<int16_t, 11> reservedNumbers2{};
    std::array<ReservedPair, 10> reservedPairs{};
    int32_t reservedNumber3 = 0;
    int32_t score = 0;
    int16_t strength = 0;
    int16_t intelligence = 0;
    int16_t agility = 0;
    int16_t endurance = 0;  // also the maximum of health
    int16_t magic = 0;      // also the maximum of mana
    int16_t experience = 0;
    int16_t level = 0;
    int16_t health = 0;
    int16_t mana = 0;
    int16_t location = 0;  // 1 the town, 2..13 the wilderness
    int16_t gold = 0;
    int16_t timeOfDay = 0;  // hundredths of an hour: 650 is 6:30
    int16_t playerDay = 0;
    int16_t dodgeSkill = 0;
    int16_t combatSkill = 0;
    int16_t runningSkill = 0;
    int16_t toughnessSkill = 0;
    int16_t trickerySkill = 0;
    int16_t personalitySkill = 0;
    int16_t magicSkill = 0;
    // The seven totals, never stored in a file.
    int16_t totalMagic = 0;
    int16_t totalDodging = 0;
    int16_t totalWeapon = 0;
    int16_t totalRunning = 0;
    int16_t totalToughness = 0;
    int16_t totalTrickery = 0;
    int16_t totalPersonality = 0;
    int16_t weapon = 0;           // entry of weapon class 1
    int16_t secondaryWeapon = 0;  // entry of weapon class 2
    int16_t armour = 0;           // entry of the armour table; 0 = none
};

}  // namespace wayfarers
