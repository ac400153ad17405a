// The balance simulator: a world author's tool that fights a standard character of several
// levels against every enemy of every location, many times over, with the game's own fight
// rules and no screen, and tells how often the character wins and what it earns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/HeadlessGame.h"
#include "platform/SystemDevices.h"
#include "platform/TextOutput.h"

namespace wayfarers {

// The record numbers of a simulated duel: the enemy sits where every enemy sits, the standard
// character in the only player slot, as the current player (so the clock it carries counts
// the turns).
constexpr int16_t SIMULATED_ENEMY = 0;
constexpr int16_t SIMULATED_CHARACTER = 1;

struct BalanceSettings {
    std::vector<int16_t> levels{0, 2, 5, 10, 15};
    int duels = 1000;                // per enemy and level
    uint64_t seed = 1;               // the same seed and world give the same table
    int turnLimit = 2000;            // a duel still going after this many turns is called off as a draw
    std::vector<int16_t> locations;  // the locations to fight at; empty for every one
};

// How a duel ended, seen from the standard character.
enum class DuelOutcome { Won, EnemyFled, Beaten, Fled, Drawn };

struct DuelResult {
    DuelOutcome outcome = DuelOutcome::Drawn;
    int turns = 0;       // turns of either side, as the fight's clock counts them
    int experience = 0;  // experience the character gained
    int gold = 0;        // gold the character took
};

struct DuelTally {
    int duels = 0;
    int won = 0;        // the enemy was beaten
    int enemyFled = 0;  // the enemy ran away (the character keeps the field and the experience)
    int beaten = 0;     // the character was beaten
    int fled = 0;       // the character ran away
    int drawn = 0;      // called off at the turn limit
    long long turns = 0;
    long long experience = 0;
    long long gold = 0;

    void add(const DuelResult& result);
    void add(const DuelTally& other);
    // Wins count the enemy's flight too: the character stands alone on the field.
    double winRate() const;
    double share(int count) const;
    double meanTurns() const;
    double meanExperience() const;
    double meanGold() const;
};

struct BalanceRow {
    std::string enemyFile;  // as the enemy list names it, in the foe folder
    std::string enemyName;
    int timesListed = 0;  // how many entries of the location's list name this enemy
    int16_t level = 0;
    DuelTally tally;
};

struct LocationBalance {
    int16_t location = 0;
    std::string name;
    std::string enemyList;
    int listLength = 0;
    std::vector<BalanceRow> rows;  // enemy by enemy in list order, each with every level
    // Every level's duels weighted as the enemies are met: by their entries in the list.
    std::vector<BalanceRow> asMet;
};

struct BalanceReport {
    std::vector<LocationBalance> locations;
    std::vector<std::string> characters;  // the standard character of each level, described
    std::vector<std::string> faults;      // enemy lists and enemy files that could not be used
    long long duels = 0;
    long long turns = 0;
    double seconds = 0;  // processor time of the duels
};

// A keyboard nobody sits at: every key wait is answered at once with Enter, and nothing is
// ever typed ahead.
class AlwaysKeyboard : public Keyboard {
public:
    std::optional<int> poll() override { return std::nullopt; }
    int wait() override { return KEY_CODE_ENTER; }
};

// Thrown by the duel clock when a duel reaches the turn limit.
struct DuelCalledOff {};

// A clock whose pauses pass at once, and which calls off a duel once the fight has begun as many
// turns as the limit allows: the fight reads the clock at every turn's pause.
class DuelClock : public ManualClock {
public:
    double seconds() override {
        if (watched_ != nullptr && *watched_ >= limit_) throw DuelCalledOff{};
        return ManualClock::seconds();
    }
    void watch(const int32_t* turns, int turnLimit);
    void restart() { static_cast<ManualClock&>(*this) = ManualClock(); }

private:
    const int32_t* watched_ = nullptr;
    int32_t limit_ = 0;
};

// A game with no screen to look at and nobody at the keyboard, reading the world in `root`: the
// headless game with a hidden screen, the keyboard nobody sits at, the duel clock and seeded draws.
struct BalanceWorld {
    explicit BalanceWorld(const std::filesystem::path& root);

    // Reads the catalogues, the locations and the skill table and makes the two records of a
    // duel. False, with the reason, when the world cannot be fought in.
    bool load(std::string& fault);

    AlwaysKeyboard keyboard;
    DuelClock clock;
    SeededRandom random{1};
    HeadlessGame headless;
    Game& game;
};

// Turns `record` into the standard character of `level`: a new character grown by `level`
// level rises the way a fighter would grow it, equipped with the best the shops of its level
// list for the gold such a character has earned. Needs the catalogues loaded.
void makeStandardCharacter(Game& game, int16_t record, int16_t level);

// The gold the standard character has spent on its equipment by a level.
int32_t equipmentBudget(int16_t level);

// Fights the standard character (record 1, the current player) against the enemy in record 0,
// both sides chosen by the computer, from a fresh fight and a clock at 0:00. The records are
// changed as the fight changes them.
DuelResult fightDuel(BalanceWorld& world, int turnLimit);

// Loads the world in `root` and fights every enemy of every location's list.
BalanceReport simulateBalance(const std::filesystem::path& root, const BalanceSettings& settings);

// A table per location: enemy, level, win rate, how the other duels ended, mean turns,
// experience and gold; then the faults and the speed of the run.
void printBalanceReport(const BalanceReport& report, const BalanceSettings& settings, TextOutput& out);

// `wayfarers --balance [DIR]`: exit status 0, or 1 when the world cannot be simulated.
int runBalance(const std::filesystem::path& root, const BalanceSettings& settings, TextOutput& out);

}  // namespace wayfarers
