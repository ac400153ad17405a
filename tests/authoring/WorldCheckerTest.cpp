/*
 * Tests the world checker by copying the sample world into a temporary folder, breaking it one way
 * per case, and comparing the faults, described as "file:line: message", with the exact list
 * expected in order. SampleWorld reads and writes each file as lines split on CR LF, and its edits
 * count lines from 1, the same numbering the fault texts use. Each Breakage pairs a description, a
 * function that damages a world, and the expected faults. expectFaults gives every case a fresh
 * copy, so no case sees another's damage. The WorldCheckerCommand tests run the real program with
 * --check-world and check its output and exit status: 0 when clean, 1 with faults, 2 for a usage
 * error.
 */
#include "authoring/WorldChecker.h"

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>

#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using wayfarers::checkWorld;
using wayfarers::describeFault;
using wayfarers::testing::TemporaryFolder;

// A copy of the sample world in a temporary folder, to be broken one way at a time.
class SampleWorld {
public:
    // Copies the whole sample data tree recursively into the folder that folder_ holds, so every
    // SampleWorld starts from the unchanged sample.
    SampleWorld() { fs::copy(fs::path(WAYFARERS_SOURCE_DIR) / "data", folder_.path(), fs::copy_options::recursive); }

    const fs::path& root() const { return folder_.path(); }

    // Splits only at "\r\n", so a bare "\n" or lone "\r" stays inside a line. Text after the last
    // CR LF becomes a final line, and a file ending in CR LF gives no empty last line. For
    // example, "a\r\nb" and "a\r\nb\r\n" both give {"a", "b"}.
    std::vector<std::string> lines(const std::string& file) const {
        // Binary mode, so the "\r" of each line end reaches the split unchanged.
        std::ifstream in(root() / file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        std::vector<std::string> result;
        std::string text = content.str();
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            result.push_back(text.substr(start, end - start));
        }
        if (start < text.size()) result.push_back(text.substr(start));
        return result;
    }

    // Every line, the last included, is given a CR LF. For lines holding no CR LF of their own,
    // lines() then reads back the same vector.
    void write(const std::string& file, const std::vector<std::string>& lines) {
        std::string content;
        for (const std::string& line : lines) content += line + "\r\n";
        writeRaw(file, content);
    }

    // trunc so that shorter content leaves no tail of the old file behind.
    void writeRaw(const std::string& file, const std::string& content) {
        std::ofstream out(root() / file, std::ios::binary | std::ios::trunc);
        out << content;
    }

    // Replaces line n (counted from 1) of a file.
    void setLine(const std::string& file, std::size_t n, const std::string& text) {
        std::vector<std::string> all = lines(file);
        // at() throws std::out_of_range when n is 0 (n - 1 wraps around) or past the last line, so
        // a mistyped line number fails the test loudly.
        all.at(n - 1) = text;
        write(file, all);
    }

    void append(const std::string& file, const std::string& text) {
        std::vector<std::string> all = lines(file);
        all.push_back(text);
        write(file, all);
    }

    // Keeps the first n lines of a file.
    void truncate(const std::string& file, std::size_t n) {
        std::vector<std::string> all = lines(file);
        // resize drops the lines past n. An n beyond the file's length would instead add empty
        // lines.
        all.resize(n);
        write(file, all);
    }

    void remove(const std::string& file) { fs::remove(root() / file); }

    // Checks the whole folder with checkWorld's default options and keeps the faults in the order
    // it returns them, each turned to text by describeFault.
    std::vector<std::string> faults() const {
        std::vector<std::string> result;
        for (const auto& fault : checkWorld(root())) result.push_back(describeFault(fault));
        return result;
    }

private:
    TemporaryFolder folder_;
};

// A real character in the current layout: a new character of clan 1, whose checksum is 17481.
std::vector<std::string> realCharacter(const SampleWorld& world) {
    std::vector<std::string> lines = world.lines("core/PLAYERBLANK.sav");
    const std::vector<std::pair<std::size_t, std::string>> fields = {
        {2, "6"},     {3, "\"Aria\""}, {9, "1"},    {12, "4"},   {13, "3"},    {14, "1"},   {15, "3"},   {67, "100"},
        {68, "100"},  {69, "100"},     {70, "100"}, {71, "100"}, {72, "50"},   {75, "100"}, {76, "100"}, {77, "1"},
        {78, "1000"}, {80, "650"},     {81, "1"},   {82, "100"}, {83, "100"},  {84, "100"}, {85, "100"}, {86, "100"},
        {87, "100"},  {88, "100"},     {89, "1"},   {90, "1"},   {92, "17481"}};
    // line - 1 turns the 1-based line number into the vector index. at() throws if the blank file
    // has fewer lines than a field names.
    for (const auto& [line, value] : fields) lines.at(line - 1) = value;
    return lines;
}

