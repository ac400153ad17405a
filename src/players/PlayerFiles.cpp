#include "players/PlayerFiles.h"

#include "base/FileNames.h"

#include "game/Console.h"
#include "game/Game.h"
#include "game/RunEnd.h"
#include "base/Values.h"

namespace wayfarers {

std::string playerFileName(int number) { return "core\\player" + std::to_string(number) + ".sav"; }

// The fields of a character file in file order, each layout skipping what it does not hold. A
// value the file does not have keeps what the record held.
static void readPlayerFields(ValueReader& in, PlayerRecord& p, SkillSlotRow& slots) {
    in.read(p.formatVersion);
    const bool newer = p.formatVersion >= NEWER_LAYOUT;
    if (newer) {
        in.read(p.real);
    } else {
        p.real = p.formatVersion;
    }
    in.read(p.name);
    in.read(p.winMessage);
    in.read(p.deathMessage);
    if (newer) {
        in.read(p.reservedText1);
        in.read(p.reservedText2);
        in.read(p.reservedNumber1);
    }
    in.read(p.clan);
    if (newer) in.read(p.score);
    in.read(p.className);
    in.read(p.primaryStat);
    in.read(p.secondaryStat);
    in.read(p.primarySkill);
    in.read(p.secondarySkill);

    bool oldest = false;
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        SkillSlot& slot = slots[static_cast<std::size_t>(i)];
        in.read(slot.skillNumber);
        if (i == 1 && slot.skillNumber > HIGHEST_SLOT_SKILL) {
            // The oldest layout has no slots: that number was the strength. Its other slots are
            // cleared so that no earlier character's abilities stay behind in this row.
            p.strength = slot.skillNumber;
            slot.skillNumber = 0;
            for (int j = 2; j <= SKILL_SLOT_COUNT; ++j) slots[static_cast<std::size_t>(j)] = SkillSlot{};
            oldest = true;
            break;
        }
        in.read(slot.skillLevel);
    }
    if (!oldest) {
        if (newer) {
            for (int16_t& n : p.reservedNumbers2) in.read(n);
            for (ReservedPair& pair : p.reservedPairs) {
                in.read(pair.second);
                in.read(pair.first);
            }
        }
        in.read(p.strength);
    }

    in.read(p.intelligence);
    in.read(p.agility);
    in.read(p.endurance);
    in.read(p.magic);
    in.read(p.value);
    in.read(p.experience);
    in.read(p.level);
    in.read(p.health);
    in.read(p.mana);
    in.read(p.location);
    in.read(p.gold);
    if (newer) in.read(p.reservedNumber3);
    in.read(p.timeOfDay);
    in.read(p.playerDay);
    in.read(p.dodgeSkill);
    in.read(p.combatSkill);
    in.read(p.runningSkill);
    in.read(p.toughnessSkill);
    in.read(p.trickerySkill);
    in.read(p.personalitySkill);
    in.read(p.magicSkill);
    in.read(p.weapon);
    in.read(p.secondaryWeapon);
    in.read(p.armour);
    if (!in.atEnd()) in.read(p.checksum);
    if (!in.atEnd()) in.read(p.password);
}

bool loadPlayer(Game& game, int16_t record, std::string_view fileName) {
    PlayerRecord& p = game.player(record);
    const auto contents = game.io.files.read(fileName);
    if (contents) {
        ValueReader in(*contents);
        readPlayerFields(in, p, game.slots(record));
    }
    // A blank slot ("empty" in any case) and an enemy that does not count as real are not tested.
    if (lowerCase(p.name.trimmed()) != "empty" && p.real > 0) {
        // The maintenance mode accepts an edited file and signs it anew.
        if (game.world.maintenanceMode) computeChecksum(game, record);
        verifyChecksum(game, record);
    }
    computeChecksum(game, record);
    return contents.has_value();
}

static std::string playerFileContents(const PlayerRecord& p, const SkillSlotRow& slots) {
    ValueWriter out;
    out.numberLine(CURRENT_LAYOUT);
    out.numberLine(p.real);
    out.textLine(p.name.str());
    out.textLine(p.winMessage.str());
    out.textLine(p.deathMessage.str());
    out.textLine(p.reservedText1.str());
    out.textLine(p.reservedText2.str());
    out.numberLine(p.reservedNumber1);
    out.numberLine(p.clan);
    out.numberLine(p.score);
    out.textLine(p.className.str());
    out.numberLine(p.primaryStat);
    out.numberLine(p.secondaryStat);
    out.numberLine(p.primarySkill);
    out.numberLine(p.secondarySkill);
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        const SkillSlot& slot = slots[static_cast<std::size_t>(i)];
        out.numberLine(slot.skillNumber);
        out.numberLine(slot.skillLevel);
    }
    for (int16_t n : p.reservedNumbers2) out.numberLine(n);
    for (const ReservedPair& pair : p.reservedPairs) {
        out.numberLine(pair.second);
        out.numberLine(pair.first);
    }
    for (int16_t n : {p.strength, p.intelligence, p.agility, p.endurance, p.magic, p.value, p.experience, p.level,
                      p.health, p.mana, p.location, p.gold}) {
        out.numberLine(n);
    }
    out.numberLine(p.reservedNumber3);
    for (int16_t n : {p.timeOfDay, p.playerDay, p.dodgeSkill, p.combatSkill, p.runningSkill, p.toughnessSkill,
                      p.trickerySkill, p.personalitySkill, p.magicSkill, p.weapon, p.secondaryWeapon, p.armour}) {
        out.numberLine(n);
    }
    out.numberLine(p.checksum);
    out.textLine(p.password.str());
    return out.str();
}

