/*
 * Tests the player record's checksum, the saving and loading of player files in the current and
 * older layouts, the cheat check run on load, the resaving and name filtering of enemy files, and
 * the saving of the whole world. Two helpers build fixed records: newCharacter, whose checksum is
 * 17481, and fullRecord, which sets every saved field. checksumOf signs a record as record 1 of a
 * TestGame and reads the checksum back. Tests that expect a load to end the run copy the saved
 * text into a fresh TestGame, and endsRun turns the RunEnded exception into true.
 */
#include <gtest/gtest.h>

#include "base/FileNames.h"
#include "game/RunEnd.h"
#include "players/PlayerFiles.h"
#include "run/WorldSave.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// The new character of the checksum example.
PlayerRecord newCharacter() {
    // Fields not set here keep PlayerRecord's defaults, so the 17481 expected by the checksum
    // tests depends on those defaults as well.
    PlayerRecord p;
    p.real = 6;
    p.clan = 1;
    p.primaryStat = 4;
    p.secondaryStat = 3;
    p.primarySkill = 1;
    p.secondarySkill = 3;
    p.strength = p.intelligence = p.agility = p.endurance = p.magic = 100;
    p.value = 50;
    p.experience = 0;
    p.level = 0;
    p.health = 100;
    p.mana = 100;
    p.location = 1;
    p.gold = 1000;
    p.timeOfDay = 650;
    p.playerDay = 1;
    p.dodgeSkill = p.combatSkill = p.runningSkill = p.toughnessSkill = p.trickerySkill = p.personalitySkill =
        p.magicSkill = 100;
    p.weapon = 1;
    p.secondaryWeapon = 1;
    p.armour = 0;
    return p;
}

// Overwrites record 1 of t with p, so one TestGame can be reused across cases, then returns the
// checksum field that computeChecksum wrote into that record.
int32_t checksumOf(TestGame& t, const PlayerRecord& p) {
    t.player(1) = p;
    computeChecksum(*t, 1);
    return t.player(1).checksum;
}

// A full record with every field set to something distinct, for round trips.
PlayerRecord fullRecord() {
    // Starts from newCharacter so any field not listed keeps the example's value; formatVersion
    // 106 is the version the current layout writes on its first line.
    PlayerRecord p = newCharacter();
    p.formatVersion = 106;
    p.password = "cof";
    p.name = "Aldric the Bold";
    p.deathMessage = "Aldric has been defeated!";
    p.winMessage = "Aldric has defeated you!";
    // A text containing a comma shows that quoted texts keep their commas through a save and load.
    p.reservedText1 = "first, with a comma";
    p.reservedText2 = "second";
    p.reservedNumber1 = -7;
    p.className = "Wayfarer";
    // Gives -5, -2, 1, … 25 (i * 3 - 5 for i from 0 to 10), so negative values appear and no two
    // entries are equal.
    for (int i = 0; i < 11; ++i) p.reservedNumbers2[static_cast<std::size_t>(i)] = static_cast<int16_t>(i * 3 - 5);
    // Pair i becomes (i, -i - 100); for example, pair 3 is (3, -103).
    for (int i = 0; i < 10; ++i)
        p.reservedPairs[static_cast<std::size_t>(i)] = {static_cast<int16_t>(i), static_cast<int16_t>(-i - 100)};
    p.reservedNumber3 = 123456789;
    p.score = -2000000;
    p.strength = 132;
    p.intelligence = 101;
    p.agility = 140;
    p.endurance = 125;
    p.magic = 99;
    p.value = 260;
    p.experience = 350;
    p.level = 7;
    p.health = 77;
    p.mana = 12;
    p.location = 5;
    // 32767 is the largest 16-bit value, the top of gold's range.
    p.gold = 32767;
    p.timeOfDay = 1345;
    p.playerDay = 40;
    p.dodgeSkill = 111;
    p.combatSkill = 222;
    p.runningSkill = 333;
    // A negative skill shows that signs survive the round trip.
    p.toughnessSkill = -44;
    p.trickerySkill = 155;
    p.personalitySkill = 166;
    p.magicSkill = 177;
    p.weapon = 3;
    p.secondaryWeapon = 2;
    p.armour = 4;
    return p;
}

