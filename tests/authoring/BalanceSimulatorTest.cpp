/*
 * Tests for the balance simulator, which builds a standard character for a given level, fights it
 * in duels against enemies of a world and tallies the outcomes into tables per fighting location.
 * SampleDuels loads the sample world and restores both duelling records before every duel, so all
 * duels of one tally start from the same records and a reseeded random. The tests check the
 * standard character against the real level screen answered key by key, its shopping budget,
 * single duels of known outcome, the shape and reproducibility of the tables, the faults named for
 * a broken world, the sample world's intended balance and the exit statuses of the --balance
 * command line.
 */
#include "authoring/BalanceSimulator.h"

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "game/Totals.h"
#include "game/SkillTable.h"
#include "players/LevelUp.h"
#include "support/TestGame.h"
#include "town/ShopPrices.h"

namespace {

namespace fs = std::filesystem;
using namespace wayfarers;
using wayfarers::testing::TemporaryFolder;
using wayfarers::testing::TestGame;

// The sample world in the source tree: loaded by SampleDuels, simulated directly, and copied by
// BrokenWorld before being broken.
const fs::path SAMPLE_WORLD = fs::path(WAYFARERS_SOURCE_DIR) / "data";

// The sample world loaded for duels.
struct SampleDuels {
    // A load failure shows up as a failed expectation carrying the loader's fault text, and leaves
    // loaded false.
    SampleDuels() : world(SAMPLE_WORLD) {
        std::string fault;
        loaded = world.load(fault);
        EXPECT_TRUE(loaded) << fault;
    }

    // Both accessors return references into the loaded game, so whatever a test sets through them
    // is what fightDuel fights with.
    PlayerRecord& enemy() { return world.game.player(SIMULATED_ENEMY); }
    PlayerRecord& character() { return world.game.player(SIMULATED_CHARACTER); }

    // An enemy made by hand: every stat and skill `base`, no weapon, no armour, no moves.
    PlayerRecord& makeEnemy(int16_t base, int16_t level) {
        // The record and its slot row are reset to their defaults first, so nothing from the
        // sample world's enemy or an earlier makeEnemy carries over.
        PlayerRecord& e = enemy();
        e = PlayerRecord{};
        world.game.slots(SIMULATED_ENEMY) = SkillSlotRow{};
        e.name = "Test enemy";
        e.level = level;
        e.strength = e.intelligence = e.agility = e.endurance = e.magic = base;
        e.dodgeSkill = e.combatSkill = e.runningSkill = e.toughnessSkill = base;
        e.trickerySkill = e.personalitySkill = e.magicSkill = base;
        // The enemy starts at full health, which is its endurance.
        e.health = e.endurance;
        return e;
    }

    // Many duels between the records as they are set now, each from the same starting records.
    DuelTally fight(int duels, int turnLimit = 2000, uint64_t seed = 7) {
        // Copies of both records and both slot rows are taken once; each duel then starts from
        // them again, because a duel changes its fighters, such as their health, experience and
        // time of day.
        const PlayerRecord me = character();
        const SkillSlotRow mySlots = world.game.slots(SIMULATED_CHARACTER);
        const PlayerRecord them = enemy();
        const SkillSlotRow theirSlots = world.game.slots(SIMULATED_ENEMY);
        // Reseeding makes a tally depend only on the seed and the records; the random stream still
        // runs on from duel to duel, so the duels differ from each other.
        world.random = SeededRandom(seed);
        DuelTally tally;
        for (int i = 0; i < duels; ++i) {
            character() = me;
            world.game.slots(SIMULATED_CHARACTER) = mySlots;
            enemy() = them;
            world.game.slots(SIMULATED_ENEMY) = theirSlots;
            tally.add(fightDuel(world, turnLimit));
        }
        return tally;
    }

