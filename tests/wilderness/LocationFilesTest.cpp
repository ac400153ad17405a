/*
 * Checks the readers that fill location records, the character encounter and player record 0 from
 * comma-separated text files in a TestGame folder. loadLocations fills game.locations from one loc
 * file per location number. loadCharacterEncounter fills game.encounter from one ch file.
 * chooseEnemy takes a location's enemyListFile, draws a name with the test random source and loads
 * that foe file into record 0. Each failure case expects a single notice on row 10, one key wait
 * and earlier data left as it was.
 */
#include <gtest/gtest.h>

#include "game/RunEnd.h"
#include "players/PlayerFiles.h"
#include "support/SecretOutside.h"
#include "support/TestGame.h"
#include "wilderness/LocationFiles.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// A location file with every value given; the actions' values in file order.
const char* const fullLocation =
    "7,\"spare words\",\"A dark forest, full of noises.\",150,1,2,1,\"foe\\elist2.txt\"\r\n"
    "1,\"Read the sign\",\"The sign says: beware\",25,\"r\",900,800,4\r\n"
    "2,\"Walk to the cave\",\"120\",5,\"c\",0,2400,0\r\n"
    "3,\"Talk to the hermit\",\"7\",0,\"h\",600,600,10\r\n"
    "9,\"\",\"\",0,\"\",-5,3,-1\r\n";

// True when the text appears anywhere in the whole current window, not just one row.
bool shows(const TestGame& t, std::string_view text) { return t.windowText().find(text) != std::string::npos; }

}  // namespace

// The first eight values fill the location's own fields, and each later group of eight fills one
// action, starting at actions[1]. Within an action the value (25 for the sign) comes before the
// key ("r"), so reading those two in the other order fails here.
TEST(LoadLocations, ReadsEveryValueInFileOrderWithTheKeyAfterTheValue) {
    TestGame t;
    t.writeFile("core\\loc\\loc4.txt", fullLocation);
    loadLocations(*t);
    const LocationRecord& l = t.game.locations[4];
    EXPECT_EQ(l.spareNumber, 7);
    EXPECT_EQ(l.spareText.str(), "spare words");
    EXPECT_EQ(l.description.str(), "A dark forest, full of noises.");
    EXPECT_EQ(l.townDistance, 150);
    EXPECT_EQ(l.canSleep, 1);
    EXPECT_EQ(l.canFight, 2);
    EXPECT_EQ(l.canFightPlayers, 1);
    EXPECT_EQ(l.enemyListFile.str(), "foe\\elist2.txt");
    struct Expected {
        int16_t type;
        const char* label;
        const char* text;
        int16_t value;
        const char* key;
        int16_t openFrom, openFor, maxLevel;
    };
    const Expected actions[] = {{1, "Read the sign", "The sign says: beware", 25, "r", 900, 800, 4},
                                {2, "Walk to the cave", "120", 5, "c", 0, 2400, 0},
                                {3, "Talk to the hermit", "7", 0, "h", 600, 600, 10},
                                {9, "", "", 0, "", -5, 3, -1}};
    // Actions start at 1, so actions[a] is checked against row a - 1 of the expected table.
    for (std::size_t a = 1; a <= 4; ++a) {
        const LocationAction& got = l.actions[a];
        const Expected& e = actions[a - 1];
        EXPECT_EQ(got.actionType, e.type) << a;
        EXPECT_EQ(got.label.str(), e.label) << a;
        EXPECT_EQ(got.text.str(), e.text) << a;
        EXPECT_EQ(got.value, e.value) << a;
        EXPECT_EQ(got.key.str(), e.key) << a;
        EXPECT_EQ(got.openFrom, e.openFrom) << a;
        EXPECT_EQ(got.openFor, e.openFor) << a;
        EXPECT_EQ(got.maxLevel, e.maxLevel) << a;
    }
}