// Compares field by field so a failure names the field; the pair loop streams the index so a
// failure names the pair.
void expectSameFields(const PlayerRecord& a, const PlayerRecord& b) {
    EXPECT_EQ(a.formatVersion, b.formatVersion);
    EXPECT_EQ(a.checksum, b.checksum);
    EXPECT_EQ(a.password, b.password);
    EXPECT_EQ(a.real, b.real);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.deathMessage, b.deathMessage);
    EXPECT_EQ(a.winMessage, b.winMessage);
    EXPECT_EQ(a.reservedText1, b.reservedText1);
    EXPECT_EQ(a.reservedText2, b.reservedText2);
    EXPECT_EQ(a.reservedNumber1, b.reservedNumber1);
    EXPECT_EQ(a.clan, b.clan);
    EXPECT_EQ(a.className, b.className);
    EXPECT_EQ(a.primaryStat, b.primaryStat);
    EXPECT_EQ(a.secondaryStat, b.secondaryStat);
    EXPECT_EQ(a.primarySkill, b.primarySkill);
    EXPECT_EQ(a.secondarySkill, b.secondarySkill);
    EXPECT_EQ(a.reservedNumbers2, b.reservedNumbers2);
    for (std::size_t i = 0; i < a.reservedPairs.size(); ++i) {
        EXPECT_EQ(a.reservedPairs[i].first, b.reservedPairs[i].first) << i;
        EXPECT_EQ(a.reservedPairs[i].second, b.reservedPairs[i].second) << i;
    }
    EXPECT_EQ(a.reservedNumber3, b.reservedNumber3);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.strength, b.strength);
    EXPECT_EQ(a.intelligence, b.intelligence);
    EXPECT_EQ(a.agility, b.agility);
    EXPECT_EQ(a.endurance, b.endurance);
    EXPECT_EQ(a.magic, b.magic);
    EXPECT_EQ(a.experience, b.experience);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.health, b.health);
    EXPECT_EQ(a.mana, b.mana);
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.gold, b.gold);
    EXPECT_EQ(a.timeOfDay, b.timeOfDay);
    EXPECT_EQ(a.playerDay, b.playerDay);
    EXPECT_EQ(a.dodgeSkill, b.dodgeSkill);
    EXPECT_EQ(a.combatSkill, b.combatSkill);
    EXPECT_EQ(a.runningSkill, b.runningSkill);
    EXPECT_EQ(a.toughnessSkill, b.toughnessSkill);
    EXPECT_EQ(a.trickerySkill, b.trickerySkill);
    EXPECT_EQ(a.personalitySkill, b.personalitySkill);
    EXPECT_EQ(a.magicSkill, b.magicSkill);
    EXPECT_EQ(a.weapon, b.weapon);
    EXPECT_EQ(a.secondaryWeapon, b.secondaryWeapon);
    EXPECT_EQ(a.armour, b.armour);
}

// Ends the run or returns; true when the run ended.
template <typename F>
bool endsRun(F&& f) {
    // Any exception other than RunEnded passes through to the test unchanged.
    try {
        f();
    } catch (const RunEnded&) {
        return true;
    }
    return false;
}

}  // namespace

TEST(Checksum, NewCharacterOfTheExampleSignsAs17481) {
    TestGame t;
    EXPECT_EQ(checksumOf(t, newCharacter()), 17481);
}

// Each case applies one change to a fresh copy of the example character and checks the signed
// result.
TEST(Checksum, FormulaCases) {
    struct Case {
        const char* what;
        void (*change)(PlayerRecord&);
        int32_t expected;
    };
    // Each expected value is worked out step by step from the example character.
    const Case cases[] = {
        {"the example", [](PlayerRecord&) {}, 17481},
        // Day -1: the divisor wraps to 0, the division by it gives -32768, and taking 650 for combat then
        // leaves the range again, which gives -32768 once more.
        {"day -1 divides by zero", [](PlayerRecord& p) { p.playerDay = -1; }, -11329},
        {"day 0 divides by one", [](PlayerRecord& p) { p.playerDay = 0; }, 13852},
        {"gold x 4 wraps", [](PlayerRecord& p) { p.gold = 32767; }, 14477},
        {"real x 12 and the sums before the first halving wrap", [](PlayerRecord& p) { p.real = 3000; }, 11929},
        {"each armour costs 21", [](PlayerRecord& p) { p.armour = 2; }, 17481 - 42},
    };
    // One game serves every case, because checksumOf replaces record 1 on each call.
    TestGame t;
    for (const Case& c : cases) {
        PlayerRecord p = newCharacter();
        c.change(p);
        EXPECT_EQ(checksumOf(t, p), c.expected) << c.what;
    }
}

