/*
 * Fights a standard character, built for each requested level, against every enemy named by the
 * enemy list of each fightable wilderness location. It uses the game's own fight rules on a
 * headless game with a hidden screen, a keyboard that answers Enter, seeded draws and a clock that
 * calls off long duels. BalanceWorld::load must succeed before makeStandardCharacter, because
 * equipping needs the loaded catalogues. simulateBalance loads each enemy file once and fights
 * each pair of enemy file and level once through fightMany. fightMany restores both records before
 * every fightDuel. Tallies are cached by file and level, so an enemy on several lists reuses one
 * tally. printBalanceReport formats the report, and runBalance turns it into an exit status.
 */
#include "authoring/BalanceSimulator.h"

#include <ctime>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "game/RunEnd.h"
#include "game/Totals.h"
#include "combat/Fight.h"
#include "game/SkillTable.h"
#include "base/Values.h"
#include "players/Creation.h"
#include "players/LevelUp.h"
#include "players/PlayerFiles.h"
#include "town/ItemCatalogue.h"
#include "town/ShopPrices.h"
#include "wilderness/LocationFiles.h"

namespace wayfarers {

// ---------------------------------------------------------------------------------------------
// The platform of a game nobody watches.

void DuelClock::watch(const int32_t* turns, int turnLimit) {
    // A null pointer stops the watching, so clock reads after a duel no longer throw.
    watched_ = turns;
    // The clock throws once the turn count reaches the limit, so a limit of 0 would call a duel
    // off before its first turn; clamping to 1 lets every duel start.
    limit_ = turnLimit < 1 ? 1 : turnLimit;
}

// keyboard, clock and random are declared before headless, so they already exist when their
// addresses are handed to it; game then binds to the headless game's own Game.
BalanceWorld::BalanceWorld(const std::filesystem::path& root)
    : headless(root, 0, HeadlessWindow::WholeScreen, HeadlessDevices{&keyboard, &clock, &random}),
      game(headless.game) {}

bool BalanceWorld::load(std::string& fault) {
    // Nobody reads the screen, so the fights print nothing.
    headless.screen.setHidden(true);
    // A fresh world state on day one, with the character as current player, so every simulation
    // starts from the same calendar.
    game.world = WorldState{};
    game.world.currentDay = 1;
    game.createTables(1);
    game.world.currentPlayer = SIMULATED_CHARACTER;
    try {
        // The catalogue loaders report an unusable world by throwing WorldUnplayable, whose
        // message becomes the fault.
        sizeItemTables(game);
        loadArmourCatalogue(game);
        loadWeaponCatalogue(game, PRIMARY_WEAPON);
        loadWeaponCatalogue(game, SECONDARY_WEAPON);
    } catch (const WorldUnplayable& unplayable) {
        fault = unplayable.message;
        return false;
    }
    // equip and describeCharacter look up weapons and armour, so at least one armour and two
    // weapon entries are required.
    if (game.items.armourCount() < 1 || game.items.weaponCount() < 2) {
        fault = "the item catalogue has no weapons or no armour to fight with";
        return false;
    }
    // Locations and the skill table are read only after the catalogues are known to be usable.
    loadLocations(game);
    initSkillTable(game);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The standard character.

namespace {

// A fighter: strength first (it feeds both the weapon total and toughness), endurance second;
// combat skill first, toughness second. The ten points of a rise follow the same plan, with a
// point each for agility and dodging so that the character is not easy to hit.
constexpr int16_t STANDARD_STAT_POINTS[POINTS_TO_PLACE] = {STAT_STRENGTH, STAT_STRENGTH, STAT_ENDURANCE, STAT_ENDURANCE,
                                                           STAT_AGILITY};
constexpr int16_t STANDARD_SKILL_POINTS[POINTS_TO_PLACE] = {SKILL_COMBAT, SKILL_COMBAT, SKILL_TOUGHNESS,
                                                            SKILL_TOUGHNESS, SKILL_DODGE};

constexpr int16_t STANDARD_START_VALUE = 100;  // every stat and skill of a new character
constexpr int32_t STANDARD_START_GOLD = 1000;

// The slot improvement of a rise: Evade into slot 2 at the first rise, then Run and Evade
// raised in turn up to their highest level; after that a new (blank) skill in the next slot.
void improveSlot(Game& game, int16_t record, int16_t rise) {
    // Slot 1 holds Run, put there by makeStandardCharacter; slot 2 is empty until the first rise.
    SkillSlotRow& slots = game.slots(record);
    SkillSlot& run = slots[1];
    SkillSlot& evade = slots[2];
    // An empty slot 2 means this is the first rise: Evade enters at level 1 and nothing else
    // changes this rise.
    if (evade.skillNumber == 0) {
        evade = SkillSlot{1, SKILL_EVADE};
        return;
    }
    const int16_t runMax = skillEntry(game, run.skillNumber).maxSkillLevel;
    const int16_t evadeMax = skillEntry(game, evade.skillNumber).maxSkillLevel;
    // Even rises try Run first, odd rises try Evade first; e.g. rise 2 lifts Run from 1 to 2, rise
    // 3 lifts Evade from 1 to 2, and the other skill is raised only when the first is at its
    // maximum.
    SkillSlot& first = (rise % 2 == 0) ? run : evade;
    SkillSlot& second = (rise % 2 == 0) ? evade : run;
    const int16_t firstMax = (rise % 2 == 0) ? runMax : evadeMax;
    const int16_t secondMax = (rise % 2 == 0) ? evadeMax : runMax;
    if (first.skillLevel < firstMax) {
        ++first.skillLevel;
    } else if (second.skillLevel < secondMax) {
        ++second.skillLevel;
    } else {
        // Both skills at their maximum: the first empty slot from 3 up gets the skill whose number
        // is its slot index, at level 1; once every slot is filled, a rise adds no skill.
        for (std::size_t i = 3; i <= static_cast<std::size_t>(SKILL_SLOT_COUNT); ++i) {
            if (slots[i].skillNumber == 0) {
                slots[i] = SkillSlot{1, static_cast<int16_t>(i)};
                return;
            }
        }
    }
}

// One level rise as the level screen gives it: the automatic growth, the ten points, a slot.
void riseOneLevel(Game& game, int16_t record, int16_t rise) {
    PlayerRecord& p = game.player(record);
    // Experience is cleared and the level raised before the growth, as each rise starts a new
    // level from nothing.
    p.experience = 0;
    p.level = wrap16(p.level + 1);
    // The automatic growth raises the primary and secondary stat and skill; the fixed point plan
    // is then applied entry by entry with POINT_WORTH each.
    raiseStat(game, record, PRIMARY_GROWTH, p.primaryStat);
    raiseStat(game, record, SECONDARY_GROWTH, p.secondaryStat);
    raiseSkill(game, record, PRIMARY_GROWTH, p.primarySkill);
    raiseSkill(game, record, SECONDARY_GROWTH, p.secondarySkill);
    for (int16_t stat : STANDARD_STAT_POINTS) raiseStat(game, record, POINT_WORTH, stat);
    for (int16_t skill : STANDARD_SKILL_POINTS) raiseSkill(game, record, POINT_WORTH, skill);
    improveSlot(game, record, rise);
}

// The highest entry of a shop list that the money buys (a shop sells only to a character
// with more gold than the price), or 0 when none does.
template <typename PriceOf>
int16_t bestAffordable(int listed, int32_t money, PriceOf priceOf) {
    // Scans from the last listed entry down, so the first hit is the highest affordable index.
    // With money 500 and prices 600, 500 and 200 for entries 3, 2 and 1, it returns 1: 500 is not
    // more than 500.
    for (int i = listed; i >= 1; --i) {
        if (money > priceOf(i)) return static_cast<int16_t>(i);
    }
    return 0;
}

// Armour gets half of the money, as the beginner's guide puts armour first; the primary weapon
// three tenths; the secondary weapon the rest. Each buys the best its share reaches, so a
// character of a higher level never carries worse; an item its share does not reach stays what
// the character started with.
void equip(Game& game, int16_t record) {
    PlayerRecord& p = game.player(record);
    // Totals are computed first because buying prices depend on the current total personality.
    computeTotals(p);
    const int16_t personality = p.totalPersonality;
    const ItemCatalogue& items = game.items;
    const int32_t budget = equipmentBudget(p.level);

    // Only the first listLength entries count as on sale at this level, capped by the catalogue
    // size.
    const int armours = listLength(p.level, ARMOUR_LIST_SHORTEST, ARMOUR_LIST_LONGEST, items.armourCount());
    const int16_t armour =
        bestAffordable(armours, budget / 2, [&](int i) { return buyingPrice(items.armour(i).value, personality); });
    // A 0 from bestAffordable leaves the armour as it was.
    if (armour != 0) p.armour = armour;

    const int weapons = listLength(p.level, WEAPON_LIST_SHORTEST, WEAPON_LIST_LONGEST, items.weaponCount());
    for (int weaponClass = PRIMARY_WEAPON; weaponClass <= SECONDARY_WEAPON; ++weaponClass) {
        // Budget 1000 gives armour 500, primary 300, secondary 1000-500-300 = 200; with integer
        // division any remainder goes to the secondary, e.g. 1005 gives 502, 301 and 202.
        const int32_t share = weaponClass == PRIMARY_WEAPON ? budget * 3 / 10 : budget - budget / 2 - budget * 3 / 10;
        const int16_t chosen = bestAffordable(
            weapons, share, [&](int i) { return buyingPrice(items.weapon(weaponClass, i).value, personality); });
        int16_t& carried = weaponClass == PRIMARY_WEAPON ? p.weapon : p.secondaryWeapon;
        // A weapon is replaced only by a higher entry; a 0 or a lower choice keeps the starting
        // weapon 1.
        if (chosen > carried) carried = chosen;
    }
}

}  // namespace

int32_t equipmentBudget(int16_t level) {
    // The starting gold, and half as much gold as the experience the rises took: the gold a
    // fighter takes from its enemies, less what the temple and the rest cost.
    int64_t experience = 0;
    // Sums l*l*100 for every level below the given one: level 5 gives 100+400+900+1600 = 3000, so
    // the budget is 1000+1500 = 2500. Levels 0 and 1 add nothing and give 1000.
    for (int32_t l = 1; l < level; ++l) experience += static_cast<int64_t>(l) * l * 100;
    const int64_t budget = STANDARD_START_GOLD + experience / 2;
    // The 64-bit sum is capped at four times INT16_MAX (131068) before narrowing to 32 bits.
    return static_cast<int32_t>(budget > INT16_MAX * 4 ? INT16_MAX * 4 : budget);
}

void makeStandardCharacter(Game& game, int16_t record, int16_t level) {
    PlayerRecord& p = game.player(record);
    // Record and slots are cleared first, so nothing from the previous level's character carries
    // over.
    p = PlayerRecord{};
    game.slots(record) = SkillSlotRow{};
    p.real = NEW_CHARACTER_REAL;
    p.name = "Wayfarer";
    p.winMessage = "Wayfarer has defeated you!";
    p.deathMessage = "Wayfarer has been defeated!";
    p.className = "Wayfarer";
    p.clan = CLAN_STROGRIM;
    p.primaryStat = STAT_STRENGTH;
    p.secondaryStat = STAT_ENDURANCE;
    p.primarySkill = SKILL_COMBAT;
    p.secondarySkill = SKILL_TOUGHNESS;
    // Every stat and skill starts at the same value before the rises shape the character.
    p.strength = p.intelligence = p.agility = p.endurance = p.magic = STANDARD_START_VALUE;
    p.dodgeSkill = p.combatSkill = p.runningSkill = p.toughnessSkill = STANDARD_START_VALUE;
    p.trickerySkill = p.personalitySkill = p.magicSkill = STANDARD_START_VALUE;
    p.location = TOWN;
    p.playerDay = game.world.currentDay;
    p.weapon = 1;
    p.secondaryWeapon = 1;
    p.armour = 0;
    // Run in slot 1 at level 1 is the base that improveSlot builds on; level 0 gets no rises and
    // keeps only this.
    game.slots(record)[1] = SkillSlot{1, SKILL_RUN};
    for (int16_t rise = 1; rise <= level; ++rise) riseOneLevel(game, record, rise);
    equip(game, record);
    // Health and mana are filled after the rises and equipping, so they match the grown endurance
    // and magic.
    p.health = p.endurance;
    p.mana = p.magic;
    p.experience = 0;
    p.gold = 0;  // what it owns is on its back; the duels count what it takes
    // Totals are computed last so the duel sees the finished equipment and stats.
    computeTotals(p);
}

// ---------------------------------------------------------------------------------------------
// One duel.

DuelResult fightDuel(BalanceWorld& world, int turnLimit) {
    Game& game = world.game;
    PlayerRecord& character = game.player(SIMULATED_CHARACTER);
    // The values before the fight are kept so that the result reports only what this duel added.
    const int16_t experienceBefore = character.experience;
    const int16_t goldBefore = character.gold;
    character.timeOfDay = 0;
    // A restarted clock starts the duel at 0:00 and watches this fight's own turn counter.
    world.clock.restart();
    world.clock.watch(&game.fight.turns, turnLimit);

    // As a hunt starts a fight, but with nobody at the keyboard on either side.
    resetFight(game);
    FightState& f = game.fight;
    f.actor = SIMULATED_CHARACTER;
    f.opponent = SIMULATED_ENEMY;
    settleCharacter(game, SIMULATED_CHARACTER);
    computeTotals(game.player(SIMULATED_ENEMY));

    DuelResult result;
    try {
        const FightOutcome outcome = runFight(game);
        // Loser and flight together pick the outcome: a character who loses by fleeing is Fled, an
        // enemy who flees gives EnemyFled.
        const bool characterLost = outcome.loser == SIMULATED_CHARACTER;
        if (outcome.fled) {
            result.outcome = characterLost ? DuelOutcome::Fled : DuelOutcome::EnemyFled;
        } else {
            result.outcome = characterLost ? DuelOutcome::Beaten : DuelOutcome::Won;
        }
    } catch (const DuelCalledOff&) {
        result.outcome = DuelOutcome::Drawn;
    }
    // Watching stops before any later clock read can throw outside the duel.
    world.clock.watch(nullptr, turnLimit);
    result.turns = f.turns;
    // Differences of the character's experience and gold, which may be negative if the fight takes
    // some away.
    result.experience = character.experience - experienceBefore;
    result.gold = character.gold - goldBefore;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Tallies.

void DuelTally::add(const DuelResult& result) {
    // Every result counts as a duel and lands in exactly one outcome counter, so the five counters
    // sum to duels.
    ++duels;
    switch (result.outcome) {
        case DuelOutcome::Won:
            ++won;
            break;
        case DuelOutcome::EnemyFled:
            ++enemyFled;
            break;
        case DuelOutcome::Beaten:
            ++beaten;
            break;
        case DuelOutcome::Fled:
            ++fled;
            break;
        case DuelOutcome::Drawn:
            ++drawn;
            break;
    }
    turns += result.turns;
    experience += result.experience;
    gold += result.gold;
}

// Merges all counters and sums, as the as-met rows do when adding an enemy's tally once per list
// entry.
void DuelTally::add(const DuelTally& other) {
    duels += other.duels;
    won += other.won;
    enemyFled += other.enemyFled;
    beaten += other.beaten;
    fled += other.fled;
    drawn += other.drawn;
    turns += other.turns;
    experience += other.experience;
    gold += other.gold;
}

// With no duels every share and mean is 0 instead of a division by zero.
double DuelTally::share(int count) const { return duels == 0 ? 0.0 : static_cast<double>(count) / duels; }
// The enemy's flight counts as a win.
double DuelTally::winRate() const { return share(won + enemyFled); }
double DuelTally::meanTurns() const { return duels == 0 ? 0.0 : static_cast<double>(turns) / duels; }
double DuelTally::meanExperience() const { return duels == 0 ? 0.0 : static_cast<double>(experience) / duels; }
double DuelTally::meanGold() const { return duels == 0 ? 0.0 : static_cast<double>(gold) / duels; }

// ---------------------------------------------------------------------------------------------
// The whole world.

namespace {

// A snapshot of a record and its slots, copied back before each duel so every duel starts from the
// same state.
struct Combatant {
    PlayerRecord record;
    SkillSlotRow slots{};
};

struct ListedEnemy {
    std::string file;
    // How many list entries name this file.
    int times = 0;
};

// The enemy list as the hunt reads it: a count, then that many file names in the foe folder.
std::optional<std::vector<ListedEnemy>> readEnemyList(Game& game, const std::string& listName, int& length,
                                                      std::vector<std::string>& faults) {
    const auto contents = game.io.files.read(listName);
    if (!contents) {
        faults.push_back("the enemy list " + listName + " cannot be read");
        return std::nullopt;
    }
    ValueReader in(*contents);
    int16_t count = 0;
    // A missing, unreadable or non-positive count rejects the whole list.
    if (!in.read(count) || count <= 0) {
        faults.push_back("the enemy list " + listName + " names no enemies");
        return std::nullopt;
    }
    std::vector<ListedEnemy> enemies;
    // length counts the names actually read, so a short list reports its real length.
    length = 0;
    for (int k = 1; k <= count; ++k) {
        std::string name;
        if (!in.readText(name)) {
            faults.push_back("the enemy list " + listName + " names fewer enemies than it counts");
            // A short list keeps the enemies read so far; the fault is recorded but the location
            // is still fought.
            break;
        }
        // Names are right-trimmed before comparing, so padded duplicates merge; the list keeps
        // first-appearance order and counts repeats in times.
        name = rightTrim(name);
        ++length;
        bool seen = false;
        for (ListedEnemy& e : enemies) {
            if (e.file == name) {
                ++e.times;
                seen = true;
            }
        }
        if (!seen) enemies.push_back(ListedEnemy{name, 1});
    }
    return enemies;
}

std::optional<Combatant> loadEnemy(Game& game, const std::string& name, std::vector<std::string>& faults) {
    const std::string fileName = "foe\\" + name;
    // An empty name or a missing file is a fault and yields no enemy.
    if (name.empty() || !game.io.files.exists(fileName)) {
        faults.push_back("the enemy file " + fileName + " cannot be read");
        return std::nullopt;
    }
    // The enemy record is cleared before loading so that fields the file lacks do not keep an
    // earlier enemy's values.
    game.player(SIMULATED_ENEMY) = PlayerRecord{};
    game.slots(SIMULATED_ENEMY) = SkillSlotRow{};
    try {
        loadPlayer(game, SIMULATED_ENEMY, fileName);
    } catch (const RunEnded&) {
        faults.push_back("the enemy file " + fileName + " counts as a real character and its checksum does not match");
        return std::nullopt;
    }
    // Copies the loaded enemy out, since record 0 is overwritten by the next load and by every
    // duel.
    return Combatant{game.player(SIMULATED_ENEMY), game.slots(SIMULATED_ENEMY)};
}

// "Level 5: health 190, weapon 330, dodging 145, ..., Short sword, Oak shield, Scale mail, Run 3, Evade 3".
std::string describeCharacter(const Game& game, const PlayerRecord& p, const SkillSlotRow& slots) {
    // Health is shown as endurance, which is the value makeStandardCharacter gives to health.
    std::string text = "Level " + plainNumber(p.level) + ": health " + plainNumber(p.endurance) + ", weapon " +
                       plainNumber(p.totalWeapon) + ", dodging " + plainNumber(p.totalDodging) + ", toughness " +
                       plainNumber(p.totalToughness) + ", running " + plainNumber(p.totalRunning) + "; " +
                       game.items.weapon(PRIMARY_WEAPON, p.weapon).name.trimmed() + ", " +
                       game.items.weapon(SECONDARY_WEAPON, p.secondaryWeapon).name.trimmed() + ", " +
                       game.items.armour(p.armour).name.trimmed();
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        const SkillSlot& slot = slots[static_cast<std::size_t>(i)];
        const std::string name = skillEntry(game, slot.skillNumber).name.trimmed();
        // Empty slots and skills with a blank name are left out.
        if (slot.skillNumber != 0 && !name.empty()) text += ", " + name + " " + plainNumber(slot.skillLevel);
    }
    return text;
}

// Every enemy and level gets its own stream of draws, so a row does not change when other
// enemies are added or tuned.
uint64_t duelSeed(uint64_t seed, const std::string& enemy, int16_t level) {
    // FNV-1a over the file name; the level goes into the top 16 bits, and the splitmix64 finaliser
    // spreads the mix over all 64 bits.
    uint64_t h = 1469598103934665603ULL;  // FNV-1a over the file name
    for (unsigned char c : enemy) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    uint64_t x = seed ^ h ^ (static_cast<uint64_t>(static_cast<uint16_t>(level)) << 48);
    // splitmix64
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

DuelTally fightMany(BalanceWorld& world, const Combatant& character, const Combatant& enemy,
                    const BalanceSettings& settings, uint64_t seed) {
    Game& game = world.game;
    // Reseeding per pair makes a pair's results depend only on the seed, the enemy file and the
    // level, not on the order of fights.
    world.random = SeededRandom(seed);
    DuelTally tally;
    for (int duel = 0; duel < settings.duels; ++duel) {
        // Both records are restored each time because fightDuel leaves them as the fight changed
        // them.
        game.player(SIMULATED_CHARACTER) = character.record;
        game.slots(SIMULATED_CHARACTER) = character.slots;
        game.player(SIMULATED_ENEMY) = enemy.record;
        game.slots(SIMULATED_ENEMY) = enemy.slots;
        tally.add(fightDuel(world, settings.turnLimit));
    }
    return tally;
}

}  // namespace

BalanceReport simulateBalance(const std::filesystem::path& root, const BalanceSettings& settings) {
    BalanceReport report;
    BalanceWorld world(root);
    std::string fault;
    // A world that cannot load yields a report holding only that fault.
    if (!world.load(fault)) {
        report.faults.push_back(fault);
        return report;
    }
    Game& game = world.game;

    std::vector<Combatant> characters;
    // characters[i] belongs to settings.levels[i]; the rows below rely on this index match.
    for (int16_t level : settings.levels) {
        makeStandardCharacter(game, SIMULATED_CHARACTER, level);
        characters.push_back(Combatant{game.player(SIMULATED_CHARACTER), game.slots(SIMULATED_CHARACTER)});
        report.characters.push_back(describeCharacter(game, characters.back().record, characters.back().slots));
    }

    // Failed loads are cached as empty too, so a bad file is tried and reported only once.
    std::map<std::string, std::optional<Combatant>> enemies;
    // Results per enemy file and level, reused when the same enemy appears at another location.
    std::map<std::pair<std::string, int16_t>, DuelTally> fought;
    // The speed is measured in processor time, so that other programs on the machine do not count.
    const std::clock_t started = std::clock();

    // Only wilderness locations that allow fights and name an enemy list are considered, and only
    // the chosen ones when settings.locations is not empty.
    for (int16_t number = FIRST_WILDERNESS_LOCATION; number <= LOCATION_COUNT; ++number) {
        const LocationRecord& location = game.locations[static_cast<std::size_t>(number)];
        const std::string listName = location.enemyListFile.trimmed();
        if (location.canFight != 1 || listName.empty()) continue;
        if (!settings.locations.empty() &&
            std::find(settings.locations.begin(), settings.locations.end(), number) == settings.locations.end()) {
            continue;
        }
        LocationBalance balance;
        balance.location = number;
        balance.name = location.spareText.trimmed();
        balance.enemyList = listName;
        const auto listed = readEnemyList(game, listName, balance.listLength, report.faults);
        // An unusable list adds no table for this location, only its fault.
        if (!listed) continue;

        // One as-met row per level, filled below from every enemy's tally.
        for (std::size_t i = 0; i < settings.levels.size(); ++i) {
            BalanceRow all;
            all.enemyName = "All, as met";
            all.timesListed = 0;
            all.level = settings.levels[i];
            balance.asMet.push_back(all);
        }
        for (const ListedEnemy& entry : *listed) {
            auto known = enemies.find(entry.file);
            if (known == enemies.end())
                known = enemies.emplace(entry.file, loadEnemy(game, entry.file, report.faults)).first;
            if (!known->second) continue;
            const Combatant& enemy = *known->second;
            for (std::size_t i = 0; i < settings.levels.size(); ++i) {
                const int16_t level = settings.levels[i];
                const auto key = std::make_pair(entry.file, level);
                auto tally = fought.find(key);
                if (tally == fought.end()) {
                    const DuelTally fresh =
                        fightMany(world, characters[i], enemy, settings, duelSeed(settings.seed, entry.file, level));
                    // The report totals count only fresh fights, so reused tallies do not inflate
                    // the speed figure.
                    report.duels += fresh.duels;
                    report.turns += fresh.turns;
                    tally = fought.emplace(key, fresh).first;
                }
                balance.rows.push_back(
                    BalanceRow{entry.file, enemy.record.name.trimmed(), entry.times, level, tally->second});
                BalanceRow& all = balance.asMet[i];
                all.timesListed += entry.times;
                // The tally is added once per list entry: an enemy named in 3 of 5 entries weighs
                // three times as much as one named once.
                for (int k = 0; k < entry.times; ++k) all.tally.add(tally->second);
            }
        }
        report.locations.push_back(std::move(balance));
    }
    // The time covers everything since the clock was read, including list reading and enemy
    // loading, not only the duels.
    report.seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    return report;
}

// ---------------------------------------------------------------------------------------------
// The tables.

namespace {

std::string formatRow(const std::string& enemy, const std::string& met, const BalanceRow& row) {
    const DuelTally& t = row.tally;
    char buffer[160];
    // The enemy name is cut to 22 characters so the columns line up; rates are percentages of all
    // duels.
    std::snprintf(buffer, sizeof buffer, "%-22.22s %5s %4d %6.1f %7.1f %6.1f %7.1f %8.1f %8.1f", enemy.c_str(),
                  met.c_str(), row.level, 100.0 * t.winRate(), 100.0 * t.share(t.beaten), 100.0 * t.share(t.fled),
                  t.meanTurns(), t.meanExperience(), t.meanGold());
    std::string line = buffer;
    // Draws have no column of their own and are appended only when there are any.
    if (t.drawn > 0) line += "  (" + std::to_string(t.drawn) + " called off)";
    return line;
}

}  // namespace

void printBalanceReport(const BalanceReport& report, const BalanceSettings& settings, TextOutput& out) {
    out << "Balance: the standard character against every enemy, " << settings.duels
        << " duels per enemy and level, seed " << settings.seed << ".\n";
    out << "Won: the enemy was beaten or ran away. Beaten, Ran: the character was beaten or ran away.\n";
    out << "Turns count both sides; Exp and Gold are what the character took, on average per duel.\n";
    if (!report.characters.empty()) out << "\nThe standard character:\n";
    for (const std::string& character : report.characters) out << "  " << character << "\n";
    for (const LocationBalance& location : report.locations) {
        out << "\nLocation " << location.location;
        if (!location.name.empty()) out << ": " << location.name;
        out << " (" << location.enemyList << ", " << location.listLength << " entries)\n";
        out << "Enemy                    Met  Lvl   Won% Beaten%  Ran%   Turns      Exp     Gold\n";
        std::string previous;
        for (const BalanceRow& row : location.rows) {
            // Rows of one enemy are adjacent, so name and list share are printed only on the first
            // row of each file.
            const bool first = row.enemyFile != previous;
            previous = row.enemyFile;
            const std::string met = std::to_string(row.timesListed) + "/" + std::to_string(location.listLength);
            out << formatRow(first ? row.enemyName : "", first ? met : "", row) << "\n";
        }
        bool first = true;
        for (const BalanceRow& row : location.asMet) {
            // As-met rows with no duels are skipped; they occur when no enemy of the list could be
            // loaded.
            if (row.tally.duels == 0) continue;
            out << formatRow(first ? row.enemyName : "", "", row) << "\n";
            first = false;
        }
    }
    if (!report.faults.empty()) {
        out << "\nNot simulated:\n";
        for (const std::string& fault : report.faults) out << "  " << fault << "\n";
    }
    // A zero time gives a speed of 0 rather than a division by zero.
    const double perSecond = report.seconds > 0 ? static_cast<double>(report.turns) / report.seconds : 0.0;
    char speed[200];
    std::snprintf(speed, sizeof speed,
                  "\n%lld duels, %lld turns in %.2f seconds of processor time: %.0f turns per second.\n", report.duels,
                  report.turns, report.seconds, perSecond);
    out << speed;
}

int runBalance(const std::filesystem::path& root, const BalanceSettings& settings, TextOutput& out) {
    std::error_code error;
    // The error_code overload reports a missing or unreadable folder as false instead of throwing.
    if (!std::filesystem::is_directory(root, error)) {
        out << "wayfarers: the world folder " << root << " does not exist\n";
        return 1;
    }
    const BalanceReport report = simulateBalance(root, settings);
    printBalanceReport(report, settings, out);
    // The report is printed either way; the status is 1 when no location could be simulated.
    return report.locations.empty() ? 1 : 0;
}

}  // namespace wayfarers