    BalanceWorld world;
    bool loaded = false;
};

// ---------------------------------------------------------------------------------------------
// The standard character.

// The answers a player gives the level screen to grow the standard character by one rise.
void answerLevelScreen(TestGame& t, int16_t rise) {
    // A key dismisses the notice before the questions start.
    t.keys.press(' ');  // "Your level has risen!"
    // The same five stat answers and five skill answers at every rise, so the growth is fixed and
    // the simulator can repeat it.
    for (const char* stat : {"1", "1", "4", "4", "3"}) t.keys.typeLine(stat);
    for (const char* skill : {"2", "2", "4", "4", "1"}) t.keys.typeLine(skill);
    const SkillSlotRow& slots = t.game.slots(1);
    // A new skill in an empty slot; the simulator puts skill n into slot n.
    const auto newSkillInSlot = [&](int slot) {
        t.keys.typeLine(std::to_string(slot));
        t.keys.typeLine("yes");
        bool fiveOffered = true;  // the list waits for a key after offering skill 5
        for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
            if (slots[static_cast<std::size_t>(i)].skillNumber == 5) fiveOffered = false;
        }
        if (fiveOffered) t.keys.press(' ');
        t.keys.typeLine(std::to_string(slot));
    };
    // Rise 1 learns Evade. Then slots 1 and 2 are raised until both reach level 5: an even rise
    // raises slot 1 while it is below 5, else slot 2; an odd rise raises slot 2 until it reaches
    // 5, then slot 1. After that each rise learns a new skill in the first empty slot from 3 on.
    if (rise == 1) {
        newSkillInSlot(2);  // Evade is skill 2
    } else if (slots[1].skillLevel < 5 || slots[2].skillLevel < 5) {
        const bool runFirst = rise % 2 == 0;
        const int slot = (runFirst ? slots[1].skillLevel < 5 : slots[2].skillLevel >= 5) ? 1 : 2;
        t.keys.typeLine(std::to_string(slot));
        t.keys.typeLine("yes");
    } else {
        int slot = 3;
        while (slots[static_cast<std::size_t>(slot)].skillNumber != 0) ++slot;
        newSkillInSlot(slot);
    }
    // Three keys page through the stats sheet.
    for (int i = 0; i < 3; ++i) t.keys.press(' ');  // the stats sheet
}

TEST(StandardCharacter, GrowsExactlyAsTheLevelScreenGrowsItWithTheSameAnswers) {
    // The real level screen, answered key by key, against the simulator's own growth.
    TestGame t(1);
    initSkillTable(*t);
    // The level screen works on the current player, which must be the character under test.
    t.game.world.currentPlayer = 1;
    // t is grown one rise at a time from level 0, while expected is made afresh at each level, so
    // any step where the two ways part is caught at that level.
    makeStandardCharacter(*t, 1, 0);
    TestGame expected(1);
    initSkillTable(*expected);
    for (int16_t level = 1; level <= 15; ++level) {
        PlayerRecord& p = t.player(1);
        // Experience just at the next threshold makes exactly one rise due; the first rise needs
        // only 1.
        p.experience = static_cast<int16_t>(level == 1 ? 1 : levelThreshold(p.level));
        answerLevelScreen(t, level);
        settleCharacter(*t, 1);
        // Every queued answer was used: a leftover or missing key means the screen asked other
        // questions than answerLevelScreen expects.
        ASSERT_EQ(t.keys.pending(), 0u) << "level " << level;

        makeStandardCharacter(*expected, 1, level);
        const PlayerRecord& grown = t.player(1);
        const PlayerRecord& made = expected.player(1);
        EXPECT_EQ(grown.level, made.level);
        // The twelve stats and skills are compared as whole arrays, so a mismatch prints them all
        // at once.
        const std::array<int16_t, 12> a = {
            grown.strength,       grown.intelligence,  grown.agility,          grown.endurance,
            grown.magic,          grown.dodgeSkill,    grown.combatSkill,      grown.runningSkill,
            grown.toughnessSkill, grown.trickerySkill, grown.personalitySkill, grown.magicSkill};
        const std::array<int16_t, 12> b = {
            made.strength,       made.intelligence,  made.agility,          made.endurance,
            made.magic,          made.dodgeSkill,    made.combatSkill,      made.runningSkill,
            made.toughnessSkill, made.trickerySkill, made.personalitySkill, made.magicSkill};
        EXPECT_EQ(a, b) << "level " << level;
        for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            EXPECT_EQ(t.game.slots(1)[slot].skillNumber, expected.game.slots(1)[slot].skillNumber)
                << "level " << level << " slot " << i;
            EXPECT_EQ(t.game.slots(1)[slot].skillLevel, expected.game.slots(1)[slot].skillLevel)
                << "level " << level << " slot " << i;
        }
    }
}