// Files are found by location number, and the upper-case LOC13.TXT still fills location 13.
// Numbers with no file, 0 and 1 included, keep a blank record: empty texts, zeros and no action
// keys.
TEST(LoadLocations, EachFileFillsItsOwnLocationAndMissingOnesStayBlank) {
    TestGame t;
    // All values sit on one line, so commas alone separate the values, in order.
    t.writeFile("core\\loc\\loc2.txt", "0,\"\",\"The forest\",100,1,1,1,\"foe\\a.txt\"");
    t.writeFile("core\\loc\\LOC13.TXT", "0,\"\",\"The deepest cave\",0,0,1,0,\"foe\\b.txt\"");
    loadLocations(*t);
    EXPECT_EQ(t.game.locations[2].description.str(), "The forest");
    EXPECT_EQ(t.game.locations[13].description.str(), "The deepest cave");
    EXPECT_EQ(t.game.locations[13].canFight, 1);
    for (int n : {0, 1, 3, 7, 12}) {
        const LocationRecord& l = t.game.locations[static_cast<std::size_t>(n)];
        EXPECT_TRUE(l.description.empty()) << n;
        EXPECT_EQ(l.townDistance, 0) << n;
        EXPECT_EQ(l.canSleep, 0) << n;
        EXPECT_EQ(l.actions[1].key.str(), "") << n;
    }
}

// Each text is cut to its field's length: spare text 128, description 512, enemy list name 16,
// action label 32, action text 256 and key 1 character.
TEST(LoadLocations, CutsLongTextsToTheirFieldsAndKeepsWhatAShortFileLeavesOut) {
    TestGame t;
    const std::string longText(600, 'd');
    // Values set before loading show that a file ending early leaves the rest of the record
    // untouched instead of clearing it.
    t.game.locations[5].actions[2].label = "kept";
    t.game.locations[5].actions[2].maxLevel = 33;
    // After the location's eight values and one full action, the lone 2 is action 2's type; its
    // label and maxLevel get no values from the file.
    t.writeFile("core\\loc\\loc5.txt", "1,\"" + std::string(200, 's') + "\",\"" + longText +
                                           "\",1,1,1,1,\"foe\\a-very-long-list-name.txt\",1,\"" + std::string(40, 'l') +
                                           "\",\"" + std::string(300, 't') + "\",0,\"key\",0,0,0\r\n2");
    loadLocations(*t);
    const LocationRecord& l = t.game.locations[5];
    EXPECT_EQ(l.spareText.str(), std::string(128, 's'));
    EXPECT_EQ(l.description.str(), std::string(512, 'd'));
    EXPECT_EQ(l.enemyListFile.str(), "foe\\a-very-long-");
    EXPECT_EQ(l.actions[1].label.str(), std::string(32, 'l'));
    EXPECT_EQ(l.actions[1].text.str(), std::string(256, 't'));
    EXPECT_EQ(l.actions[1].key.str(), "k");
    EXPECT_EQ(l.actions[2].actionType, 2);
    EXPECT_EQ(l.actions[2].label.str(), "kept");
    EXPECT_EQ(l.actions[2].maxLevel, 33);
}

// Eight values in order: offer, refusal, spare text, condition kind, condition value as text, text
// colour, move switch and destination as text.
TEST(LoadCharacterEncounter, ReadsTheEightValuesAndReplacesAnEarlierEncounter) {
    TestGame t;
    t.writeFile("core\\loc\\ch7.txt",
                "\"Pay me, and I will row you across.\",\"Come back with money.\",\"spare\",1,\"30\",11,1,\"6\"\r\n");
    // This file gives only two values, yet every later field reads empty or zero afterwards. The
    // encounter is therefore cleared before each read, unlike the location records.
    t.writeFile("core\\loc\\ch8.txt", "\"Welcome, old friend.\",\"You are too young.\"\r\n");
    ASSERT_TRUE(loadCharacterEncounter(*t, 7));
    const CharacterEncounter& e = t.game.encounter;
    EXPECT_EQ(e.offerText.str(), "Pay me, and I will row you across.");
    EXPECT_EQ(e.refusalText.str(), "Come back with money.");
    EXPECT_EQ(e.spareText.str(), "spare");
    EXPECT_EQ(e.conditionKind, 1);
    EXPECT_EQ(e.conditionValue.str(), "30");
    EXPECT_EQ(e.textColour, 11);
    EXPECT_EQ(e.movesPlayer, 1);
    EXPECT_EQ(e.destination.str(), "6");

    ASSERT_TRUE(loadCharacterEncounter(*t, 8));
    EXPECT_EQ(e.offerText.str(), "Welcome, old friend.");
    EXPECT_EQ(e.refusalText.str(), "You are too young.");
    EXPECT_EQ(e.spareText.str(), "");
    EXPECT_EQ(e.conditionKind, 0);
    EXPECT_EQ(e.conditionValue.str(), "");
    EXPECT_EQ(e.textColour, 0);
    EXPECT_EQ(e.movesPlayer, 0);
    EXPECT_EQ(e.destination.str(), "");
    EXPECT_EQ(t.windowText().find_first_not_of("\n"), std::string::npos);  // nothing said
}

