// The item catalogue's records: two classes of weapons and the armours. Entry 0 of each list
// stands for nothing equipped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/FixedText.h"

namespace wayfarers {

// The two classes of weapons every combatant carries: its weapon and its secondary weapon.
enum WeaponClass : int16_t { PRIMARY_WEAPON = 1, SECONDARY_WEAPON = 2 };

enum DamageType : int16_t { DAMAGE_BASHING = 1, DAMAGE_CUTTING = 2, DAMAGE_PIERCING = 3 };

// The weapon special codes the fight acts on; other codes have no effect there.
enum WeaponSpecial : int16_t {
    SPECIAL_KEEPS_EVADE_BONUS = 1,  // attacking with it keeps the attacker's evade bonus
    SPECIAL_CONFUSES = 2,           // every wound it deals confuses the defender
};

struct WeaponRecord {
    FixedText<32> name;
    int16_t damage = 0;
    int16_t defence = 0;
    int16_t accuracy = 0;
    int16_t damageType = 0;
    int16_t special = 0;
    int16_t value = 0;
    FixedText<128> description;
};

struct ArmourRecord {
    FixedText<20> name;
    std::array<int16_t, 4> defence{};  // 1 bashing, 2 cutting, 3 piercing
    FixedText<128> description;
    int16_t armourType = 0;
    int16_t special = 0;
    int16_t value = 0;
};

struct ItemCatalogue {
    std::array<std::vector<WeaponRecord>, 3> weapons;  // classes 1 and 2, numbers 0..M-1
    std::vector<ArmourRecord> armours;                 // numbers 0..N-1

    // The entry a character's number names; a number outside the table reads as entry 0,
    // and an empty table as a blank record, so no table is ever read outside its bounds.
    const WeaponRecord& weapon(int weaponClass, int number) const;
    const ArmourRecord& armour(int number) const;
    int weaponCount() const { return static_cast<int>(weapons[PRIMARY_WEAPON].size()); }
    int armourCount() const { return static_cast<int>(armours.size()); }
};

}  // namespace wayfarers