// Each field changed here lies outside the formula, so the checksum stays 17481; that includes
// totalWeapon, a derived total.
TEST(Checksum, FieldsOutsideTheFormulaDoNotChangeIt) {
    TestGame t;
    PlayerRecord p = newCharacter();
    p.name = "Someone else";
    p.score = 99999;
    p.formatVersion = 3;
    p.password = "xyz";
    p.reservedNumber1 = 5;
    p.reservedNumbers2[4] = 8;
    p.reservedPairs[2].first = 9;
    p.reservedNumber3 = 77;
    p.className = "Knight";
    p.winMessage = "won";
    p.deathMessage = "lost";
    p.totalWeapon = 500;
    EXPECT_EQ(checksumOf(t, p), 17481);
}

TEST(PlayerFile, SaveThenLoadGivesBackEveryField) {
    TestGame t;
    PlayerRecord original = fullRecord();
    t.player(2) = original;
    // The initializer is {level, number}, as the checks below show: slot 1 gets level 2 and number
    // 10, and slot 10 gets level 11 and number 1.
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i)
        t.game.slots(2)[static_cast<std::size_t>(i)] = {static_cast<int16_t>(i + 1), static_cast<int16_t>(11 - i)};
    // Saving signs record 2, so the expected checksum is read from the record after the save and
    // not taken from fullRecord.
    ASSERT_TRUE(savePlayer(*t, 2, playerFileName(2)));
    original.checksum = t.player(2).checksum;

    // Loading record 2's file into record 3 shows that the fields and slots land in whichever
    // record number is passed.
    loadPlayer(*t, 3, playerFileName(2));
    expectSameFields(t.player(3), original);
    for (int i = 1; i <= SKILL_SLOT_COUNT; ++i) {
        EXPECT_EQ(t.game.slots(3)[static_cast<std::size_t>(i)].skillLevel, i + 1);
        EXPECT_EQ(t.game.slots(3)[static_cast<std::size_t>(i)].skillNumber, 11 - i);
    }
}

TEST(PlayerFile, IsWrittenOneValuePerLineInTheCurrentLayout) {
    TestGame t;
    t.player(1) = newCharacter();
    t.player(1).name = "Ann";
    t.player(1).password = "cof";
    t.player(1).formatVersion = 12;  // saving always writes the current layout
    t.game.slots(1)[1] = {1, 1};
    ASSERT_TRUE(savePlayer(*t, 1, "core\\player1.sav"));
    const std::string file = t.readFile("core\\player1.sav");
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CR LF; start reaches the end of the file only when the last line also ends with CR
    // LF.
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(file.substr(start, end - start));
    }
    EXPECT_EQ(start, file.size()) << "every line ends with CR LF";
    ASSERT_EQ(lines.size(), 93u);
    EXPECT_EQ(lines[0], "106");
    EXPECT_EQ(lines[1], "6");
    // Texts are written inside double quotes.
    EXPECT_EQ(lines[2], "\"Ann\"");
    EXPECT_EQ(lines[8], "1");         // clan
    EXPECT_EQ(lines[15], "1");        // slot 1: skill number
    EXPECT_EQ(lines[16], "1");        // slot 1: level
    EXPECT_EQ(lines[66], "100");      // strength
    EXPECT_EQ(lines[71], "50");       // value
    EXPECT_EQ(lines[77], "1000");     // gold
    EXPECT_EQ(lines[79], "650");      // time of day
    // Ann's name and password lie outside the formula, so her checksum matches the example's
    // 17481.
    EXPECT_EQ(lines[91], "17481");    // checksum
    EXPECT_EQ(lines[92], "\"cof\"");  // password
}

