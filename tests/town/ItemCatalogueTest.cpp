/*
 * Checks how the three catalogue files (primary weapons, secondary weapons and armours) are read
 * into the item tables, how a broken or missing file refuses the world with a one-line message,
 * and how describeItem lays out an item's figures. Each file starts with an entry count, followed
 * by eight fields per entry in a fixed order. The helpers build such files with predictable names
 * and numbers. sizeItemTables must run before the loads: it fixes the table sizes, and the loads
 * only fill them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Colours.h"
#include "game/RunEnd.h"
#include "run/Startup.h"
#include "support/TestGame.h"
#include "town/ItemCatalogue.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// One weapon line in file order: name, description, accuracy, damage, defence, type, special, value.
std::string weaponLine(const std::string& name, int accuracy, int damage, int defence, int type, int special,
                       int value) {
    return "\"" + name + "\",\"about " + name + "\"," + std::to_string(accuracy) + "," + std::to_string(damage) + "," +
           std::to_string(defence) + "," + std::to_string(type) + "," + std::to_string(special) + "," +
           std::to_string(value) + "\r\n";
}

// Entry i is named "W" followed by i, with accuracy i, damage 10 + i, defence 20 + i and value 100
// × i. Its damage type cycles through 1 to 3 and its special through 0 to 3, so every entry tells
// apart.
std::string weaponFile(int count) {
    std::string file = std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i)
        file += weaponLine("W" + std::to_string(i), i, 10 + i, 20 + i, 1 + i % 3, i % 4, 100 * i);
    return file;
}

std::string armourLine(const std::string& name, int bash, int cut, int pierce, int type, int special, int value) {
    return "\"" + name + "\",\"about " + name + "\"," + std::to_string(bash) + "," + std::to_string(cut) + "," +
           std::to_string(pierce) + "," + std::to_string(type) + "," + std::to_string(special) + "," +
           std::to_string(value) + "\r\n";
}

// Armour entry i has defences i, 2i and 3i, type 5, special 6 and value 50 × i.
std::string armourFile(int count) {
    std::string file = std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) file += armourLine("A" + std::to_string(i), i, 2 * i, 3 * i, 5, 6, 50 * i);
    return file;
}

// The defaults give each file three valid entries, so a test can overwrite one file and any
// refusal points only at that file.
void writeCatalogue(TestGame& t, int primaries = 3, int secondaries = 3, int armours = 3) {
    t.writeFile("core\\weps.txt", weaponFile(primaries));
    t.writeFile("core\\weps2.txt", weaponFile(secondaries));
    t.writeFile("core\\arm.txt", armourFile(armours));
}

void loadCatalogue(TestGame& t) {
    sizeItemTables(*t);
    loadArmourCatalogue(*t);
    loadWeaponCatalogue(*t, PRIMARY_WEAPON);
    loadWeaponCatalogue(*t, SECONDARY_WEAPON);
}

// The refusal's one line, or "" when the catalogue was accepted.
std::string refusal(TestGame& t) {
    // Only WorldUnplayable is turned into its message; any other exception still fails the test.
    try {
        loadCatalogue(t);
    } catch (const WorldUnplayable& refused) {
        return refused.message;
    }
    return "";
}

}  // namespace

// 20 primary and 12 secondary weapons size both weapon tables to 20. Entries 12 to 19 of the
// secondary table hold empty texts and zero figures. Armour keeps its own count.
TEST(ItemCatalogue, BothWeaponClassesGetTheLargerCountAndTheShorterOneStaysBlank) {
    TestGame t;
    writeCatalogue(t, 20, 12, 13);
    loadCatalogue(t);
    ASSERT_EQ(t.game.items.weapons[PRIMARY_WEAPON].size(), 20u);
    ASSERT_EQ(t.game.items.weapons[SECONDARY_WEAPON].size(), 20u);
    EXPECT_EQ(t.game.items.armourCount(), 13);
    EXPECT_EQ(t.game.items.weapon(SECONDARY_WEAPON, 11).name.str(), "W11");
    for (int n = 12; n < 20; ++n) {
        const WeaponRecord& blank = t.game.items.weapon(SECONDARY_WEAPON, n);
        EXPECT_TRUE(blank.name.empty()) << n;
        EXPECT_TRUE(blank.description.empty()) << n;
        EXPECT_EQ(blank.damage + blank.defence + blank.accuracy + blank.damageType + blank.special + blank.value, 0)
            << n;
    }
    EXPECT_EQ(t.game.items.weapon(PRIMARY_WEAPON, 19).name.str(), "W19");
}

// An armour's three defences land in defence[1] to defence[3], in file order of bashing, cutting
// and piercing.
TEST(ItemCatalogue, FieldsInFileOrderLandInTheirRecordFields) {
    TestGame t;
    writeCatalogue(t);
    t.writeFile("core\\weps.txt",
                "2\r\n" + weaponLine("Fists", 0, 0, 0, 1, 0, 0) + weaponLine("Sword", 11, 22, 33, 2, 1, 440));
    t.writeFile("core\\arm.txt",
                "2\r\n" + armourLine("None", 0, 0, 0, 0, 0, 0) + armourLine("Mail", 7, 8, 9, 4, 3, 250));
    loadCatalogue(t);
    const WeaponRecord& sword = t.game.items.weapon(PRIMARY_WEAPON, 1);
    EXPECT_EQ(sword.name.str(), "Sword");
    EXPECT_EQ(sword.description.str(), "about Sword");
    EXPECT_EQ(sword.accuracy, 11);
    EXPECT_EQ(sword.damage, 22);
    EXPECT_EQ(sword.defence, 33);
    EXPECT_EQ(sword.damageType, 2);
    EXPECT_EQ(sword.special, 1);
    EXPECT_EQ(sword.value, 440);
    const ArmourRecord& mail = t.game.items.armour(1);
    EXPECT_EQ(mail.name.str(), "Mail");
    EXPECT_EQ(mail.description.str(), "about Mail");
    EXPECT_EQ(mail.defence[1], 7);
    EXPECT_EQ(mail.defence[2], 8);
    EXPECT_EQ(mail.defence[3], 9);
    EXPECT_EQ(mail.armourType, 4);
    EXPECT_EQ(mail.special, 3);
    EXPECT_EQ(mail.value, 250);
}

// A quoted field may hold a comma, and one field per line reads the same as comma-separated
// fields.
TEST(ItemCatalogue, OneFieldPerLineReadsTheSameAsCommaSeparated) {
    TestGame t;
    writeCatalogue(t);
    t.writeFile("core\\weps2.txt", "1\r\nDagger\r\n\"small, sharp\"\r\n5\r\n6\r\n7\r\n3\r\n2\r\n90\r\n");
    loadCatalogue(t);
    const WeaponRecord& dagger = t.game.items.weapon(SECONDARY_WEAPON, 0);
    EXPECT_EQ(dagger.name.str(), "Dagger");
    EXPECT_EQ(dagger.description.str(), "small, sharp");
    EXPECT_EQ(dagger.accuracy, 5);
    EXPECT_EQ(dagger.value, 90);
}

// Texts are cut, not refused: armour names to 20 characters, weapon names to 32 and descriptions
// to 128. The fields after a long text are still read in place, as the value 6 shows.
TEST(ItemCatalogue, LongTextsAreCutToTheirFieldWidths) {
    TestGame t;
    writeCatalogue(t);
    const std::string armourName(25, 'a');
    const std::string weaponName(40, 'w');
    const std::string description(200, 'd');
    t.writeFile("core\\arm.txt", "1\r\n\"" + armourName + "\",\"" + description + "\",1,2,3,4,5,6\r\n");
    t.writeFile("core\\weps.txt", "1\r\n\"" + weaponName + "\",\"" + description + "\",1,2,3,1,0,6\r\n");
    loadCatalogue(t);
    EXPECT_EQ(t.game.items.armour(0).name.str(), std::string(20, 'a'));
    EXPECT_EQ(t.game.items.armour(0).description.str(), std::string(128, 'd'));
    EXPECT_EQ(t.game.items.weapon(PRIMARY_WEAPON, 0).name.str(), std::string(32, 'w'));
    EXPECT_EQ(t.game.items.armour(0).value, 6);
}

// With three entries, 3, 4 and -1 are outside the table just as the int16 extremes are, and all
// read as entry 0.
TEST(ItemCatalogue, NumbersOutsideTheTablesReadAsEntryZero) {
    TestGame t;
    writeCatalogue(t, 3, 3, 3);
    loadCatalogue(t);
    for (int n : {-1, 3, 4, 32767, -32768}) {
        EXPECT_EQ(t.game.items.weapon(PRIMARY_WEAPON, n).name.str(), "W0") << n;
        EXPECT_EQ(t.game.items.weapon(SECONDARY_WEAPON, n).name.str(), "W0") << n;
        EXPECT_EQ(t.game.items.armour(n).name.str(), "A0") << n;
    }
}

// Each message names the file, then the line when a field cannot be read as a number, then the
// field and entry. The count must be at least 1, and a number must be a whole int16, so "40000"
// and "2.5" are refused. The unquoted comma makes "heavy" the description and " blunt" the
// accuracy.
TEST(ItemCatalogue, ABrokenCatalogueRefusesTheWorldNamingTheFileAndTheFault) {
    struct Case {
        const char* file;
        std::string contents;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"core\\weps.txt", "", "core\\weps.txt: the file ends before the entry count"},
        {"core\\weps2.txt", "0\r\n", "core\\weps2.txt: the entry count is 0; at least 1 entry is needed"},
        {"core\\arm.txt", "-3\r\n", "core\\arm.txt: the entry count is -3; at least 1 entry is needed"},
        {"core\\arm.txt", "many\r\n",
         "core\\arm.txt: line 1: the entry count is \"many\", not a whole number from -32768 to 32767"},
        {"core\\weps.txt", "3\r\n" + weaponLine("A", 1, 1, 1, 1, 0, 1) + "\"B\",\"b\",1,2\r\n",
         "core\\weps.txt: the file ends before the defence of entry 1"},
        {"core\\weps.txt", "2\r\n" + weaponLine("A", 1, 1, 1, 1, 0, 1),
         "core\\weps.txt: the file ends before the name of entry 1"},
        // An unquoted comma in a description shifts every later field.
        {"core\\weps2.txt", "1\r\n\"Club\",heavy, blunt,1,2,3,1,0,5\r\n",
         "core\\weps2.txt: line 2: the accuracy of entry 0 is \"blunt\", not a whole number from -32768 to 32767"},
        {"core\\arm.txt", "1\r\n\"Hide\",\"\",1,2,40000,0,0,5\r\n",
         "core\\arm.txt: line 2: the defence against piercing of entry 0 is \"40000\", not a whole number from -32768 to "
         "32767"},
        {"core\\arm.txt", "1\r\n\"Hide\",\"\",1,2,3,0,0,2.5\r\n",
         "core\\arm.txt: line 2: the value of entry 0 is \"2.5\", not a whole number from -32768 to 32767"},
    };
    for (const auto& c : cases) {
        TestGame t;
        writeCatalogue(t);
        t.writeFile(c.file, c.contents);
        EXPECT_EQ(refusal(t), c.message) << c.contents;
    }
}

TEST(ItemCatalogue, AMissingFileRefusesTheWorld) {
    for (const char* file : {"core\\weps.txt", "core\\weps2.txt", "core\\arm.txt"}) {
        TestGame t;
        writeCatalogue(t);
        ASSERT_TRUE(t.game.io.files.remove(file));
        EXPECT_EQ(refusal(t), std::string(file) + ": the file is missing or cannot be read");
    }
}

// Blanks around a number, a leading plus and a quoted number are all accepted, and -32768 is read
// as a value.
TEST(ItemCatalogue, NumbersMayCarrySignsAndBlanks) {
    TestGame t;
    writeCatalogue(t);
    t.writeFile("core\\arm.txt", " 1 \r\n\"Hide\",\"\", -4 ,+2,\"3\",0,0,-32768\r\n");
    EXPECT_EQ(refusal(t), "");
    EXPECT_EQ(t.game.items.armour(0).defence[1], -4);
    EXPECT_EQ(t.game.items.armour(0).defence[2], 2);
    EXPECT_EQ(t.game.items.armour(0).defence[3], 3);
    EXPECT_EQ(t.game.items.armour(0).value, -32768);
}

// The catalogue is refused during playGame before towntxt2.txt is created, and main.txt is left as
// written.
TEST(ItemCatalogue, StartUpStopsOnABrokenCatalogueBeforeWritingAnything) {
    TestGame t;
    t.writeFile("core\\main.txt", "\"Welcome\"\r\n4\r\n12\r\n");
    t.writeFile("core\\towntxt.txt", "1\r\n8,\"hello\"\r\n");
    writeCatalogue(t);
    t.writeFile("core\\weps2.txt", "2\r\n" + weaponLine("A", 1, 1, 1, 1, 0, 1));
    t.keys.type("z");
    t.keys.typeLine("yes");
    try {
        playGame(*t);
        FAIL() << "the world was accepted";
    } catch (const WorldUnplayable& refused) {
        EXPECT_EQ(refused.message, "core\\weps2.txt: the file ends before the name of entry 1");
    }
    EXPECT_FALSE(t.fileExists("core\\towntxt2.txt"));
    EXPECT_EQ(t.readFile("core\\main.txt"), "\"Welcome\"\r\n4\r\n12\r\n");
}

// The tables are sized from 2-entry files. The files are then rewritten with 5 entries each, and
// loading fills only the 2 sized entries. A weapon class of 3 leaves both weapon tables at that
// size.
TEST(ItemCatalogue, LoadingKeepsWithinTheTablesSizedAtStartUp) {
    TestGame t;
    writeCatalogue(t, 2, 2, 2);
    sizeItemTables(*t);
    writeCatalogue(t, 5, 5, 5);
    loadArmourCatalogue(*t);
    loadWeaponCatalogue(*t, PRIMARY_WEAPON);
    loadWeaponCatalogue(*t, SECONDARY_WEAPON);
    loadWeaponCatalogue(*t, 3);
    EXPECT_EQ(t.game.items.weapons[PRIMARY_WEAPON].size(), 2u);
    EXPECT_EQ(t.game.items.armourCount(), 2);
    EXPECT_EQ(t.game.items.weapon(PRIMARY_WEAPON, 1).name.str(), "W1");
    EXPECT_EQ(t.game.items.armour(1).name.str(), "A1");
}

// Entries 0 and 2 share one layout: the name with trailing blanks dropped, each defence label
// above its figure, then type, special and value. A positive figure gets a leading blank, while -8
// gets none. The text keeps the colour set before the call. With no key queued, the wait throws
// ScriptExhausted and leaves the screen as drawn.
TEST(ItemDescription, ArmourShowsItsRawFiguresInTheConsoleNumberFormat) {
    for (int number : {0, 2}) {
        TestGame t;
        writeCatalogue(t);
        t.writeFile("core\\arm.txt", "3\r\n" + armourLine("Nothing   ", 0, 0, 0, 0, 0, 0) +
                                         armourLine("Hide", 1, 2, 3, 4, 5, 6) +
                                         armourLine("Plate  ", 12, -8, 30, 2, 7, 1500));
        loadCatalogue(t);
        t.game.io.screen.setColour(COLOUR_LIGHT_BLUE);
        // Without a key the screen stays as it is at the key wait.
        EXPECT_THROW(describeItem(*t, KIND_ARMOUR, static_cast<int16_t>(number)), ScriptExhausted);
        const std::vector<std::string> expected =
            number == 0 ? std::vector<std::string>{"Nothing",     "Defence: Bashing",  " 0", "Defence: cutting",
                                                   " 0",          "Defence: piercing", " 0", "Type:  0",
                                                   "Special:  0", "Value:  0"}
                        : std::vector<std::string>{"Plate",       "Defence: Bashing",  " 12", "Defence: cutting",
                                                   "-8",          "Defence: piercing", " 30", "Type:  2",
                                                   "Special:  7", "Value:  1500"};
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(t.rowText(10 + static_cast<int>(i)), expected[i]) << i;
        EXPECT_EQ(t.rowText(20), "Press any key.");
        EXPECT_EQ(t.colourAt(10, 1), COLOUR_LIGHT_BLUE);
    }
}

// Weapons show damage, accuracy and defence in that order, unlike the file order. Primary entry 2
// shows damage 10 + 2 = 12.
TEST(ItemDescription, WeaponsOfBothClassesShowTheirFigures) {
    TestGame t;
    writeCatalogue(t);
    t.writeFile("core\\weps2.txt",
                "2\r\n" + weaponLine("Kick", 0, 0, 0, 1, 0, 0) + weaponLine("Sling ", 9, 14, 2, 1, 2, 75));
    loadCatalogue(t);
    EXPECT_THROW(describeItem(*t, KIND_SECONDARY_WEAPON, 1), ScriptExhausted);
    const std::vector<std::string> expected = {"Sling",    "Damage:  14", "Accuracy:  9", "Defence:  2",
                                               "Type:  1", "Special:  2", "Value:  75"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(t.rowText(10 + static_cast<int>(i)), expected[i]) << i;
    t.keys.type("x");
    describeItem(*t, KIND_PRIMARY_WEAPON, 2);
    EXPECT_EQ(t.rowText(10), "W2");
    EXPECT_EQ(t.rowText(11), "Damage:  12");
}

// Kind 4 is none of the three kinds, so the old text on row 15 is cleared and nothing but the key
// wait follows.
TEST(ItemDescription, AnUnknownKindClearsTheScreenAndOnlyWaitsForAKey) {
    TestGame t;
    writeCatalogue(t);
    loadCatalogue(t);
    t.game.io.screen.locate(15, 1);
    t.game.io.screen.print("old text");
    t.keys.type("x");
    describeItem(*t, 4, 1);
    // At the window's top row the key wait has no row above to blank, so its prompt stays.
    EXPECT_EQ(t.windowText(), "Press any key.\n" + std::string(20, '\n'));
    EXPECT_EQ(t.keys.pending(), 0u);
}

// The sample world's files must load without refusal and hold at least 15 weapons and 13 armours.
TEST(ItemCatalogue, TheSampleWorldsCatalogueLoadsWithEveryEntryTheShopsOffer) {
    TestGame t;
    for (const char* name : {"weps.txt", "weps2.txt", "arm.txt"}) {
        std::ifstream in(std::filesystem::path(WAYFARERS_SOURCE_DIR) / "data" / "core" / name, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        t.writeFile(std::string("core\\") + name, contents.str());
    }
    EXPECT_EQ(refusal(t), "");
    EXPECT_GE(t.game.items.weaponCount(), 15);
    EXPECT_GE(t.game.items.armourCount(), 13);
}