TEST(WorldChecker, TheSampleWorldIsClean) {
    SampleWorld world;
    EXPECT_EQ(world.faults(), std::vector<std::string>{});
}

// The checker must accept 17481 as the checksum of these values. The next three tests build on
// this character, so a change to any field here also changes their checksum.
TEST(WorldChecker, ARealCharacterWithItsOwnChecksumIsClean) {
    SampleWorld world;
    world.write("core/player1.sav", realCharacter(world));
    EXPECT_EQ(world.faults(), std::vector<std::string>{});
}

TEST(WorldChecker, FindsListsAndEnemiesAsTheGameDoesWithTrailingBlanksAndAnyCase) {
    SampleWorld world;
    // Names an enemy list in upper case with trailing blanks, and an enemy file in mixed case with
    // trailing blanks. No faults are expected, so the checker must match such names the way the
    // game does.
    world.setLine("core/loc/loc2.txt", 3, "100,1,1,1,\"FOE\\Cave1.txt  \"");
    world.setLine("foe/cave1.txt", 2, "\"Rat.TXT  \"");
    EXPECT_EQ(world.faults(), std::vector<std::string>{});
}

// One broken world: `what` names the case in a failure message, `breakIt` damages a fresh copy,
// and `expected` lists the fault texts in the order checkWorld gives them.
struct Breakage {
    const char* what;
    std::function<void(SampleWorld&)> breakIt;
    std::vector<std::string> expected;
};

// A new SampleWorld per case, so each breakage is checked alone against the unchanged sample.
void expectFaults(const std::vector<Breakage>& cases) {
    for (const Breakage& c : cases) {
        SampleWorld world;
        c.breakIt(world);
        EXPECT_EQ(world.faults(), c.expected) << c.what;
    }
}

TEST(WorldChecker, ReportsMissingFilesAtTheirOwnNameOrWhereTheyAreNamed) {
    expectFaults({
        {"a catalogue", [](SampleWorld& w) { w.remove("core/arm.txt"); }, {"core/arm.txt:1: the file is missing"}},
        {"the world state",
         [](SampleWorld& w) { w.remove("core/main.txt"); },
         {"core/main.txt:1: the file is missing"}},
        {"a player named by the player count",
         [](SampleWorld& w) { w.setLine("core/main.txt", 2, "9"); },
         {"core/player9.sav:1: the file is missing"}},
        {"a clan",
         [](SampleWorld& w) { w.remove("core/clans/clan0.txt"); },
         {"core/clans/clan0.txt:1: the file is missing"}},
        {"a character file of an encounter",
         [](SampleWorld& w) { w.remove("core/loc/ch3.txt"); },
         {"core/loc/loc4.txt:6: action 3: the character file core\\loc\\ch3.txt does not exist"}},
        {"an enemy list",
         [](SampleWorld& w) { w.remove("foe/cave2.txt"); },
         {"core/loc/loc4.txt:3: the enemy list foe\\cave2.txt does not exist"}},
        {"an enemy file, named by a list and by the index",
         [](SampleWorld& w) { w.remove("foe/wyrm.txt"); },
         {"foe/cave5.txt:5: the enemy file foe\\wyrm.txt does not exist",
          "foe/elistALL.txt:30: the enemy file foe\\wyrm.txt does not exist"}},
        {"an enemy missing from the index",
         [](SampleWorld& w) {
             std::vector<std::string> lines = w.lines("foe/elistALL.txt");
             lines.erase(lines.begin() + 1);  // the squirrel
             lines[0] = std::to_string(lines.size() - 1);
             w.write("foe/elistALL.txt", lines);
         },
         {"foe/forest.txt:2: the enemy file foe\\squirrel.txt is not listed in foe\\elistALL.txt"}},
    });
}

