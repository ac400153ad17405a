// The whole game in one object: the program-wide tables and the platform services.
// Every operation takes the Game by reference, so a test can build a whole game in memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/BoardEnd.h"
#include "game/ClanRecord.h"
#include "game/FightState.h"
#include "game/ItemRecords.h"
#include "game/LocationRecords.h"
#include "game/PlayerRecord.h"
#include "game/SkillSlots.h"
#include "game/SkillTable.h"
#include "game/WorldState.h"
#include "platform/Platform.h"

namespace wayfarers {

struct Game {
    explicit Game(Platform& platform) : io(platform) {}

    Platform& io;

    WorldState world;
    std::vector<PlayerRecord> records;                           // 0..playerCount; record 0 is the enemy of the moment
    std::vector<SkillSlotRow> skillSlots;                        // one row per record number
    std::array<LocationRecord, LOCATION_COUNT + 1> locations{};  // 2..13 used
    CharacterEncounter encounter;
    ItemCatalogue items;
    std::array<ClanRecord, CLAN_COUNT + 1> clans{};
    int16_t leadingClan = 0;
    std::array<SkillRecord, SKILL_TABLE_SIZE> skills{};
    FightState fight;
    ActionScores actionScores;
    // The end of this run's working board, learnt as start-up copies the board and kept current
    // by every post, so that posting never reads the board back; none when not known.
    std::optional<BoardEnd> workingBoardEnd;
    int32_t waitStart = 0;  // start of the last timed pause, in whole seconds

    // Creates the record table, the skill slots and inPlay for records 0..playerCount, all blank.
    void createTables(int16_t playerCount);

    // A record by number. Numbers come from the game's own logic, never straight from a file;
    // one outside the table is a fault in the program and throws.
    PlayerRecord& player(int number);
    const PlayerRecord& player(int number) const;
    SkillSlotRow& slots(int number);
    PlayerRecord& currentPlayer() { return player(world.currentPlayer); }
    bool isPlayerNumber(int number) const { return number >= 1 && number <= world.playerCount; }
};

}  // namespace wayfarers