// A missing file returns false, puts one line naming the path on row 10 with row 11 left empty,
// waits for exactly one key and keeps the earlier encounter's offer.
TEST(LoadCharacterEncounter, AMissingFileIsNamedInOneLineAndGivesNoEncounter) {
    TestGame t;
    t.game.encounter.offerText = "earlier";
    t.keys.type("x");
    EXPECT_FALSE(loadCharacterEncounter(*t, 9));
    EXPECT_EQ(t.rowText(10), "Nobody is here to meet: core\\loc\\ch9.txt cannot be read.");
    EXPECT_EQ(t.rowText(11), "");
    EXPECT_EQ(t.keys.pending(), 0u);
    EXPECT_EQ(t.game.encounter.offerText.str(), "earlier");
}

// The index is int(draw * count). With a count of 3, 0.33 gives 0.99 and index 0 (rat), 0.34 gives
// 1.02 and index 1 (bat), and 0.67 gives 2.01 and index 2. The last two cases draw a name that has
// no file, so they must fail with a notice.
TEST(ChooseEnemy, DrawsEachNameOfTheListEquallyByIntOfRndTimesCount) {
    struct Case {
        double draw;
        const char* present;  // the only enemy file that exists
        bool found;
    };
    const Case cases[] = {{0.0, "rat", true},      {0.33, "rat", true},      {0.34, "bat", true}, {0.66, "bat", true},
                          {0.67, "cat.txt", true}, {0.999, "cat.txt", true}, {0.5, "rat", false}, {0.1, "bat", false}};
    for (const Case& c : cases) {
        TestGame t;
        t.game.locations[6].enemyListFile = "foe\\elist6.txt";
        t.writeFile("foe\\elist6.txt", "3\r\n\"rat\"\r\n\"bat\"\r\n\"cat.txt\"\r\n");
        t.writeFile(std::string("foe\\") + c.present, "enemy");
        t.random.push(c.draw);
        if (!c.found) t.keys.type("x");
        EXPECT_EQ(chooseEnemy(*t, 6), c.found) << c.draw << " " << c.present;
        EXPECT_EQ(t.random.pending(), 0u);
        EXPECT_EQ(t.keys.pending(), 0u);
        if (!c.found) {
            EXPECT_TRUE(shows(t, "Nothing to hunt: the enemy file foe\\")) << t.dump();
        }
    }
}

// A count of 1 ignores any further names, so every draw picks goblin.txt although missing.txt has
// no file. The upper-case list name still finds the lower-case file.
TEST(ChooseEnemy, AListOfOneAlwaysGivesItsFirstName) {
    for (double draw : {0.0, 0.5, 0.9999}) {
        TestGame t;
        t.game.locations[2].enemyListFile = "FOE\\ELIST.TXT";
        t.writeFile("foe\\elist.txt", "1,\"goblin.txt\",\"missing.txt\"");
        t.writeFile("foe\\goblin.txt", "enemy");
        t.random.push(draw);
        EXPECT_TRUE(chooseEnemy(*t, 2)) << draw;
    }
}

