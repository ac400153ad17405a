/*
 * Turns a copy of the source tree's data folder into a world for tests. Files are named the game's
 * way, with backslashes, and changed to host paths. Player files are built from fixed
 * new-character values, can be shaped by the caller, and are saved and loaded through the game's
 * own player-file code. That code runs in a short-lived HeadlessGame over the same folder.
 * Snapshots of the folder keep the run recordings under records/ apart from the other state files.
 */
#include "support/TestWorld.h"

#include <fstream>
#include <sstream>

#include "game/Game.h"
#include "game/HeadlessGame.h"
#include "base/Numbers.h"
#include "game/RunEnd.h"
#include "run/WorldStateFile.h"
#include "players/PlayerFiles.h"
#include "support/TestGame.h"

namespace wayfarers::testing {

namespace fs = std::filesystem;

namespace {

std::string hostName(std::string_view gameName) {
    std::string relative(gameName);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return relative;
}

}  // namespace

TestWorld::TestWorld() {
    // The temporary folder already exists, so the recursive copy puts data's contents into it.
    fs::copy(fs::path(WAYFARERS_SOURCE_DIR) / "data", folder_.path(), fs::copy_options::recursive);
}

std::string TestWorld::read(std::string_view gameName) const {
    std::ifstream in(path() / hostName(gameName), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool TestWorld::exists(std::string_view gameName) const { return fs::exists(path() / hostName(gameName)); }

void TestWorld::write(std::string_view gameName, std::string_view contents) {
    const fs::path file = path() / hostName(gameName);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
}

void TestWorld::writePlayer(int number, std::string_view name, std::string_view password,
                            const std::function<void(PlayerRecord&, SkillSlotRow&)>& shape) {
    // The number of players asked for is the player's number, so the record for that number
    // exists.
    HeadlessGame headless(path(), static_cast<int16_t>(number));
    const auto state = readWorldStateFile(headless.game);
    PlayerRecord& p = headless.game.player(number);
    p.formatVersion = 106;
    p.real = 6;
    p.name = name;
    p.password = storedPassword(password);
    p.winMessage = std::string(name) + " has defeated you!";
    p.deathMessage = std::string(name) + " has been defeated!";
    p.className = "Wayfarer";
    p.clan = 1;
    p.primaryStat = STAT_ENDURANCE;
    p.secondaryStat = STAT_AGILITY;
    p.primarySkill = SKILL_DODGE;
    p.secondarySkill = SKILL_RUNNING;
    p.strength = p.intelligence = p.agility = p.endurance = p.magic = 100;
    p.dodgeSkill = p.combatSkill = p.runningSkill = p.toughnessSkill = p.trickerySkill = p.personalitySkill =
        p.magicSkill = 100;
    p.health = 100;
    p.mana = 100;
    p.value = 50;
    p.location = TOWN;
    p.gold = 1000;
    p.timeOfDay = 650;
    // The player's day comes from the world's state file and falls back to 1 when that file cannot
    // be read.
    p.playerDay = state ? state->currentDay : 1;
    p.weapon = 1;
    p.secondaryWeapon = 1;
    SkillSlotRow& slots = headless.game.slots(number);
    slots = SkillSlotRow{};
    slots[1] = SkillSlot{1, 1};
    // shape runs after every default is set, so it can override any of them before the save.
    if (shape) shape(p, slots);
    savePlayer(headless.game, static_cast<int16_t>(number), playerFileName(number));
}

std::optional<PlayerRecord> TestWorld::loadPlayer(int number) const {
    HeadlessGame headless(path(), static_cast<int16_t>(number));
    try {
        wayfarers::loadPlayer(headless.game, static_cast<int16_t>(number), playerFileName(number));
    } catch (const RunEnded&) {
        // Stopping at the checksum ends the run with RunEnded, which is reported here as nothing.
        return std::nullopt;
    }
    return headless.game.player(number);
}

std::map<std::string, std::string> TestWorld::files() const {
    std::map<std::string, std::string> files = filesUnder(path());
    // The keys use "/" (generic_string), so the prefix check works on every platform.
    std::erase_if(files, [](const auto& file) { return file.first.starts_with("records/"); });
    return files;
}

std::map<std::string, std::string> TestWorld::recordings() const {
    std::map<std::string, std::string> recordings;
    for (const auto& [name, contents] : filesUnder(path())) {
        // "records/" has 8 characters, so substr(8) leaves the name within that folder.
        if (name.starts_with("records/")) recordings.emplace(name.substr(8), contents);
    }
    return recordings;
}

std::string storedPassword(std::string_view typed) {
    const std::string lower = lowerCase(std::string(typed));
    std::string stored;
    for (std::size_t i = 0; i < lower.size() && i < 16; ++i) {
        // At most 16 characters are kept, and each lower-cased byte is shifted by 2 minus its
        // index. For example, "Ab" becomes "ab", then 'a'+2 and 'b'+1, which gives "cc".
        stored += static_cast<char>(static_cast<unsigned char>(lower[i]) + 2 - static_cast<int>(i));
    }
    return stored;
}

std::vector<std::string> fileLines(std::string_view contents) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string_view::npos) end = contents.size();
        std::string line(contents.substr(start, end - start));
        // A lone '\n' ends each line and a trailing '\r' is dropped. A final newline adds no empty
        // line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The day is the third line. at() throws when the file has fewer lines, and stoi throws when that
// line is not a number.
int worldDay(const TestWorld& world) { return std::stoi(fileLines(world.read("core\\main.txt")).at(2)); }

}  // namespace wayfarers::testing