TEST(WorldChecker, ReportsCountsThatDoNotMatchTheEntries) {
    expectFaults({
        {"a catalogue count above its entries",
         [](SampleWorld& w) { w.setLine("core/weps.txt", 1, "17"); },
         {"core/weps.txt:1: the count is 17 but the file holds only 16 entries"}},
        {"a catalogue count below its entries",
         [](SampleWorld& w) { w.setLine("core/arm.txt", 1, "13"); },
         {"core/arm.txt:15: the file holds more entries than its count of 13"}},
        {"an enemy list count above its names",
         [](SampleWorld& w) { w.setLine("foe/cave5.txt", 1, "5"); },
         {"foe/cave5.txt:1: the count is 5 but the file holds only 4 names"}},
        {"an enemy list count below its names",
         [](SampleWorld& w) { w.setLine("foe/cave5.txt", 1, "3"); },
         {"foe/cave5.txt:5: the file holds more names than its count of 3"}},
        {"an enemy list that names nobody",
         [](SampleWorld& w) { w.write("foe/cave5.txt", {"0"}); },
         {"foe/cave5.txt:1: the list names no enemy (its count is 0)"}},
        {"a location file cut short",
         [](SampleWorld& w) { w.truncate("core/loc/loc13.txt", 5); },
         {"core/loc/loc13.txt:5: the file ends before action 3 actionType"}},
        {"a value after the last one read",
         [](SampleWorld& w) { w.append("core/clans/clan1.txt", "0"); },
         {"core/clans/clan1.txt:17: a value after the tenth reserved number that the game never reads"}},
    });
}

TEST(WorldChecker, ReportsANumberWhereATextBelongsAndTheReverse) {
    expectFaults({
        {"a description that is a number",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 2, "42"); },
         {"core/loc/loc2.txt:2: description: a number where a text belongs"}},
        {"a word for a distance",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 3, "\"far\",1,1,1,\"foe\\cave1.txt\""); },
         {"core/loc/loc2.txt:3: townDistance: a text where a number belongs"}},
        {"a number in quotes",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 67, "\"100\""); },
         {"foe/rat.txt:67: strength: a text where a number belongs"}},
        {"a walking time that is not a number",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 4, "2,\"Go (D)eeper\",\"soon\",4,\"d\",0,2400,0"); },
         {"core/loc/loc2.txt:4: action 1 walking time: \"soon\" is not a whole number"}},
        {"a number too big for its field",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 78, "40000"); },
         {"foe/rat.txt:78: gold: 40000 does not fit the field (-32768..32767)"}},
    });
}

TEST(WorldChecker, ReportsTextsLongerThanTheirFieldsAndDoubleQuotesInside) {
    expectFaults({
        {"an enemy name",
         [](SampleWorld& w) { w.setLine("foe/squirrel.txt", 3, "\"Milk tree squirrel of doom\""); },
         {"foe/squirrel.txt:3: name: 26 characters, longer than its 20"}},
        {"an enemy list name",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 3, "100,1,1,1,\"foe\\cave1-entrance.txt\""); },
         {"core/loc/loc2.txt:3: enemyListFile: 22 characters, longer than its 16",
          "core/loc/loc2.txt:3: the enemy list foe\\cave1-entrance.txt does not exist"}},
        {"an action key",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 5, "1,\"Read\",\"Hi\",0,\"rd\",0,2400,0"); },
         {"core/loc/loc2.txt:5: action 2 key: 2 characters, longer than its 1"}},
        {"a quote inside a quoted text",
         [](SampleWorld& w) { w.setLine("core/loc/loc3.txt", 2, "\"Tall \"milk\" trees\""); },
         {"core/loc/loc3.txt:2: description: a double quote inside the text"}},
        {"a quote inside a bare text",
         [](SampleWorld& w) { w.setLine("core/loc/ch1.txt", 3, "The \"hut\" keeper"); },
         {"core/loc/ch1.txt:3: spareText: a double quote inside the text"}},
        {"a text never closed",
         [](SampleWorld& w) {
             std::vector<std::string> lines = w.lines("core/towntxt.txt");
             // pop_back removes the last character of the board's last line, its closing double
             // quote.
             lines.back().pop_back();
             w.write("core/towntxt.txt", lines);
         },
         {"core/towntxt.txt:9: a message: the text has no closing double quote"}},
    });
}