TEST(StandardCharacter, BuysWithinItsBudgetFromItsShopListsAndNeverWorseAtAHigherLevel) {
    SampleDuels s;
    Game& game = s.world.game;
    // The previous level's purchases, to check that a higher level never buys a lower-numbered
    // item.
    int16_t armour = 0, weapon = 0, secondary = 0;
    for (int16_t level = 0; level <= 20; ++level) {
        makeStandardCharacter(game, SIMULATED_CHARACTER, level);
        const PlayerRecord& p = s.character();
        const int16_t personality = p.totalPersonality;
        // How many items the shop offers at this level, from its shortest and longest list lengths
        // and the catalogue's size; the character must buy within that list.
        const int weaponsListed =
            listLength(level, WEAPON_LIST_SHORTEST, WEAPON_LIST_LONGEST, game.items.weaponCount());
        const int armoursListed =
            listLength(level, ARMOUR_LIST_SHORTEST, ARMOUR_LIST_LONGEST, game.items.armourCount());
        EXPECT_LE(p.armour, armoursListed) << level;
        EXPECT_LE(p.weapon, weaponsListed) << level;
        EXPECT_LE(p.secondaryWeapon, weaponsListed) << level;
        // Armour is always counted; a weapon numbered 1 is not counted as bought. Prices come from
        // the buying price at the character's total personality.
        long long spent = buyingPrice(game.items.armour(p.armour).value, personality);
        if (p.weapon > 1) spent += buyingPrice(game.items.weapon(1, p.weapon).value, personality);
        if (p.secondaryWeapon > 1) spent += buyingPrice(game.items.weapon(2, p.secondaryWeapon).value, personality);
        // Strictly below the budget, not up to it.
        EXPECT_LT(spent, equipmentBudget(level)) << level;
        EXPECT_GE(p.armour, armour) << level;
        EXPECT_GE(p.weapon, weapon) << level;
        EXPECT_GE(p.secondaryWeapon, secondary) << level;
        armour = p.armour;
        weapon = p.weapon;
        secondary = p.secondaryWeapon;
        // The made character has nothing left over: full health, no experience, no gold.
        EXPECT_EQ(p.health, p.endurance);
        EXPECT_EQ(p.experience, 0);
        EXPECT_EQ(p.gold, 0);
    }
    // A new character spends its starting gold: armour at least, as the beginner's guide says.
    makeStandardCharacter(game, SIMULATED_CHARACTER, 0);
    EXPECT_GT(s.character().armour, 0);
}

TEST(StandardCharacter, BudgetIsTheStartingGoldAndHalfTheExperienceOfTheRises) {
    const struct {
        int16_t level;
        int32_t budget;
    } cases[] = {{0, 1000}, {1, 1000}, {2, 1050}, {3, 1250}, {5, 2500}, {10, 15250}};
    for (const auto& c : cases) EXPECT_EQ(equipmentBudget(c.level), c.budget) << c.level;
}

// ---------------------------------------------------------------------------------------------
// Duels.