// Each broken list ends the hunt with one line on row 10. A count of zero or less, or an empty
// file, is rejected before any draw. A short list is rejected after one draw, as are names that
// climb out with .., start at the root, carry a drive prefix, escape through forward slashes, are
// empty, or have no file.
TEST(ChooseEnemy, ABrokenListNamesItselfInOneLineAndStartsNoFight) {
    struct Case {
        const char* listName;
        const char* list;  // nullptr: no list file at all
        int draws;
        const char* notice;
    };
    const Case cases[] = {
        {"foe\\elist3.txt", nullptr, 0, "Nothing to hunt: the enemy list foe\\elist3.txt cannot be read."},
        {"", nullptr, 0, "Nothing to hunt: core\\loc\\loc3.txt names no enemy list."},
        {"foe\\e.txt", "0,\"rat\"", 0, "Nothing to hunt: the enemy list foe\\e.txt names no enemies."},
        {"foe\\e.txt", "-2,\"rat\"", 0, "Nothing to hunt: the enemy list foe\\e.txt names no enemies."},
        {"foe\\e.txt", "", 0, "Nothing to hunt: the enemy list foe\\e.txt names no enemies."},
        {"foe\\e.txt", "3,\"rat\",\"bat\"", 1,
         "Nothing to hunt: the enemy list foe\\e.txt names fewer enemies than it counts."},
        {"foe\\e.txt", "1,\"..\\core\\player1.sav\"", 1,
         "Nothing to hunt: foe\\e.txt names \"..\\core\\player1.sav\", outside the foe folder."},
        {"foe\\e.txt", "1,\"\\etc\\passwd\"", 1,
         "Nothing to hunt: foe\\e.txt names \"\\etc\\passwd\", outside the foe folder."},
        {"foe\\e.txt", "1,\"C:rat\"", 1, "Nothing to hunt: foe\\e.txt names \"C:rat\", outside the foe folder."},
        {"foe\\e.txt", "1,\"sub/../../x\"", 1,
         "Nothing to hunt: foe\\e.txt names \"sub/../../x\", outside the foe folder."},
        {"foe\\e.txt", "1,\"\"", 1, "Nothing to hunt: foe\\e.txt names \"\", outside the foe folder."},
        {"foe\\e.txt", "1,\"ghost.txt\"", 1, "Nothing to hunt: the enemy file foe\\ghost.txt cannot be read."},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.game.locations[3].enemyListFile = c.listName;
        if (c.list != nullptr) t.writeFile("foe\\e.txt", c.list);
        t.writeFile("core\\player1.sav", "player");
        // On the short list 0.9 gives int(0.9 * 3) = 2, one past its two names.
        for (int i = 0; i < c.draws; ++i) t.random.push(0.9);
        t.keys.type("x");
        EXPECT_FALSE(chooseEnemy(*t, 3)) << c.notice;
        EXPECT_EQ(t.rowText(10), c.notice);
        EXPECT_EQ(t.rowText(11), "") << t.dump();
        EXPECT_EQ(t.random.pending(), 0u) << c.notice;
        EXPECT_EQ(t.keys.pending(), 0u) << c.notice;
    }
}

// Locations 0, 1, 14 and -3 have no list to name. The notice joins numberAsText's form of the
// number straight after the word.
TEST(ChooseEnemy, ALocationOutsideTheWildernessHasNothingToFight) {
    for (int16_t location : {int16_t{0}, int16_t{1}, int16_t{14}, int16_t{-3}}) {
        TestGame t;
        t.keys.type("x");
        EXPECT_FALSE(chooseEnemy(*t, location)) << location;
        EXPECT_EQ(t.rowText(10), "Nothing to hunt: location" + numberAsText(location) + " has no enemy list.");
    }
}

// Two foe files are made with savePlayer through record 0, which is then cleared. 0.75 * 2 gives
// index 1 (Bat) and 0.25 * 2 gives index 0 (Rat). Record 0 takes the drawn file's values, strength
// included.
TEST(ChooseEnemy, LoadsTheDrawnEnemyIntoRecordZero) {
    TestGame t;
    for (const char* name : {"Rat", "Bat"}) {
        PlayerRecord& enemy = t.player(0);
        enemy = PlayerRecord{};
        enemy.name = name;
        enemy.health = 12;
        enemy.strength = name[0] == 'R' ? 5 : 9;
        ASSERT_TRUE(savePlayer(*t, 0, std::string("foe\\") + name + ".txt"));
    }
    t.player(0) = PlayerRecord{};
    t.game.locations[8].enemyListFile = "foe\\elist8.txt";
    t.writeFile("foe\\elist8.txt", "2,\"Rat.txt\",\"Bat.txt\"");
    t.random.push(0.75);
    ASSERT_TRUE(chooseEnemy(*t, 8));
    EXPECT_EQ(t.player(0).name.trimmed(), "Bat");
    EXPECT_EQ(t.player(0).strength, 9);
    t.random.push(0.25);
    ASSERT_TRUE(chooseEnemy(*t, 8));
    EXPECT_EQ(t.player(0).name.trimmed(), "Rat");
    EXPECT_EQ(t.player(0).strength, 5);
}