TEST(WorldChecker, ReportsLocationNumbersOutsideTheWorld) {
    expectFaults({
        {"a path to 14",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 4, "2,\"Go (D)eeper\",\"50\",14,\"d\",0,2400,0"); },
         {"core/loc/loc2.txt:4: action 1 leads to location 14, outside 1..13"}},
        {"a path to 0",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 4, "2,\"Go (D)eeper\",\"50\",0,\"d\",0,2400,0"); },
         {"core/loc/loc2.txt:4: action 1 leads to location 0, outside 1..13"}},
        {"an encounter that moves to 14",
         [](SampleWorld& w) { w.setLine("core/loc/ch1.txt", 8, "\"14\""); },
         {"core/loc/ch1.txt:8: destination: location 14 is outside 1..13"}},
        {"an encounter that moves nowhere",
         [](SampleWorld& w) { w.setLine("core/loc/ch4.txt", 8, "\"\""); },
         {"core/loc/ch4.txt:8: destination: \"\" is not a whole number"}},
    });
}

TEST(WorldChecker, ReportsCharacterFieldsOutsideTheirTables) {
    expectFaults({
        {"a primary weapon past the catalogue",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 89, "16"); },
         {"foe/rat.txt:89: weapon 16 is outside the primary weapons (0..15)"}},
        {"a negative secondary weapon",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 90, "-1"); },
         {"foe/rat.txt:90: secondaryWeapon -1 is outside the secondary weapons (0..15)"}},
        {"an armour past the catalogue",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 91, "14"); },
         {"foe/rat.txt:91: armour 14 is outside the armours (0..13)"}},
        {"a skill that does not exist",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 16, "11"); },
         {"foe/rat.txt:16: skill slot 1 holds skill 11, which does not exist (0..10)"}},
        {"an enemy without health",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 75, "0"); },
         {"foe/rat.txt:75: health 0: the enemy would lose before it strikes"}},
        {"a player of clan 5",
         [](SampleWorld& w) {
             std::vector<std::string> lines = w.lines("core/PLAYERBLANK.sav");
             lines[2] = "\"Aria\"";
             lines[8] = "5";
             lines[76] = "1";
             w.write("core/player1.sav", lines);
         },
         {"core/player1.sav:9: clan 5 is outside 1..4"}},
        {"a player of clan 0 nowhere",
         [](SampleWorld& w) {
             std::vector<std::string> lines = w.lines("core/PLAYERBLANK.sav");
             lines[2] = "\"Aria\"";
             w.write("core/player2.sav", lines);
         },
         {"core/player2.sav:9: clan 0 is outside 1..4", "core/player2.sav:77: location 0 is outside 1..13"}},
        {"a blank character with a name",
         [](SampleWorld& w) { w.setLine("core/PLAYERBLANK.sav", 3, "\"Nobody\""); },
         {"core/PLAYERBLANK.sav:3: name: the blank character must be named \"EMPTY\""}},
    });
}

TEST(WorldChecker, ReportsCataloguesShorterThanTheShopsLists) {
    expectFaults({
        {"twelve armours",
         [](SampleWorld& w) {
             // Keeps the count line and the first 12 armours, one per line, then sets the count to
             // match. Armours 0..11 remain, so the two enemies wearing armour 12 fall outside the
             // catalogue.
             w.truncate("core/arm.txt", 13);
             w.setLine("core/arm.txt", 1, "12");
         },
         {"core/arm.txt:1: only 12 armours: the armour shop lists numbers up to 12, so at least 13 are needed",
          "foe/wyrmling.txt:91: armour 12 is outside the armours (0..11)",
          "foe/wyrm.txt:91: armour 12 is outside the armours (0..11)"}},
        {"a weapon of no damage type",
         [](SampleWorld& w) { w.setLine("core/weps.txt", 2, "\"Bare fists\",\"Fists.\",0,0,0,4,0,0"); },
         {"core/weps.txt:2: weapon 0 damageType 4: must be 1 bashing, 2 cutting or 3 piercing"}},
    });
}