TEST(Duel, AStrongCharacterAlwaysBeatsAFeebleEnemyAndTakesItsGold) {
    SampleDuels s;
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 15);
    PlayerRecord& e = s.makeEnemy(1, 0);
    e.gold = 9;
    e.value = 10;
    // Two hundred duels from identical starting records, so every one must be won.
    const DuelTally tally = s.fight(200);
    EXPECT_EQ(tally.won, 200);
    EXPECT_EQ(tally.winRate(), 1.0);
    // The character's blow, then the enemy's turn that finds it beaten.
    EXPECT_EQ(tally.meanTurns(), 2.0);
    EXPECT_EQ(tally.meanGold(), 9.0);
    EXPECT_EQ(tally.meanExperience(), 0.0);  // worth less than half the character: nothing to learn
}

TEST(Duel, ANewCharacterNeverBeatsAMonster) {
    SampleDuels s;
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 0);
    // Every stat and skill 3000 at level 30, against a level-0 character.
    s.makeEnemy(3000, 30);
    const DuelTally tally = s.fight(200);
    EXPECT_EQ(tally.beaten, 200);
    EXPECT_EQ(tally.winRate(), 0.0);
    EXPECT_EQ(tally.meanGold(), 0.0);
}

TEST(Duel, AnEnemyThatRunsAwayLeavesTheExperienceButNoGold) {
    SampleDuels s;
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 15);
    // Three levels and more below the character, unhurt by it, and far too quick to catch.
    PlayerRecord& e = s.makeEnemy(0, 0);
    e.agility = 3000;
    e.runningSkill = 3000;
    e.dodgeSkill = 0;
    e.strength = 0;
    e.toughnessSkill = 3000;
    e.endurance = e.health = 3000;
    e.value = 1000;
    e.gold = 50;
    // The run skill in slot 1 is what lets it flee.
    s.world.game.slots(SIMULATED_ENEMY)[1] = SkillSlot{5, SKILL_RUN};
    const DuelTally tally = s.fight(100);
    EXPECT_EQ(tally.enemyFled, 100);
    // A fled enemy counts towards the win rate.
    EXPECT_EQ(tally.winRate(), 1.0);
    // After fight the character holds the last duel's state, so it is made again to read its own
    // value.
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 15);
    // Experience is the enemy's value less half the character's value.
    EXPECT_EQ(tally.meanExperience(), 1000 - s.character().value / 2);
    EXPECT_EQ(tally.meanGold(), 0.0);
}

TEST(Duel, ACharacterOutclassedByAnEnemyItCannotHurtRunsAway) {
    SampleDuels s;
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 0);
    // Ten levels above, slow, harmless, and neither to be hit nor to be wounded.
    PlayerRecord& e = s.makeEnemy(0, 10);
    e.dodgeSkill = 3000;
    e.toughnessSkill = 3000;
    e.endurance = e.health = 3000;
    const DuelTally tally = s.fight(100);
    // Every duel ends with the character running away.
    EXPECT_EQ(tally.fled, 100);
    EXPECT_EQ(tally.winRate(), 0.0);
}

TEST(Duel, ADuelNobodyCanWinIsCalledOffAtTheTurnLimitAndTheNightDoesNotEndIt) {
    SampleDuels s;
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 0);
    // The same level, unhurt by the character, and harmless itself: neither side is ever in danger.
    PlayerRecord& e = s.makeEnemy(0, 0);
    e.toughnessSkill = 3000;
    e.endurance = e.health = 3000;
    // 300 turns carry the fight's clock well past midnight (2400): a hunt never ends the day.
    const DuelResult result = [&] {
        s.world.random = SeededRandom(3);
        return fightDuel(s.world, 300);
    }();
    EXPECT_EQ(result.outcome, DuelOutcome::Drawn);
    EXPECT_EQ(result.turns, 300);
    // The fight's clock ends at 3600, past 2400, rather than wrapping to a new day.
    EXPECT_EQ(s.character().timeOfDay, 3600);
    EXPECT_EQ(s.character().experience, 0);
    // The next duel starts from a fresh fight and a fresh clock.
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 15);
    s.makeEnemy(1, 0);
    // No reseed here: a level-15 character against a feeble enemy wins in two turns whatever the
    // random gives.
    const DuelResult next = fightDuel(s.world, 300);
    EXPECT_EQ(next.outcome, DuelOutcome::Won);
    EXPECT_EQ(next.turns, 2);
}