TEST(PlayerFile, OlderLayoutHasNoVersionLineAndNoReservedFields) {
    TestGame t;
    // real, name, win, death, clan, class, four growth choices, ten slots, the stats ...
    std::string file = "99\r\n\"Old Timer\"\r\n\"win\"\r\n\"death\"\r\n2\r\n\"Wayfarer\"\r\n1\r\n2\r\n3\r\n4\r\n";
    // Each slot is written as number then level, so slot 10 reads as number 10 and level 30.
    for (int i = 1; i <= 10; ++i) file += std::to_string(i) + "\r\n" + std::to_string(i + 20) + "\r\n";
    // The five stats (101–105), value 80, then the fields up to gold 500, in file order.
    file += "101\r\n102\r\n103\r\n104\r\n105\r\n80\r\n5\r\n1\r\n90\r\n91\r\n4\r\n500\r\n";
    // Time of day 700, then the seven skills 11–17, then weapon 2, secondary weapon 3 and armour
    // 1.
    file += "700\r\n3\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n2\r\n3\r\n1\r\n";
    t.writeFile("foe\\old.txt", file);
    t.game.world.maintenanceMode = true;  // the file carries no checksum: accepted and signed
    t.player(0).score = 42;               // not in the older layout: kept
    loadPlayer(*t, 0, "foe\\old.txt");
    const PlayerRecord& p = t.player(0);
    // With no version line, the first line (99) fills both formatVersion and real.
    EXPECT_EQ(p.formatVersion, 99);
    EXPECT_EQ(p.real, 99);
    EXPECT_EQ(p.name.str(), "Old Timer");
    EXPECT_EQ(p.clan, 2);
    EXPECT_EQ(p.score, 42);
    EXPECT_EQ(p.secondarySkill, 4);
    EXPECT_EQ(t.game.slots(0)[10].skillNumber, 10);
    EXPECT_EQ(t.game.slots(0)[10].skillLevel, 30);
    EXPECT_EQ(p.strength, 101);
    EXPECT_EQ(p.magic, 105);
    EXPECT_EQ(p.value, 80);
    EXPECT_EQ(p.gold, 500);
    EXPECT_EQ(p.timeOfDay, 700);
    EXPECT_EQ(p.magicSkill, 17);
    EXPECT_EQ(p.armour, 1);
}

TEST(PlayerFile, OldestLayoutReadsStrengthWhereTheSlotsWouldBeAndClearsTheSlots) {
    TestGame t;
    // The slots are filled first so the test shows the loader clears them instead of leaving them
    // as they were.
    for (int i = 1; i <= 10; ++i) t.game.slots(0)[static_cast<std::size_t>(i)] = {4, 2};  // a former enemy's slots
    const std::string file =
        "0\r\n\"Rat\"\r\n\"The rat bites you dead!\"\r\n\"The rat is dead.\"\r\n0\r\n\"Vermin\"\r\n1\r\n1\r\n1\r\n1\r\n"
        "60\r\n61\r\n62\r\n63\r\n64\r\n20\r\n0\r\n2\r\n30\r\n0\r\n2\r\n5\r\n"
        "100\r\n1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n2\r\n1\r\n0\r\n";
    t.writeFile("foe\\rat.txt", file);
    // The first line is 0, and the edits test shows that a real value of 0 skips the checksum
    // test, so this loads without maintenance mode.
    loadPlayer(*t, 0, "foe\\rat.txt");
    const PlayerRecord& p = t.player(0);
    EXPECT_EQ(p.strength, 60);
    EXPECT_EQ(p.intelligence, 61);
    EXPECT_EQ(p.magic, 64);
    EXPECT_EQ(p.value, 20);
    EXPECT_EQ(p.health, 30);
    EXPECT_EQ(p.gold, 5);
    EXPECT_EQ(p.dodgeSkill, 1);
    EXPECT_EQ(p.magicSkill, 7);
    EXPECT_EQ(p.weapon, 2);
    EXPECT_EQ(p.secondaryWeapon, 1);
    EXPECT_EQ(t.game.slots(0)[1].skillNumber, 0);
    for (int i = 2; i <= 10; ++i) {
        EXPECT_EQ(t.game.slots(0)[static_cast<std::size_t>(i)].skillNumber, 0) << i;
        EXPECT_EQ(t.game.slots(0)[static_cast<std::size_t>(i)].skillLevel, 0) << i;
    }
}