TEST(WorldChecker, ReportsAPlayerFileWhoseChecksumDoesNotMatch) {
    expectFaults({
        {"a wrong checksum",
         [](SampleWorld& w) {
             std::vector<std::string> lines = realCharacter(w);
             lines[91] = "17480";
             w.write("core/player1.sav", lines);
         },
         {"core/player1.sav:92: the checksum does not match the numbers of the file: the game stops at it"}},
        {"gold edited by hand",
         [](SampleWorld& w) {
             std::vector<std::string> lines = realCharacter(w);
             lines[77] = "30000";
             w.write("core/player1.sav", lines);
         },
         {"core/player1.sav:92: the checksum does not match the numbers of the file: the game stops at it"}},
        {"no checksum line",
         [](SampleWorld& w) {
             std::vector<std::string> lines = realCharacter(w);
             lines.resize(91);
             w.write("core/player1.sav", lines);
         },
         {"core/player1.sav:91: the checksum is missing: the game stops at this file"}},
        {"an enemy of real 1 with a wrong checksum",
         [](SampleWorld& w) { w.setLine("foe/rat.txt", 2, "1"); },
         {"foe/rat.txt:92: the checksum does not match the numbers of the file: the game stops at it"}},
    });
}

TEST(WorldChecker, ReportsWorldStateAndBoardFaults) {
    expectFaults({
        {"no players",
         [](SampleWorld& w) { w.setLine("core/main.txt", 2, "0"); },
         {"core/main.txt:2: playerCount is 0: a world needs at least one player"}},
        {"an unknown board entry",
         [](SampleWorld& w) { w.append("core/towntxt.txt", "7"); },
         {"core/towntxt.txt:10: entry kind 7 does not exist (0 heading, 1 message, 2 defeat notice)"}},
        {"a board colour past 15",
         [](SampleWorld& w) { w.setLine("core/towntxt.txt", 3, "16,\"Welcome!\""); },
         {"core/towntxt.txt:3: the colour 16 is outside 0..15"}},
    });
}

TEST(WorldChecker, ReportsLocationsAndEncountersThatCanNeverWork) {
    expectFaults({
        {"an action without a key",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 7, "1,\"A notice\",\"Hello\",0,\"\",0,2400,0"); },
         {"core/loc/loc2.txt:7: action 4 can never be used: its key is empty"}},
        {"fighting without an enemy list",
         [](SampleWorld& w) { w.setLine("core/loc/loc2.txt", 3, "100,1,1,1,\"\""); },
         {"core/loc/loc2.txt:3: fighting is on (canFight 1) but no enemy list is named"}},
        {"a condition of no kind",
         [](SampleWorld& w) { w.setLine("core/loc/ch1.txt", 4, "4"); },
         {"core/loc/ch1.txt:4: conditionKind 4: the condition never holds (1 gold at least, 2 level at least, 3 level "
          "at most)"}},
    });
}

// The command itself: the faults named from the current directory, and the exit status.
using Outcome = wayfarers::testing::ProgramOutcome;

// Runs the real program, in `directory` when one is given.
Outcome runCommand(const std::string& arguments, const std::string& directory = "") {
    // Passes `directory` straight to runProgram. As the third run in the next test shows, a given
    // directory makes the reported files be named from it.
    return wayfarers::testing::runProgram(arguments, directory);
}

TEST(WorldCheckerCommand, ExitsWithZeroForACleanWorldAndOneWithTheFaultsOtherwise) {
    SampleWorld world;
    // A clean world prints nothing and exits with 0.
    const Outcome clean = runCommand("--check-world " + world.root().string());
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.output, "");

    world.setLine("core/weps.txt", 1, "17");
    const Outcome broken = runCommand("--check-world " + world.root().string());
    EXPECT_EQ(broken.status, 1);
    // The fault names the file by the folder as given, in generic form, followed by the path
    // inside the world with forward slashes.
    EXPECT_EQ(broken.output,
              world.root().generic_string() + "/core/weps.txt:1: the count is 17 but the file holds only 16 entries\n");

    // Without a folder the current directory is checked, and the files are named from there.
    const Outcome here = runCommand("--check-world", world.root().string());
    EXPECT_EQ(here.status, 1);
    EXPECT_EQ(here.output, "core/weps.txt:1: the count is 17 but the file holds only 16 entries\n");
}

TEST(WorldCheckerCommand, AMissingFolderIsAFaultAndTwoFoldersAUsageError) {
    // A folder that does not exist is reported as a fault, with status 1 and one line naming it.
    const Outcome missing = runCommand("--check-world /nonexistent/wayfarers-world");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "/nonexistent/wayfarers-world: the world folder does not exist\n");
    const Outcome twice = runCommand("--check-world a b");
    // Two folders are a usage error: status 2, and the output points to --help.
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.output.find("Try 'wayfarers --help'."), std::string::npos);
}

}  // namespace