TEST(Duel, NothingIsAskedOfAKeyboardAndTheLevelScreenNeverOpens) {
    // A win that brings experience enough to rise: the character is not at a keyboard, so the
    // duel ends without the level screen, and the experience waits in the record.
    SampleDuels s;
    makeStandardCharacter(s.world.game, SIMULATED_CHARACTER, 0);
    PlayerRecord& e = s.makeEnemy(1, 0);
    e.value = 500;
    const DuelResult result = fightDuel(s.world, 100);
    EXPECT_EQ(result.outcome, DuelOutcome::Won);
    // By the same rule as above: 500 less half the level-0 character's value, which is 25.
    EXPECT_EQ(result.experience, 500 - 25);
    EXPECT_EQ(s.character().level, 0);
    EXPECT_EQ(s.character().experience, 475);
}

// ---------------------------------------------------------------------------------------------
// The tables.

std::string tableOf(const BalanceReport& report, const BalanceSettings& settings) {
    // The report is printed into memory so its text can be compared.
    TextOutput out;
    printBalanceReport(report, settings, out);
    std::string text = out.text();
    // The speed line differs from run to run.
    return text.substr(0, text.rfind("duels,"));
}

TEST(BalanceTable, HasARowPerEnemyAndLevelForEveryFightingLocation) {
    BalanceSettings settings;
    settings.duels = 3;
    settings.levels = {0, 10};
    const BalanceReport report = simulateBalance(SAMPLE_WORLD, settings);
    EXPECT_TRUE(report.faults.empty());
    ASSERT_FALSE(report.locations.empty());

    BalanceWorld world(SAMPLE_WORLD);
    std::string fault;
    ASSERT_TRUE(world.load(fault));
    std::size_t fighting = 0;
    // Fighting locations start at 2: a location counts only when it allows fights and names a
    // non-blank enemy list.
    for (int n = 2; n <= LOCATION_COUNT; ++n) {
        const LocationRecord& l = world.game.locations[static_cast<std::size_t>(n)];
        if (l.canFight == 1 && !l.enemyListFile.trimmed().empty()) ++fighting;
    }
    EXPECT_EQ(report.locations.size(), fighting);

    long long duels = 0;
    for (const LocationBalance& location : report.locations) {
        ASSERT_FALSE(location.rows.empty()) << location.location;
        // Two levels were asked for, so each enemy has a pair of rows: even index for level 0, odd
        // for level 10, both for the same enemy file.
        EXPECT_EQ(location.rows.size() % 2, 0u);
        int listed = 0;
        for (std::size_t i = 0; i < location.rows.size(); ++i) {
            const BalanceRow& row = location.rows[i];
            EXPECT_EQ(row.level, settings.levels[i % 2]);
            EXPECT_EQ(row.tally.duels, 3);
            EXPECT_FALSE(row.enemyName.empty());
            if (i % 2 == 0) {
                // Times listed is summed over one row of each pair only, so it must add up to the
                // list's length, an enemy listed twice counting twice.
                listed += row.timesListed;
            } else {
                EXPECT_EQ(row.enemyFile, location.rows[i - 1].enemyFile);
            }
        }
        EXPECT_EQ(listed, location.listLength) << location.location;
        ASSERT_EQ(location.asMet.size(), 2u);
        // The as-met tallies weigh each enemy by how often it is listed: 3 duels for each place in
        // the list.
        for (const BalanceRow& all : location.asMet) EXPECT_EQ(all.tally.duels, 3 * location.listLength);
        duels += static_cast<long long>(location.rows.size()) * 3;
    }
    // An enemy met at two locations is fought once and shown at both.
    EXPECT_LE(report.duels, duels);
    EXPECT_GT(report.turns, 0);

    const std::string table = tableOf(report, settings);
    EXPECT_NE(table.find("Location 3: The forest (foe\\forest.txt, "), std::string::npos);
    EXPECT_NE(table.find("Enemy                    Met  Lvl   Won% Beaten%  Ran%   Turns      Exp     Gold"),
              std::string::npos);
    EXPECT_NE(table.find("All, as met"), std::string::npos);
}