TEST(PlayerFile, ShortOrMissingFileKeepsTheUnreadFields) {
    TestGame t;
    t.player(0).gold = 321;
    t.player(0).armour = 3;
    // Version 106, real 0 and a name, then the file ends: only the fields up to the name are read.
    t.writeFile("foe\\short.txt", "106\r\n0\r\n\"Half\"\r\n");
    loadPlayer(*t, 0, "foe\\short.txt");
    EXPECT_EQ(t.player(0).name.str(), "Half");
    EXPECT_EQ(t.player(0).gold, 321);
    // A missing file changes nothing and does not end the run.
    loadPlayer(*t, 0, "foe\\missing.txt");
    EXPECT_EQ(t.player(0).name.str(), "Half");
    EXPECT_EQ(t.player(0).armour, 3);
}

TEST(PlayerFile, HandEditedNumberInTheFormulaStopsTheRunWithTheCheatMessages) {
    TestGame t;
    t.player(3) = newCharacter();
    t.player(3).name = "Cheater";
    ASSERT_TRUE(savePlayer(*t, 3, playerFileName(3)));
    std::string file = t.readFile(playerFileName(3));
    // The match includes the CR LF on both sides so it hits the whole gold line; the 8 replaced
    // characters are CR LF, four digits and CR LF.
    const std::size_t gold = file.find("\r\n1000\r\n");
    ASSERT_NE(gold, std::string::npos);
    file.replace(gold, 8, "\r\n9000\r\n");
    t.writeFile(playerFileName(3), file);
    // A fresh game loads the edited file, so no record left over from the save can affect the
    // check.
    TestGame fresh;
    fresh.writeFile(playerFileName(3), file);
    // Gold is part of the formula, so the stored checksum no longer matches and the load ends the
    // run, leaving the messages on rows 10 to 14.
    EXPECT_TRUE(endsRun([&] { loadPlayer(*fresh, 3, playerFileName(3)); }));
    EXPECT_EQ(fresh.rowText(10), "Corrupt file mode in player 3");
    EXPECT_EQ(fresh.rowText(11), "Replace that player with a copy of the PLAYERBLANK.sav file to erase them.");
    EXPECT_EQ(fresh.rowText(12), "You cannot play until the cheater is eliminated.");
    EXPECT_EQ(fresh.rowText(13), "");
    EXPECT_EQ(fresh.rowText(14), "WE DO NOT TOLERATE CHEATING!");
}

TEST(PlayerFile, WhichEditsAndWhichFilesTheChecksumTestCatches) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool stops;
    };
    // Each case replaces one piece of text in Tess's saved file; stops says whether loading the
    // edited file ends the run.
    const Case cases[] = {
        {"gold", "\r\n1000\r\n", "\r\n1001\r\n", true},
        {"name", "\"Tess\"", "\"Bess\"", false},
        {"score", "\r\n0\r\n\"Wayfarer\"", "\r\n500\r\n\"Wayfarer\"", false},
        {"enemy with real 0", "106\r\n6\r\n", "106\r\n0\r\n", false},
        {"enemy with real 1", "106\r\n6\r\n", "106\r\n1\r\n", true},
        {"a blank slot in any case", "\"Tess\"", "\"eMpTy\"", false},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.player(1) = newCharacter();
        t.player(1).name = "Tess";
        t.player(1).className = "Wayfarer";
        ASSERT_TRUE(savePlayer(*t, 1, playerFileName(1)));
        std::string file = t.readFile(playerFileName(1));
        const std::size_t at = file.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        file.replace(at, std::string(c.from).size(), c.to);
        TestGame fresh;
        fresh.writeFile(playerFileName(1), file);
        EXPECT_EQ(endsRun([&] { loadPlayer(*fresh, 1, playerFileName(1)); }), c.stops) << c.what;
    }
}

