/*
 * Checks a world folder the way the game reads it, passing each fault to a callback as soon as it
 * is found. FileCheck reads one file value by value, checks quotes, lengths and number ranges, and
 * stops reporting after a per-file limit. WorldChecker::run walks main.txt, the weapon and armour
 * lists, the clans, the blank character, every player file and the wilderness locations, following
 * locations into encounter files, enemy lists and enemy files, then checks the enemy index and the
 * board. Weapon and armour counts and enemy references are kept between steps, so the order of run
 * matters. checkWorld gathers faults in a vector; runWorldCheck prints them and returns an exit
 * status.
 */
#include "authoring/WorldChecker.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "game/Colours.h"
#include "game/Game.h"
#include "game/HeadlessGame.h"
#include "base/Numbers.h"
#include "base/Values.h"
#include "platform/WorldFiles.h"
#include "players/PlayerFiles.h"
#include "town/BoardReader.h"
#include "town/MessageBoard.h"
#include "town/ShopPrices.h"

namespace wayfarers {

// Formats a fault as "file:line: message"; for example {"core/main.txt", 3, "x"} gives
// "core/main.txt:3: x".
std::string describeFault(const WorldFault& fault) {
    return fault.file + ":" + std::to_string(fault.line) + ": " + fault.message;
}

namespace {

namespace fs = std::filesystem;

// Held as long long so parsed values, which may be far larger than 32 bits, compare against the
// bounds without overflow.
constexpr long long MIN16 = INT16_MIN;
constexpr long long MAX16 = INT16_MAX;
constexpr long long MIN32 = INT32_MIN;
constexpr long long MAX32 = INT32_MAX;

// The shops list numbers up to their longest lists, and entry 0 is nothing.
constexpr long long WEAPONS_NEEDED = WEAPON_LIST_LONGEST + 1;
constexpr long long ARMOURS_NEEDED = ARMOUR_LIST_LONGEST + 1;
// The highest skill number a skill slot may hold; checkCharacter reports any slot outside 0..10.
constexpr long long SKILL_TABLE_LAST = 10;

// Only spaces and tabs are trimmed, so other whitespace stays part of the value; an all-blank text
// gives an empty string.
std::string trimBlanks(std::string_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(start, end - start));
}

// A whole number as the game writes one: an optional sign and digits, blanks around allowed.
// Numbers too long for any field come back as a huge value, so range checks catch them.
std::optional<long long> wholeNumber(std::string_view text) {
    // Empty text, a lone sign such as "-", or any character other than a digit after the sign
    // gives no number.
    const std::string trimmed = trimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+')) negative = trimmed[i++] == '-';
    if (i == trimmed.size()) return std::nullopt;
    long long value = 0;
    for (; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Accumulation stops once the value reaches 10^12, so it cannot overflow; "99999999999999"
        // stops after 13 digits at 9999999999999, still far outside every field's range.
        if (value < 1000000000000LL) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Where each fault goes as soon as it is found: nothing grows with the number of faults.
using FaultSink = std::function<void(WorldFault)>;

// The most faults listed for one file; a broken board can hold millions, which help no one.
constexpr int FAULTS_LISTED_PER_FILE = 1000;

// One file read value by value, every fault reported at the line where its value stands. The
// reader is the whole file's ValueReader, or for the board the BoardReader that reads it a piece
// at a time as the game does.
template <typename Reader>
class FileCheck {
public:
    // The sink is held by reference, so it has to outlive this FileCheck; in WorldChecker it is
    // the member report_.
    FileCheck(const FaultSink& report, std::string file, Reader reader)
        : report_(report), file_(std::move(file)), reader_(std::move(reader)) {}

    const std::string& file() const { return file_; }
    Reader& reader() { return reader_; }
    bool ended() const { return ended_; }
    // Entry loops test this before each entry, so a short list gives one fault about its count
    // rather than one per missing field.
    bool atEnd() { return ended_ || reader_.atEnd(); }
    // The line of the value read last (1 before any).
    int line() const { return shape_.line > 0 ? shape_.line : 1; }

    // Faults are counted past the limit: fault 1001 reports one notice that more follow, and every
    // later fault is counted but dropped.
    void fault(int line, std::string message) {
        ++faults_;
        if (faults_ <= FAULTS_LISTED_PER_FILE) {
            report_({file_, line, std::move(message)});
        } else if (faults_ == FAULTS_LISTED_PER_FILE + 1) {
            report_({file_, line,
                     "more faults follow; only the first " + std::to_string(FAULTS_LISTED_PER_FILE) +
                         " of this file are listed"});
        }
    }
    void fault(std::string message) { fault(line(), std::move(message)); }

    // A text field; a `capacity` of 0 means the field has no limit.
    std::optional<std::string> text(const std::string& field, std::size_t capacity) {
        std::string value;
        if (!next(field, value)) return std::nullopt;
        checkQuotes(field);
        // An unquoted value that parses as a number is flagged in a text field, while a quoted
        // "42" or a blank value passes.
        if (!shape_.quoted && !trimBlanks(value).empty() && wholeNumber(value)) {
            fault(field + ": a number where a text belongs");
        }
        checkLength(field, value, capacity);
        return value;
    }

    // A text field that has to hold a whole number (a walking time, a file number, a location).
    std::optional<long long> numberInText(const std::string& field, std::size_t capacity) {
        std::string value;
        if (!next(field, value)) return std::nullopt;
        checkQuotes(field);
        // The length is checked before parsing, so one value can draw both a length fault and a
        // "not a whole number" fault.
        checkLength(field, value, capacity);
        const std::optional<long long> number = wholeNumber(value);
        if (!number) fault(field + ": \"" + value + "\" is not a whole number");
        return number;
    }

    // A number field of 16 bits (or of 32 bits when `wide`).
    std::optional<long long> number(const std::string& field, bool wide = false) {
        std::string value;
        if (!next(field, value)) return std::nullopt;
        checkQuotes(field);
        // A quoted value is refused as a number even when it holds only digits.
        const std::optional<long long> number = shape_.quoted ? std::nullopt : wholeNumber(value);
        if (!number) {
            fault(field + ": a text where a number belongs");
            return std::nullopt;
        }
        const long long low = wide ? MIN32 : MIN16;
        const long long high = wide ? MAX32 : MAX16;
        // A value out of range is reported but still returned, so callers store it; 40000 in a
        // 16-bit field is reported against -32768..32767.
        if (*number < low || *number > high) {
            fault(field + ": " + std::to_string(*number) + " does not fit the field (" + std::to_string(low) + ".." +
                  std::to_string(high) + ")");
        }
        return number;
    }

    // The line of a value beyond the last one the game reads, if there is one.
    std::optional<int> extraValue() {
        // After the file has ended nothing more is read, so a short file draws no extra fault
        // here.
        if (ended_) return std::nullopt;
        std::string value;
        if (!reader_.readText(value)) return std::nullopt;
        shape_ = reader_.lastShape();
        return shape_.line;
    }

    void noMoreValues(const std::string& last) {
        if (const std::optional<int> extra = extraValue()) {
            fault(*extra, "a value after " + last + " that the game never reads");
        }
    }

private:
    // The first failed read sets ended_ and reports where the file ended; every later read returns
    // false without another fault.
    bool next(const std::string& field, std::string& value) {
        if (ended_) return false;
        if (!reader_.readText(value)) {
            ended_ = true;
            fault("the file ends before " + field);
            return false;
        }
        shape_ = reader_.lastShape();
        return true;
    }

    // The checks run in an order that reports at most one quote fault per value: a missing closing
    // quote, then a text over a line end, then a quote inside.
    void checkQuotes(const std::string& field) {
        if (!shape_.quoted) {
            if (shape_.quotes > 0) fault(field + ": a double quote inside the text");
            return;
        }
        if (shape_.quotes == 1) {
            fault(field + ": the text has no closing double quote");
        } else if (shape_.spansLines) {
            fault(field + ": the text runs over a line end (a double quote is missing or misplaced)");
        } else if (shape_.quotes > 2 || !shape_.closedLast) {
            fault(field + ": a double quote inside the text");
        }
    }

    void checkLength(const std::string& field, const std::string& value, std::size_t capacity) {
        if (capacity > 0 && value.size() > capacity) {
            fault(field + ": " + std::to_string(value.size()) + " characters, longer than its " +
                  std::to_string(capacity));
        }
    }

    const FaultSink& report_;
    std::string file_;
    Reader reader_;
    ValueShape shape_;
    bool ended_ = false;
    int faults_ = 0;
};

using WholeFileCheck = FileCheck<ValueReader>;

// Chooses the extra rules applied after a character file has been read: the blank's name, a
// player's clan and location, or an enemy's health.
enum class Role { Blank, Player, Enemy };

class WorldChecker {
public:
    // A game over the world with only record 0, in which the checker loads what it checks.
    WorldChecker(const fs::path& root, const WorldCheckOptions& options, FaultSink report)
        : options_(options),
          report_(std::move(report)),
          headless_(root),
          files_(headless_.files),
          game_(headless_.game) {}

    // The weapon and armour counts are read before any character because checkItem tests items
    // against them. Locations run before the enemy index because their enemy references are what
    // checkEnemyIndex compares with the index.
    void run() {
        const long long players = checkWorldState();
        primaryCount_ = checkWeapons("core\\weps.txt", "primary weapons");
        secondaryCount_ = checkWeapons("core\\weps2.txt", "secondary weapons");
        armourCount_ = checkArmours();
        // Clan files run from 0 to CLAN_COUNT, one more file than the clans the versus numbers
        // inside each file cover.
        for (int clan = 0; clan <= CLAN_COUNT; ++clan) checkClan(clan);
        checkCharacter("core\\PLAYERBLANK.sav", Role::Blank);
        // The player count comes from main.txt and is 0 when that file is missing or its count is
        // refused, so no player files are checked then.
        for (long long player = 1; player <= players; ++player) {
            checkCharacter(playerFileName(static_cast<int>(player)), Role::Player);
        }
        for (int location = FIRST_WILDERNESS_LOCATION; location <= LOCATION_COUNT; ++location) checkLocation(location);
        checkEnemyIndex();
        checkBoard();
    }

private:
    std::string relativeName(std::string_view gameName) const { return files_.shownName(gameName); }

    // Opens a file the game always reads; a missing one is reported at its own name.
    std::optional<WholeFileCheck> open(std::string_view gameName) {
        const std::string name = relativeName(gameName);
        // The whole file is read into memory before its values are checked.
        if (std::optional<std::string> content = files_.read(gameName)) {
            return WholeFileCheck(report_, name, ValueReader(std::move(*content)));
        }
        reportUnread(gameName);
        return std::nullopt;
    }

    // A file the game reads that is missing, or cannot be read, reported at its own name.
    void reportUnread(std::string_view gameName) {
        // Tells a file that is present but unreadable, with the system's reason, apart from one
        // that is missing.
        report_({relativeName(gameName), 1,
                 files_.present(gameName) ? "the file cannot be read: " + files_.lastFailureReason()
                                          : std::string("the file is missing")});
    }

    // The world-state file; gives the number of player files to check.
    long long checkWorldState() {
        std::optional<WholeFileCheck> f = open("core\\main.txt");
        if (!f) return 0;
        f->text("startupMessage", 0);
        const std::optional<long long> players = f->number("playerCount");
        // A count of 0 or below is reported, and checkWorldState then returns 0, so no player
        // files are checked.
        if (players && *players < 1)
            f->fault("playerCount is " + std::to_string(*players) + ": a world needs at least one player");
        f->number("currentDay");
        f->noMoreValues("the current day");
        // A count past 16 bits is refused by the game (and reported above): there are no player
        // files to check then, rather than one for every number up to it.
        return players && *players <= MAX16 ? *players : 0;
    }

    std::optional<long long> checkWeapons(std::string_view gameName, const std::string& what) {
        std::optional<WholeFileCheck> f = open(gameName);
        if (!f) return std::nullopt;
        const std::optional<long long> count = f->number("the count of " + what);
        if (!count) return std::nullopt;
        // Taken right after the count, so faults about the count point at its line rather than at
        // where reading stopped.
        const int countLine = f->line();
        // A count that is too small is reported, but its entries are still checked; a count of 10
        // draws this fault and then 10 entries are read.
        if (*count < WEAPONS_NEEDED) {
            f->fault(countLine, "only " + std::to_string(*count) + " " + what +
                                    ": the weapon shop lists numbers up to 14, so at least 15 are needed");
        }
        for (long long i = 0; i < *count; ++i) {
            if (f->atEnd()) {
                // When the file has already ended, "the file ends before" has been reported, so no
                // second fault about the count is added.
                if (!f->ended()) entriesShort(*f, countLine, *count, i, "entries");
                break;
            }
            const std::string entry = "weapon " + std::to_string(i) + " ";
            f->text(entry + "name", 32);
            f->text(entry + "description", 128);
            f->number(entry + "accuracy");
            f->number(entry + "damage");
            f->number(entry + "defence");
            checkDamageType(*f, entry, f->number(entry + "damageType"));
            f->number(entry + "special");
            f->number(entry + "value");
        }
        moreThanCounted(*f, *count, "entries");
        // A negative count reads no entries and is returned as 0.
        return std::max(*count, 0LL);
    }

    std::optional<long long> checkArmours() {
        std::optional<WholeFileCheck> f = open("core\\arm.txt");
        if (!f) return std::nullopt;
        const std::optional<long long> count = f->number("the count of armours");
        if (!count) return std::nullopt;
        const int countLine = f->line();
        if (*count < ARMOURS_NEEDED) {
            f->fault(countLine, "only " + std::to_string(*count) +
                                    " armours: the armour shop lists numbers up to 12, so at least 13 are needed");
        }
        for (long long i = 0; i < *count; ++i) {
            if (f->atEnd()) {
                if (!f->ended()) entriesShort(*f, countLine, *count, i, "entries");
                break;
            }
            const std::string entry = "armour " + std::to_string(i) + " ";
            f->text(entry + "name", 20);
            f->text(entry + "description", 128);
            f->number(entry + "defence against bashing");
            f->number(entry + "defence against cutting");
            f->number(entry + "defence against piercing");
            f->number(entry + "armourType");
            f->number(entry + "special");
            f->number(entry + "value");
        }
        moreThanCounted(*f, *count, "entries");
        return std::max(*count, 0LL);
    }

    // Only damage types 1, 2 and 3 are accepted; a value that could not be read is left alone.
    static void checkDamageType(WholeFileCheck& f, const std::string& entry, std::optional<long long> type) {
        if (type && (*type < 1 || *type > 3)) {
            f.fault(entry + "damageType " + std::to_string(*type) + ": must be 1 bashing, 2 cutting or 3 piercing");
        }
    }

    static void entriesShort(WholeFileCheck& f, int countLine, long long count, long long found,
                             const std::string& what) {
        f.fault(countLine, "the count is " + std::to_string(count) + " but the file holds only " +
                               std::to_string(found) + " " + what);
    }

    // Any value left after the counted entries shows the count is too low.
    static void moreThanCounted(WholeFileCheck& f, long long count, const std::string& what) {
        if (const std::optional<int> extra = f.extraValue()) {
            f.fault(*extra, "the file holds more " + what + " than its count of " + std::to_string(count));
        }
    }

    void checkClan(int clan) {
        std::optional<WholeFileCheck> f = open("core\\clans\\clan" + std::to_string(clan) + ".txt");
        if (!f) return;
        f->text("name", 32);
        f->number("score");
        // Each clan file holds a score for every clan from 1 to CLAN_COUNT, then ten reserved
        // numbers.
        for (int other = 1; other <= CLAN_COUNT; ++other) f->number("versus clan " + std::to_string(other));
        for (int i = 1; i <= 10; ++i) f->number("reserved number " + std::to_string(i));
        f->noMoreValues("the tenth reserved number");
    }

    // A character file in any of the layouts the game reads: a player, the blank character
    // or an enemy. The checksum is tested exactly where the game tests it.
    void checkCharacter(std::string_view gameName, Role role) {
        std::optional<WholeFileCheck> opened = open(gameName);
        if (!opened) return;
        WholeFileCheck& f = *opened;
        // Record 0 of the checker's game is reused for every character file and reset first, so a
        // file that ends early keeps no values from the previous one. computeChecksum works on
        // this same record.
        PlayerRecord& r = game_.player(0);
        r = PlayerRecord{};
        SkillSlotRow& slots = game_.slots(0);
        slots = SkillSlotRow{};

        // A value is stored only when it was read; an out-of-range value is still stored after
        // conversion by toInt16 or toInt32.
        const auto n16 = [&](const std::string& field, int16_t& target) {
            if (const std::optional<long long> v = f.number(field)) target = toInt16(static_cast<long double>(*v));
        };
        const auto n32 = [&](const std::string& field, int32_t& target) {
            if (const std::optional<long long> v = f.number(field, true))
                target = toInt32(static_cast<long double>(*v));
        };
        const auto text = [&](const std::string& field, std::size_t capacity, auto& target) {
            if (const std::optional<std::string> v = f.text(field, capacity)) target = *v;
        };

        // The layout version decides which fields follow; in older layouts there is no separate
        // "real" field and the version is used as it.
        n16("the layout version", r.formatVersion);
        const bool newer = r.formatVersion >= NEWER_LAYOUT;
        if (newer) {
            n16("real", r.real);
        } else {
            r.real = r.formatVersion;
        }
        text("name", 20, r.name);
        // The lines of name, clan, health, location and checksum are kept so faults found after
        // the whole file has been read point at the right lines.
        const int nameLine = f.line();
        text("winMessage", 128, r.winMessage);
        text("deathMessage", 128, r.deathMessage);
        if (newer) {
            text("reservedText1", 256, r.reservedText1);
            text("reservedText2", 256, r.reservedText2);
            n16("reservedNumber1", r.reservedNumber1);
        }
        n16("clan", r.clan);
        const int clanLine = f.line();
        if (newer) n32("score", r.score);
        text("className", 20, r.className);
        n16("primaryStat", r.primaryStat);
        n16("secondaryStat", r.secondaryStat);
        n16("primarySkill", r.primarySkill);
        n16("secondarySkill", r.secondarySkill);
        bool oldest = false;
        for (int slot = 1; slot <= SKILL_SLOT_COUNT && !oldest; ++slot) {
            const std::string name = "skill slot " + std::to_string(slot) + " ";
            n16(name + "skillNumber", slots[slot].skillNumber);
            // Example: a first slot number above HIGHEST_SLOT_SKILL is taken as the strength of
            // the oldest layout, the slot is cleared, and the slot loop ends.
            if (slot == 1 && slots[slot].skillNumber > HIGHEST_SLOT_SKILL) {
                // The oldest layout has no skill slots: that number was the strength.
                r.strength = slots[slot].skillNumber;
                slots[slot].skillNumber = 0;
                oldest = true;
                break;
            }
            // Example: a slot holding 11 or -1 is reported, and its level is still read.
            if (slots[slot].skillNumber < 0 || slots[slot].skillNumber > SKILL_TABLE_LAST) {
                f.fault(name + "holds skill " + std::to_string(slots[slot].skillNumber) +
                        ", which does not exist (0..10)");
            }
            n16(name + "skillLevel", slots[slot].skillLevel);
        }
        // The oldest layout has neither reserved fields nor a separate strength, since the
        // strength was already taken from the first slot.
        if (!oldest) {
            if (newer) {
                for (std::size_t i = 0; i < r.reservedNumbers2.size(); ++i) {
                    n16("reserved number " + std::to_string(i + 1), r.reservedNumbers2[i]);
                }
                for (std::size_t i = 0; i < r.reservedPairs.size(); ++i) {
                    ReservedPair& pair = r.reservedPairs[i];
                    n16("reserved pair " + std::to_string(i + 1) + " second", pair.second);
                    n16("reserved pair " + std::to_string(i + 1) + " first", pair.first);
                }
            }
            n16("strength", r.strength);
        }
        n16("intelligence", r.intelligence);
        n16("agility", r.agility);
        n16("endurance", r.endurance);
        n16("magic", r.magic);
        n16("value", r.value);
        n16("experience", r.experience);
        n16("level", r.level);
        n16("health", r.health);
        const int healthLine = f.line();
        n16("mana", r.mana);
        n16("location", r.location);
        const int locationLine = f.line();
        n16("gold", r.gold);
        if (newer) n32("reservedNumber3", r.reservedNumber3);
        n16("timeOfDay", r.timeOfDay);
        n16("playerDay", r.playerDay);
        n16("dodgeSkill", r.dodgeSkill);
        n16("combatSkill", r.combatSkill);
        n16("runningSkill", r.runningSkill);
        n16("toughnessSkill", r.toughnessSkill);
        n16("trickerySkill", r.trickerySkill);
        n16("personalitySkill", r.personalitySkill);
        n16("magicSkill", r.magicSkill);
        n16("weapon", r.weapon);
        checkItem(f, "weapon", r.weapon, primaryCount_, "primary weapons");
        n16("secondaryWeapon", r.secondaryWeapon);
        checkItem(f, "secondaryWeapon", r.secondaryWeapon, secondaryCount_, "secondary weapons");
        n16("armour", r.armour);
        checkItem(f, "armour", r.armour, armourCount_, "armours");
        // The checksum and the password may be missing: the file may end before either.
        const bool hasChecksum = !f.atEnd();
        int checksumLine = f.line();
        if (hasChecksum) {
            n32("checksum", r.checksum);
            checksumLine = f.line();
        }
        if (!f.atEnd()) text("password", 16, r.password);
        f.noMoreValues("the password");
        // A file that ended early holds only part of a record, so the checks below are skipped;
        // the early end has already been reported.
        if (f.ended()) return;

        // The checksum is skipped for any name equal to "empty" ignoring case, but a free slot
        // needs exactly "EMPTY", so a blank character named "Empty" is still reported.
        const bool freeSlot = r.name.trimmed() == "EMPTY";
        if (r.real > 0 && lowerCase(r.name.trimmed()) != "empty") {
            if (!hasChecksum) {
                f.fault(checksumLine, "the checksum is missing: the game stops at this file");
            } else {
                // computeChecksum writes its result into r.checksum, so the stored value is copied
                // out before it is called.
                const int32_t stored = r.checksum;
                computeChecksum(game_, 0);
                if (r.checksum != stored) {
                    f.fault(checksumLine, "the checksum does not match the numbers of the file: the game stops at it");
                }
            }
        }
        if (role == Role::Blank && !freeSlot) f.fault(nameLine, "name: the blank character must be named \"EMPTY\"");
        if (role == Role::Player && !freeSlot) {
            if (r.clan < 1 || r.clan > CLAN_COUNT)
                f.fault(clanLine, "clan " + std::to_string(r.clan) + " is outside 1..4");
            // A player location must lie between TOWN and LOCATION_COUNT; a free slot is exempt
            // from this and the clan check.
            if (r.location < TOWN || r.location > LOCATION_COUNT) {
                f.fault(locationLine, "location " + std::to_string(r.location) + " is outside 1..13");
            }
        }
        if (role == Role::Enemy && r.health < 1) {
            f.fault(healthLine, "health " + std::to_string(r.health) + ": the enemy would lose before it strikes");
        }
    }

    static void checkItem(WholeFileCheck& f, const std::string& field, int16_t number, std::optional<long long> count,
                          const std::string& what) {
        // Items are not checked when the list's count is unknown or the file ended early; with a
        // count of 15, numbers 0..14 are accepted.
        if (!count || f.ended()) return;
        if (number < 0 || number >= *count) {
            f.fault(field + " " + std::to_string(number) + " is outside the " + what + " (0.." +
                    std::to_string(*count - 1) + ")");
        }
    }

    // Reads a location in the game's order: header fields, an enemy list name, then
    // LOCATION_ACTION_COUNT actions of eight values each.
    void checkLocation(int location) {
        std::optional<WholeFileCheck> opened = open("core\\loc\\loc" + std::to_string(location) + ".txt");
        if (!opened) return;
        WholeFileCheck& f = *opened;
        f.number("spareNumber");
        f.text("spareText", 128);
        f.text("description", 512);
        f.number("townDistance", true);
        f.number("canSleep", true);
        const std::optional<long long> canFight = f.number("canFight", true);
        f.number("canFightPlayers", true);
        const std::optional<std::string> enemyList = f.text("enemyListFile", 16);
        const int enemyListLine = f.line();
        // Encounters are remembered and checked after this file is finished, so every fault of the
        // location, extra values included, comes before faults in the files it names.
        struct EncounterUse {
            std::string action;
            long long number;
            int line;
        };
        std::vector<EncounterUse> encounters;
        for (int a = 1; a <= LOCATION_ACTION_COUNT; ++a) {
            const std::string action = "action " + std::to_string(a);
            const std::optional<long long> type = f.number(action + " actionType");
            f.text(action + " label", 32);
            std::optional<long long> number;
            // The third value of an action depends on its type: a walking time for a path, a
            // character file number for an encounter, and free text otherwise, an unreadable type
            // included.
            if (type == ACTION_PATH) {
                f.numberInText(action + " walking time", 256);
            } else if (type == ACTION_ENCOUNTER) {
                number = f.numberInText(action + " character file number", 256);
            } else {
                f.text(action + " text", 256);
            }
            const int textLine = f.line();
            const std::optional<long long> value = f.number(action + " value");
            const int valueLine = f.line();
            const std::optional<std::string> key = f.text(action + " key", 1);
            f.number(action + " openFrom");
            f.number(action + " openFor");
            f.number(action + " maxLevel");
            // Once the file has ended the action is incomplete, so its checks and the remaining
            // actions are skipped.
            if (f.ended()) break;
            // Only action types from ACTION_NOTICE to ACTION_ENCOUNTER are tested for an empty
            // key.
            if (type && *type >= ACTION_NOTICE && *type <= ACTION_ENCOUNTER && key && trimBlanks(*key).empty()) {
                f.fault(textLine, action + " can never be used: its key is empty");
            }
            if (type == ACTION_PATH && value && (*value < TOWN || *value > LOCATION_COUNT)) {
                f.fault(valueLine, action + " leads to location " + std::to_string(*value) + ", outside 1..13");
            }
            if (number) encounters.push_back({action, *number, textLine});
        }
        f.noMoreValues("the fourth action");
        for (const EncounterUse& encounter : encounters)
            checkEncounter(f, encounter.action, encounter.number, encounter.line);
        // The list name is used with trailing blanks removed. A blank name is reported only when
        // canFight is exactly 1.
        if (enemyList && !trimBlanks(*enemyList).empty()) {
            checkEnemyList(f, rightTrim(*enemyList), enemyListLine);
        } else if (enemyList && canFight == 1) {
            f.fault(enemyListLine, "fighting is on (canFight 1) but no enemy list is named");
        }
    }

    void checkEncounter(WholeFileCheck& referrer, const std::string& action, long long number, int line) {
        const std::string gameName = "core\\loc\\ch" + std::to_string(number) + ".txt";
        // Presence is tested before the duplicate check, so every action naming a missing file is
        // reported at its own line.
        if (!files_.present(gameName)) {
            referrer.fault(line, action + ": the character file " + gameName + " does not exist");
            return;
        }
        // Keyed by the name relative to the world, so a file named by several actions or locations
        // is checked only once.
        if (!encountersChecked_.insert(relativeName(gameName)).second) return;
        std::optional<WholeFileCheck> opened = open(gameName);
        if (!opened) return;
        WholeFileCheck& f = *opened;
        f.text("offerText", 128);
        f.text("refusalText", 128);
        f.text("spareText", 128);
        const std::optional<long long> kind = f.number("conditionKind");
        if (kind && (*kind < CONDITION_GOLD_AT_LEAST || *kind > CONDITION_LEVEL_AT_MOST)) {
            f.fault("conditionKind " + std::to_string(*kind) +
                    ": the condition never holds (1 gold at least, 2 level at least, 3 level at most)");
        }
        f.numberInText("conditionValue", 16);
        const std::optional<long long> colour = f.number("textColour");
        if (colour && (*colour < 0 || *colour >= COLOUR_COUNT))
            f.fault("textColour " + std::to_string(*colour) + " is outside 0..15");
        const std::optional<long long> moves = f.number("movesPlayer");
        // Only when movesPlayer is 1 must the destination be a location number between TOWN and
        // LOCATION_COUNT; otherwise it is read as free text.
        if (moves == 1) {
            const std::optional<long long> destination = f.numberInText("destination", 16);
            if (destination && (*destination < TOWN || *destination > LOCATION_COUNT)) {
                f.fault("destination: location " + std::to_string(*destination) + " is outside 1..13");
            }
        } else {
            f.text("destination", 16);
        }
        f.noMoreValues("the destination");
    }

    void checkEnemyList(WholeFileCheck& referrer, const std::string& gameName, int line) {
        if (!files_.present(gameName)) {
            referrer.fault(line, "the enemy list " + gameName + " does not exist");
            return;
        }
        // Each enemy list is checked once, however many locations name it.
        if (!listsChecked_.insert(relativeName(gameName)).second) return;
        std::optional<WholeFileCheck> opened = open(gameName);
        if (!opened) return;
        WholeFileCheck& f = *opened;
        const std::optional<long long> count = f.number("the count of enemies");
        if (!count) return;
        const int countLine = f.line();
        if (*count < 1) f.fault(countLine, "the list names no enemy (its count is " + std::to_string(*count) + ")");
        for (long long i = 1; i <= *count; ++i) {
            if (f.atEnd()) {
                if (!f.ended()) entriesShort(f, countLine, *count, i - 1, "names");
                break;
            }
            const std::optional<std::string> name = f.text("enemy " + std::to_string(i), 0);
            // Names are looked up under foe\, with trailing blanks removed, and each fault points
            // at the line of that name.
            if (name) checkEnemy(f, "foe\\" + rightTrim(*name), f.line());
        }
        moreThanCounted(f, *count, "names");
    }

    void checkEnemy(WholeFileCheck& referrer, const std::string& gameName, int line) {
        if (!files_.present(gameName)) {
            referrer.fault(line, "the enemy file " + gameName + " does not exist");
            return;
        }
        const std::string name = relativeName(gameName);
        // Only the first reference to each enemy file is kept, and referenceOrder_ records the
        // order of first references so the unlisted faults come out in the order they were met.
        if (!enemyReferences_.count(name)) {
            enemyReferences_[name] = {gameName, referrer.file(), line};
            referenceOrder_.push_back(name);
        }
        // The reference is recorded before the duplicate check, and the character file itself is
        // checked only once.
        if (!enemiesChecked_.insert(name).second) return;
        checkCharacter(gameName, Role::Enemy);
    }

    // foe\elistALL.txt: every enemy file, named from the world folder, for the maintenance pass.
    void checkEnemyIndex() {
        std::optional<WholeFileCheck> opened = open("foe\\elistALL.txt");
        if (!opened) return;
        WholeFileCheck& f = *opened;
        const std::optional<long long> count = f.number("the count of enemy files");
        if (!count) return;
        const int countLine = f.line();
        std::set<std::string> listed;
        for (long long i = 1; i <= *count; ++i) {
            if (f.atEnd()) {
                if (!f.ended()) entriesShort(f, countLine, *count, i - 1, "names");
                break;
            }
            const std::optional<std::string> name = f.text("enemy file " + std::to_string(i), 0);
            if (!name) continue;
            // Names are compared by their relative form, so the same file written differently
            // still matches a reference.
            listed.insert(relativeName(*name));
            // Entries of the index go through checkEnemy too, so an enemy named only in the index
            // is checked and counts as listed.
            checkEnemy(f, *name, f.line());
        }
        moreThanCounted(f, *count, "names");
        // Each unlisted enemy is reported at the file and line that first named it, not in the
        // index.
        for (const std::string& name : referenceOrder_) {
            if (listed.count(name)) continue;
            const Reference& reference = enemyReferences_[name];
            report_({reference.file, reference.line,
                     "the enemy file " + reference.gameName + " is not listed in foe\\elistALL.txt"});
        }
    }

    // The board, read a piece at a time as the game reads it: its length costs time, not memory.
    void checkBoard() {
        // A missing board is reported as missing; a board that fails part-way is reported after
        // its entries.
        if (!files_.present(BOARD_FILE)) {
            reportUnread(BOARD_FILE);
            return;
        }
        // The board is read in pieces of options_.boardPiece, so its size does not decide the
        // memory used.
        FileCheck<BoardReader> f(report_, relativeName(BOARD_FILE),
                                 BoardReader(files_, BOARD_FILE, options_.boardPiece));
        checkBoardEntries(f);
        if (f.reader().readFailed()) f.fault("the file cannot be read: " + f.reader().readFailure());
    }

    static void checkBoardEntries(FileCheck<BoardReader>& f) {
        // An entry kind that is unreadable or unknown stops the check, since the values after it
        // cannot be told apart.
        while (!f.atEnd()) {
            const std::optional<long long> kind = f.number("the kind of an entry");
            if (!kind) return;
            if (*kind == BOARD_DAY_HEADING) {
                f.number("the day of a heading");
            } else if (*kind == BOARD_MESSAGE) {
                const std::optional<long long> colour = f.number("the colour of a message");
                if (colour && (*colour < 0 || *colour >= COLOUR_COUNT)) {
                    f.fault("the colour " + std::to_string(*colour) + " is outside 0..15");
                }
                f.text("a message", 0);
            } else if (*kind == BOARD_DEFEAT) {
                f.text("the loser of a defeat notice", 0);
                f.text("the victor of a defeat notice", 0);
            } else {
                f.fault("entry kind " + std::to_string(*kind) +
                        " does not exist (0 heading, 1 message, 2 defeat notice)");
                return;
            }
        }
    }

    // Where an enemy file was first named: its name as written, the file naming it and that line.
    struct Reference {
        std::string gameName;
        std::string file;
        int line = 0;
    };

    WorldCheckOptions options_;
    FaultSink report_;
    // Declared before files_ and game_, so it is built first and the references bound in the
    // constructor point into it.
    HeadlessGame headless_;
    WorldFiles& files_;
    Game& game_;
    std::optional<long long> primaryCount_;
    std::optional<long long> secondaryCount_;
    std::optional<long long> armourCount_;
    // Names relative to the world folder of files already checked, so each encounter, list and
    // enemy file is read only once.
    std::set<std::string> encountersChecked_;
    std::set<std::string> listsChecked_;
    std::set<std::string> enemiesChecked_;
    std::map<std::string, Reference> enemyReferences_;
    std::vector<std::string> referenceOrder_;
};

}  // namespace

std::vector<WorldFault> checkWorld(const std::filesystem::path& root, const WorldCheckOptions& options) {
    std::vector<WorldFault> faults;
    // Every fault is kept in memory and returned together.
    WorldChecker(root, options, [&](WorldFault fault) { faults.push_back(std::move(fault)); }).run();
    return faults;
}

int runWorldCheck(const std::filesystem::path& root, TextOutput& out) {
    std::error_code error;
    // A root that is missing or cannot be examined is reported as one fault line.
    if (!fs::is_directory(root, error)) {
        out << root.generic_string() << ": the world folder does not exist\n";
        return WORLD_CHECK_FAULTS;
    }
    // Each fault is said as it is found, so a world of any size is checked in the same memory.
    bool anyFault = false;
    try {
        // Each fault is printed at once with its path joined to the root, normalized and written
        // with forward slashes; root "w" and file "core/main.txt" give "w/core/main.txt:1: ...".
        WorldChecker(root, WorldCheckOptions{}, [&](const WorldFault& fault) {
            anyFault = true;
            out << (root / fault.file).lexically_normal().generic_string() << ":" << fault.line << ": " << fault.message
                << "\n";
        }).run();
    } catch (const std::exception& failure) {
        // Nothing of a world should get here; should anything (the system out of memory), the
        // check stops with one line rather than a crash.
        out << "wayfarers: the check of " << root.generic_string() << " stopped: " << failure.what() << "\n";
        return WORLD_CHECK_FAILED;
    }
    // 0 when no fault was found, WORLD_CHECK_FAULTS when any was.
    return anyFault ? WORLD_CHECK_FAULTS : 0;
}

}  // namespace wayfarers