TEST(BalanceTable, TheSameSeedGivesTheSameTableAndAnotherSeedAnotherOne) {
    BalanceSettings settings;
    settings.duels = 20;
    settings.levels = {0, 5};
    settings.locations = {3};
    const std::string first = tableOf(simulateBalance(SAMPLE_WORLD, settings), settings);
    const std::string again = tableOf(simulateBalance(SAMPLE_WORLD, settings), settings);
    EXPECT_EQ(first, again);
    BalanceSettings other = settings;
    other.seed = 99;
    std::string different = tableOf(simulateBalance(SAMPLE_WORLD, other), other);
    // Putting the other seed's label back to the first run's header makes the texts differ only if
    // the results do.
    different.replace(different.find("seed 99"), 7, "seed 1");
    EXPECT_NE(first, different);
}

TEST(BalanceTable, AnEnemyRowDoesNotDependOnTheOtherEnemiesFought) {
    BalanceSettings settings;
    settings.duels = 30;
    settings.levels = {2};
    settings.locations = {3};
    const BalanceReport forest = simulateBalance(SAMPLE_WORLD, settings);
    // Adding location 6 must leave location 3's rows alone: each enemy's duels do not draw on
    // numbers used by other enemies.
    settings.locations = {3, 6};
    const BalanceReport more = simulateBalance(SAMPLE_WORLD, settings);
    ASSERT_FALSE(forest.locations.empty());
    ASSERT_FALSE(more.locations.empty());
    const LocationBalance& a = forest.locations.front();
    const LocationBalance& b = more.locations.front();
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        EXPECT_EQ(a.rows[i].tally.won, b.rows[i].tally.won);
        EXPECT_EQ(a.rows[i].tally.turns, b.rows[i].tally.turns);
    }
}

// A copy of the sample world, to be broken.
struct BrokenWorld {
    // A recursive copy into a fresh temporary folder, so breaking it leaves the sample world
    // alone.
    BrokenWorld() { fs::copy(SAMPLE_WORLD, folder.path(), fs::copy_options::recursive); }
    void write(const std::string& file, const std::string& contents) {
        std::ofstream out(folder.path() / file, std::ios::binary | std::ios::trunc);
        out << contents;
    }
    TemporaryFolder folder;
};

TEST(BalanceTable, EnemiesThatCannotBeReadAreNamedAndTheRestIsFought) {
    BrokenWorld broken;
    // The forest list counts three enemies but names two, one of which does not exist; the deepest
    // cave's list is removed altogether.
    broken.write("foe/forest.txt", "3\r\n\"squirrel.txt\"\r\n\"nosuch.txt\"\r\n");
    fs::remove(broken.folder.path() / "foe" / "cave5.txt");
    BalanceSettings settings;
    settings.duels = 2;
    settings.levels = {0};
    settings.locations = {3, 9};
    const BalanceReport report = simulateBalance(broken.folder.path(), settings);
    const std::vector<std::string> expected = {"the enemy list foe\\forest.txt names fewer enemies than it counts",
                                               "the enemy file foe\\nosuch.txt cannot be read",
                                               "the enemy list foe\\cave5.txt cannot be read"};
    // Faults come in this order: the short list, the unreadable enemy, then the missing list.
    EXPECT_EQ(report.faults, expected);
    // Location 9 has nothing left to fight and is left out; the forest keeps its one readable
    // enemy.
    ASSERT_EQ(report.locations.size(), 1u);
    ASSERT_EQ(report.locations[0].rows.size(), 1u);
    EXPECT_EQ(report.locations[0].rows[0].enemyFile, "squirrel.txt");
    TextOutput out;
    printBalanceReport(report, settings, out);
    EXPECT_NE(out.text().find("Not simulated:\n"), std::string::npos);
    EXPECT_NE(out.text().find("\n  the enemy file foe\\nosuch.txt cannot be read\n"), std::string::npos);
}