TEST(PlayerFile, RealCharacterCutBeforeTheChecksumLineIsRefused) {
    TestGame t;
    t.player(1) = newCharacter();
    ASSERT_TRUE(savePlayer(*t, 1, playerFileName(1)));
    std::string file = t.readFile(playerFileName(1));
    // Cuts the file at the start of the checksum line, which drops both that line and the password
    // after it.
    file = file.substr(0, file.find("17481"));
    TestGame fresh;
    fresh.writeFile(playerFileName(1), file);
    EXPECT_TRUE(endsRun([&] { loadPlayer(*fresh, 1, playerFileName(1)); }));
}

TEST(PlayerFile, MaintenanceModeSignsAnEditedFileAnew) {
    TestGame edited;
    edited.player(1) = newCharacter();
    ASSERT_TRUE(savePlayer(*edited, 1, playerFileName(1)));
    std::string file = edited.readFile(playerFileName(1));
    // Gold 1000 becomes 9000 without re-signing, so the stored checksum no longer matches.
    file.replace(file.find("\r\n1000\r\n"), 8, "\r\n9000\r\n");
    TestGame fresh;
    fresh.game.world.maintenanceMode = true;
    fresh.writeFile(playerFileName(1), file);
    // In maintenance mode the mismatch is accepted and the record is signed again, so the run goes
    // on and the edited gold is kept.
    EXPECT_FALSE(endsRun([&] { loadPlayer(*fresh, 1, playerFileName(1)); }));
    EXPECT_EQ(fresh.player(1).gold, 9000);
}

TEST(PlayerFile, CurrentLayoutWithoutPasswordLineKeepsThePassword) {
    TestGame t;
    t.player(1) = newCharacter();
    ASSERT_TRUE(savePlayer(*t, 1, playerFileName(1)));
    std::string file = t.readFile(playerFileName(1));
    // Cuts at the last empty quoted line, which removes the final password line.
    file = file.substr(0, file.rfind("\"\"\r\n"));
    TestGame fresh;
    fresh.player(1).password = "kept";
    fresh.writeFile(playerFileName(1), file);
    loadPlayer(*fresh, 1, playerFileName(1));
    EXPECT_EQ(fresh.player(1).password.str(), "kept");
    // The password already in memory is kept, and the checksum read from the file is accepted.
    EXPECT_EQ(fresh.player(1).checksum, 17481);
}

TEST(EnemyResave, RewritesOnlyFilesInsideTheFoeFolder) {
    TestGame t;
    const std::string weapons = "1\r\n\"Fists\",\"\",0,0,0,1,0,0\r\n";
    t.writeFile("core\\weps.txt", weapons);
    t.writeFile("foe\\..\\core\\weps.txt", weapons);
    // The list is a count, then quoted names: one inside core, one that climbs out of foe through
    // "..", and the bare folder name.
    t.writeFile("foe\\elistALL.txt", "3\r\n\"core\\weps.txt\"\r\n\"foe\\..\\core\\weps.txt\"\r\n\"foe\"\r\n");
    resaveEnemies(*t);
    // None of those names is treated as an enemy file, so core\weps.txt keeps its contents.
    EXPECT_EQ(t.readFile("core\\weps.txt"), weapons);
}