bool savePlayer(Game& game, int16_t record, std::string_view fileName) {
    computeChecksum(game, record);
    return game.io.files.replace(fileName, playerFileContents(game.player(record), game.slots(record)));
}

// The checksum's arithmetic: integer steps wrap in 16 bits; real steps are carried in long
// double and stored back rounding halves to even (out of range or a division by zero: -32768).
static int16_t add(int16_t s, long long term) { return wrap16(s + static_cast<long long>(wrap16(term))); }
static int16_t subtract(int16_t s, long long term) { return wrap16(s - static_cast<long long>(wrap16(term))); }
static int16_t half(int16_t s) { return toInt16(static_cast<long double>(s) / 2.0L); }
static int16_t realStep(int16_t s, int16_t field, long double factor) {
    return toInt16(static_cast<long double>(s) + static_cast<long double>(field) * factor);
}

static int32_t checksumOf(const PlayerRecord& p) {
    int16_t s = 0;
    s = add(s, p.real * 12);
    s = add(s, 420);
    s = subtract(s, 5760);
    s = add(s, 4096);
    s = subtract(s, p.clan * 49);

    s = half(s);

    s = add(s, 640);
    s = subtract(s, p.primaryStat * 78);
    s = add(s, p.secondaryStat * 73);
    s = add(s, p.primarySkill * 69);
    s = add(s, p.secondarySkill * 40);
    s = subtract(s, p.strength * 24);
    s = subtract(s, p.intelligence * 95);
    s = add(s, p.agility * 28);
    s = subtract(s, p.endurance);
    s = subtract(s, p.magic * 40);
    s = subtract(s, p.value * 20);
    s = add(s, p.experience * 30);
    s = add(s, p.level);
    s = subtract(s, p.health * 2);
    s = add(s, p.mana * 21);
    s = subtract(s, p.location * 43);

    s = half(s);

    s = add(s, p.gold * 4);

    s = realStep(s, p.timeOfDay, -single(4.2f));

    s = half(s);

    // The day's divisor wraps like any 16-bit sum; day -1 divides by zero and gives -32768.
    const int16_t divisor = wrap16(p.playerDay + 1);
    const long double quotient = static_cast<long double>(s) / static_cast<long double>(divisor);
    s = toInt16(quotient * 3.0L);

    s = realStep(s, p.dodgeSkill, single(3.2f));
    s = realStep(s, p.combatSkill, -single(6.5f));
    s = realStep(s, p.runningSkill, single(8.6f));
    s = realStep(s, p.toughnessSkill, single(14.3f));
    s = realStep(s, p.trickerySkill, single(64.9f));
    s = realStep(s, p.personalitySkill, single(95.7f));
    s = realStep(s, p.magicSkill, single(30.76f));
    s = realStep(s, p.weapon, single(13.5345f));
    s = realStep(s, p.secondaryWeapon, -single(0.9f));

    s = subtract(s, p.armour * 21);
    return s;
}

void computeChecksum(Game& game, int16_t record) {
    PlayerRecord& p = game.player(record);
    p.checksum = checksumOf(p);
}

void verifyChecksum(Game& game, int16_t record) {
    const PlayerRecord& p = game.player(record);
    if (checksumOf(p) == p.checksum || p.real <= 0) return;
    print(game, "Corrupt file mode in player");
    printNumber(game, record);
    game.io.screen.endLine();
    printLine(game, "Replace that player with a copy of the PLAYERBLANK.sav file to erase them.");
    printLine(game, "You cannot play until the cheater is eliminated.");
    printLine(game);
    printLine(game, "WE DO NOT TOLERATE CHEATING!");
    endRun("a character file failed its check");
}

void resaveEnemies(Game& game) {
    const auto contents = game.io.files.read("foe\\elistALL.txt");
    if (!contents) return;
    ValueReader list(*contents);
    long double count = 0;
    if (!list.readNumber(count)) return;
    for (long double k = 1; k <= count; k += 1) {
        std::string fileName;
        if (!list.readText(fileName)) break;  // the list is shorter than its count says
        // Only enemy files are rewritten as enemies: a name outside the foe folder (a catalogue,
        // a player file) is passed over. A listed file that is missing is not made up from the
        // enemy loaded before it.
        if (!namesEnemyFile(fileName) || !game.io.files.exists(fileName)) continue;
        loadPlayer(game, 0, fileName);
        savePlayer(game, 0, fileName);
    }
}

}  // namespace wayfarers