TEST(BalanceTable, AWorldWithoutACatalogueCannotBeSimulated) {
    BrokenWorld broken;
    // Without the weapon catalogue the run fails with status 1 and names the file.
    fs::remove(broken.folder.path() / "core" / "weps.txt");
    TextOutput out;
    EXPECT_EQ(runBalance(broken.folder.path(), BalanceSettings{}, out), 1);
    EXPECT_NE(out.text().find("weps.txt"), std::string::npos);
    TextOutput missing;
    EXPECT_EQ(runBalance("/nonexistent/wayfarers-world", BalanceSettings{}, missing), 1);
    EXPECT_NE(missing.text().find("does not exist"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The sample world's balance: a world author who changes the enemies sees here when the
// beginner's forest or the deepest cave no longer play as intended.

TEST(SampleWorldBalance, TheForestIsKindToANewCharacterAndTheDeepestCaveIsForVeterans) {
    BalanceSettings settings;
    settings.duels = 300;
    settings.levels = {0, 10};
    settings.locations = {3, 9};
    const BalanceReport report = simulateBalance(SAMPLE_WORLD, settings);
    ASSERT_EQ(report.locations.size(), 2u);
    const LocationBalance& forest = report.locations[0];
    const LocationBalance& deepest = report.locations[1];
    ASSERT_EQ(forest.location, 3);
    ASSERT_EQ(deepest.location, 9);
    // asMet[0] is the level-0 character over the whole list as met, asMet[1] the level-10 one.
    EXPECT_GE(forest.asMet[0].tally.winRate(), 0.80);
    // At the deepest cave a new character is beaten in more than half its duels.
    EXPECT_GT(deepest.asMet[0].tally.share(deepest.asMet[0].tally.beaten), 0.5);
    EXPECT_GT(deepest.asMet[1].tally.winRate(), 0.5);
}

// ---------------------------------------------------------------------------------------------
// The command line.

using Outcome = wayfarers::testing::ProgramOutcome;

// Runs the program itself with these arguments and returns its status and output.
Outcome run(const std::string& arguments) { return wayfarers::testing::runProgram(arguments); }

TEST(BalanceCommand, PrintsTheTablesOfAWorld) {
    const Outcome outcome = run("--balance " + SAMPLE_WORLD.string() + " --duels 2 --seed 5");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find("2 duels per enemy and level, seed 5."), std::string::npos);
    EXPECT_NE(outcome.output.find("Location 9"), std::string::npos);
    EXPECT_NE(outcome.output.find("turns per second."), std::string::npos);
}

TEST(BalanceCommand, RefusesWrongArguments) {
    // Usage errors end with status 2 and a pointer to --help, while a world that does not exist is
    // a failure with status 1.
    for (const char* arguments : {"--balance data --duels", "--balance data --duels 0", "--balance data --seed x",
                                  "--balance data other", "--balance --bogus"}) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.output.find("Try 'wayfarers --help'."), std::string::npos) << arguments;
    }
    const Outcome missing = run("--balance /nonexistent/wayfarers-world");
    EXPECT_EQ(missing.status, 1);
}

}  // namespace