TEST(EnemyFileNames, OnlyNamesInsideTheFoeFolderNameEnemies) {
    struct Case {
        const char* name;
        bool enemy;
    };
    // Accepted: the foe folder in any letter case, with either slash and with subfolders. Refused:
    // "..", the folder alone, no separator, a leading separator, a colon, a doubled separator, and
    // the empty name.
    const Case cases[] = {{"foe\\rat.txt", true},
                          {"FOE/rat.txt", true},
                          {"Foe\\deep\\rat.txt", true},
                          {"core\\weps.txt", false},
                          {"foe\\..\\core\\weps.txt", false},
                          {"foe\\", false},
                          {"foe", false},
                          {"foerat.txt", false},
                          {"\\foe\\rat.txt", false},
                          {"foe\\c:rat.txt", false},
                          {"foe\\/rat.txt", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(namesEnemyFile(c.name), c.enemy) << c.name;
}

TEST(EnemyResave, RewritesEveryListedEnemyInTheCurrentLayoutSigned) {
    TestGame t;
    t.game.world.maintenanceMode = true;
    const std::string rat =
        "1\r\n\"Rat\"\r\n\"w\"\r\n\"d\"\r\n0\r\n\"Vermin\"\r\n1\r\n1\r\n1\r\n1\r\n"
        "60\r\n61\r\n62\r\n63\r\n64\r\n20\r\n0\r\n2\r\n30\r\n0\r\n2\r\n5\r\n"
        "100\r\n1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n2\r\n1\r\n0\r\n";
    t.writeFile("foe\\rat.txt", rat);
    t.writeFile("foe\\bat.txt", rat);
    t.writeFile("foe\\elistALL.txt", "3\r\n\"foe\\rat.txt\"\r\n\"foe\\bat.txt\"\r\n\"foe\\gone.txt\"\r\n");
    resaveEnemies(*t);
    for (const char* name : {"foe\\rat.txt", "foe\\bat.txt"}) {
        const std::string file = t.readFile(name);
        // Each rewritten file now begins with the current layout's version line.
        EXPECT_EQ(file.substr(0, 5), "106\r\n") << name;
        // Loaded again outside the maintenance mode, the signed file passes the test.
        TestGame fresh;
        fresh.writeFile(name, file);
        EXPECT_FALSE(endsRun([&] { loadPlayer(*fresh, 0, name); })) << name;
        EXPECT_EQ(fresh.player(0).strength, 60) << name;
    }
    // A listed file that does not exist is not created by the resave.
    EXPECT_FALSE(t.fileExists("foe\\gone.txt"));
}

TEST(SaveWorld, WritesPlayersInPlayClansWorldStateAndTheBoard) {
    TestGame t(3);
    for (int i = 1; i <= 3; ++i) {
        t.player(i) = newCharacter();
        t.player(i).name = "Player " + std::to_string(i);
    }
    // Indexed by record number: only record 2 is in play, so only player 2's file is written.
    t.game.world.inPlay = {false, false, true, false};
    t.game.world.currentDay = 9;
    t.game.world.startupMessage = "old message";
    t.game.clans[2].name = "Titania's followers";
    t.game.clans[2].score = 14;
    // The message was changed in the file during the run: the file's message is kept.
    t.writeFile("core\\main.txt", "\"Hello wayfarers\"\r\n3\r\n8\r\n");
    t.writeFile("core\\towntxt.txt", "old board");
    t.writeFile("core\\towntxt2.txt", "new board");
    // saveWorld waits for a key, which is why one is typed here and why none is left afterwards.
    t.keys.type("x");
    saveWorld(*t);
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_FALSE(t.fileExists(playerFileName(1)));
    EXPECT_FALSE(t.fileExists(playerFileName(3)));
    ASSERT_TRUE(t.fileExists(playerFileName(2)));
    TestGame again(3);
    again.writeFile(playerFileName(2), t.readFile(playerFileName(2)));
    loadPlayer(*again, 2, playerFileName(2));
    EXPECT_EQ(again.player(2).name.str(), "Player 2");
    EXPECT_EQ(again.player(2).checksum, 17481);
    // Clan files 1 to 4 are written; there is no clan file 0.
    for (int c = 1; c <= 4; ++c) EXPECT_TRUE(t.fileExists("core\\clans\\clan" + std::to_string(c) + ".txt")) << c;
    EXPECT_FALSE(t.fileExists("core\\clans\\clan0.txt"));
    EXPECT_EQ(t.readFile("core\\clans\\clan2.txt").substr(0, 27), "\"Titania's followers\"\r\n14\r\n");
    // The file's message and second line are kept, and the third line becomes the current day (8
    // becomes 9).
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Hello wayfarers\"\r\n3\r\n9\r\n");
    // The working board replaces the main board and is then removed.
    EXPECT_EQ(t.readFile("core\\towntxt.txt"), "new board");
    EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
    EXPECT_FALSE(t.fileExists("core\\towntxt0.txt"));
}

// In maintenance mode every player is saved, whether or not they are in play.
TEST(SaveWorld, MaintenanceModeSavesEveryPlayer) {
    TestGame t(3);
    for (int i = 1; i <= 3; ++i) t.player(i) = newCharacter();
    t.game.world.maintenanceMode = true;
    t.writeFile("core\\main.txt", "\"m\"\r\n3\r\n1\r\n");
    t.keys.type("x");
    saveWorld(*t);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(t.fileExists(playerFileName(i))) << i;
}
