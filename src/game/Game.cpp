/*
 * Sizes the per-record tables together and guards every lookup by record number, so a number
 * outside the tables throws instead of reading past them.
 */
#include "game/Game.h"

#include <string>

namespace wayfarers {

void Game::createTables(int16_t playerCount) {
    // A negative count still makes one row, record 0 for the enemy; playerCount 3 gives rows 0..3,
    // four of each.
    const std::size_t size = playerCount < 0 ? 1 : static_cast<std::size_t>(playerCount) + 1;
    world.playerCount = playerCount;
    // assign replaces any earlier rows, so calling this again blanks every record and slot.
    records.assign(size, PlayerRecord{});
    skillSlots.assign(size, SkillSlotRow{});
    world.inPlay.assign(size, false);
}

PlayerRecord& Game::player(int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= records.size()) {
        throw std::out_of_range("no record number " + std::to_string(number));
    }
    return records[static_cast<std::size_t>(number)];
}

const PlayerRecord& Game::player(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= records.size()) {
        throw std::out_of_range("no record number " + std::to_string(number));
    }
    return records[static_cast<std::size_t>(number)];
}

SkillSlotRow& Game::slots(int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= skillSlots.size()) {
        throw std::out_of_range("no skill slot row " + std::to_string(number));
    }
    return skillSlots[static_cast<std::size_t>(number)];
}

}  // namespace wayfarers