// In maintenance mode the loaded enemy is saved back, so a file with bare line feeds comes back as
// savePlayer's exact bytes; outside that mode the file stays as it was.
TEST(ChooseEnemy, InTheMaintenanceModeTheEnemyFileIsWrittenStraightBack) {
    TestGame t;
    t.player(0).name = "Wolf";
    ASSERT_TRUE(savePlayer(*t, 0, "foe\\wolf.txt"));
    const std::string written = t.readFile("foe\\wolf.txt");
    // A file written by hand, in the same values but another spelling, is rewritten in the game's form.
    std::string handWritten = written;
    // Each CRLF becomes a lone LF. Searching again from at is fine because the LF now there cannot
    // start a CRLF.
    for (std::size_t at = handWritten.find("\r\n"); at != std::string::npos; at = handWritten.find("\r\n", at)) {
        handWritten.replace(at, 2, "\n");
    }
    // Guards that the saved form really uses CRLF; otherwise the comparison below would prove
    // nothing.
    ASSERT_NE(handWritten, written);
    for (bool maintenanceMode : {false, true}) {
        t.writeFile("foe\\wolf.txt", handWritten);
        t.game.world.maintenanceMode = maintenanceMode;
        t.game.locations[2].enemyListFile = "foe\\e.txt";
        t.writeFile("foe\\e.txt", "1,\"wolf.txt\"");
        t.random.push(0.0);
        ASSERT_TRUE(chooseEnemy(*t, 2));
        EXPECT_EQ(t.readFile("foe\\wolf.txt"), maintenanceMode ? written : handWritten) << maintenanceMode;
    }
}

// An enemy file, an enemy list or a character file linked to a private file outside the world is
// never read: the hunt or the meeting is called off in one line, and the linked file is not shown.
TEST(ChooseEnemy, FilesLinkedOutOfTheWorldAreNeverReadOrShown) {
    const wayfarers::testing::SecretOutside secret;
    struct Case {
        const char* linked;
        const char* notice;
    };
    const Case cases[] = {
        {"foe\\rat.txt", "Nothing to hunt: the enemy file foe\\rat.txt cannot be read."},
        {"foe\\elist6.txt", "Nothing to hunt: the enemy list foe\\elist6.txt cannot be read."},
    };
    // Both the drawn enemy file and the list itself are tried as the link. Each must get the same
    // notice a missing file gets, and record 0 must stay unloaded.
    for (const Case& c : cases) {
        TestGame t;
        t.game.locations[6].enemyListFile = "foe\\elist6.txt";
        t.writeFile("foe\\elist6.txt", "1\r\n\"rat.txt\"\r\n");
        secret.linkFrom(t.folder.path(), c.linked);
        t.random.push(0.5);
        t.keys.type("x");
        EXPECT_FALSE(chooseEnemy(*t, 6)) << c.linked;
        EXPECT_EQ(t.rowText(10), c.notice);
        EXPECT_EQ(t.dump().find(secret.LINE), std::string::npos) << t.dump();
        EXPECT_EQ(t.player(0).name.str(), "") << "nothing was loaded from the link";
    }
    TestGame t;
    secret.linkFrom(t.folder.path(), "core\\loc\\ch9.txt");
    t.keys.type("x");
    EXPECT_FALSE(loadCharacterEncounter(*t, 9));
    EXPECT_EQ(t.rowText(10), "Nobody is here to meet: core\\loc\\ch9.txt cannot be read.");
    EXPECT_EQ(t.dump().find(secret.LINE), std::string::npos) << t.dump();
}
