/*
 * Bounded reads of the item catalogue. A class outside 1..2 or an empty list gives a static blank
 * record, and a number outside the list gives entry 0.
 */
#include "game/ItemRecords.h"

namespace wayfarers {

const WeaponRecord& ItemCatalogue::weapon(int weaponClass, int number) const {
    static const WeaponRecord blank{};
    if (weaponClass < PRIMARY_WEAPON || weaponClass > SECONDARY_WEAPON) return blank;
    const auto& table = weapons[static_cast<std::size_t>(weaponClass)];
    if (table.empty()) return blank;
    // Number 7 in a five-entry list returns entry 0, the nothing-equipped entry.
    if (number < 0 || static_cast<std::size_t>(number) >= table.size()) return table[0];
    return table[static_cast<std::size_t>(number)];
}

const ArmourRecord& ItemCatalogue::armour(int number) const {
    static const ArmourRecord blank{};
    if (armours.empty()) return blank;
    if (number < 0 || static_cast<std::size_t>(number) >= armours.size()) return armours[0];
    return armours[static_cast<std::size_t>(number)];
}

}  // namespace wayfarers
