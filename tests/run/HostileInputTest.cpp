// Every prompt of the game survives hostile typing: a line of 255 characters and longer,
// control characters, non-ASCII bytes, an empty line, numbers far out of range, quotes and
// commas, and the end of input. Each screen gets such lines at every prompt until it leaves or
// the keys run out, and must neither crash nor leave the game or its files in a broken state.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/RunEnd.h"
#include "run/Startup.h"
#include "run/WorldStateFile.h"
#include "players/LevelUp.h"
#include "players/PlayerFiles.h"
#include "players/StatsSheet.h"
#include "support/TestGame.h"
#include "town/Clans.h"
#include "town/ItemCatalogue.h"
#include "players/CharacterClock.h"
#include "wilderness/LocationFiles.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

struct HostileLine {
    const char* what;
    std::string text;  // the bytes typed before Enter
};

const std::vector<HostileLine>& hostileLines() {
    static const std::vector<HostileLine> lines = {
        {"255 characters", std::string(255, 'W')},
        {"longer than any prompt takes", std::string(400, '9')},
        {"control characters", "\x01\x02\x03\x07\x1b[A\x1b\x7f\x08\x08\x08\x08\t\x0b\x0c\x1a\x1f"},
        {"backspaces past the start", std::string(20, '\x08') + "x"},
        {"non-ASCII text", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \x80\x81\xb0\xdb\xfe\xff"},
        {"an empty line", ""},
        {"blanks only", "   \t  "},
        {"a huge number", "99999999999999999999999999999"},
        {"a huge negative number", "-1e4000"},
        {"just below the 16-bit range", "-32769"},
        {"not a number", "nan"},
        {"an unclosed quote", "\"yes, and more"},
        {"commas only", ",,,,"},
    };
    return lines;
}

// Types `line` and Enter `times` times; every byte is one key press, as a terminal gives them.
void typeRepeatedly(TestGame& t, const std::string& line, int times) {
    for (int i = 0; i < times; ++i) {
        for (char c : line) t.keys.press(static_cast<unsigned char>(c));
        t.keys.press(KEY_CODE_ENTER);
    }
}

enum class Ending { Returned, KeysRanOut, RunEnded };

const char* describe(Ending ending) {
    switch (ending) {
        case Ending::Returned:
            return "returned";
        case Ending::KeysRanOut:
            return "waited for more keys";
        case Ending::RunEnded:
            return "ended the run";
    }
    return "?";
}

// Runs a screen until it returns, ends the run or waits for keys the script does not hold.
// Anything else (an exception of the program, a crash) fails the test.
Ending runScreen(const std::function<void()>& screen) {
    try {
        screen();
        return Ending::Returned;
    } catch (const ScriptExhausted&) {
        return Ending::KeysRanOut;
    } catch (const RunEnded&) {
        return Ending::RunEnded;
    }
}

// Runs the whole program's start-up from the title on.
Ending playFromTitle(TestGame& t) {
    return runScreen([&] { playGame(*t); });
}

// Runs `check` once for each hostile line, naming the line (after `where`, when given) in every
// failure.
void forEachHostileLine(const std::string& where, const std::function<void(const HostileLine&)>& check) {
    for (const HostileLine& line : hostileLines()) {
        SCOPED_TRACE(where.empty() ? std::string(line.what) : where + ": " + line.what);
        check(line);
    }
}

// The cursor stays on the screen whatever was typed.
void expectCursorOnScreen(const TestGame& t) {
    EXPECT_GE(t.screen.row(), 1);
    EXPECT_LE(t.screen.row(), SCREEN_ROWS);
    EXPECT_GE(t.screen.column(), 1);
    EXPECT_LE(t.screen.column(), SCREEN_COLUMNS);
}

// Every skill slot of player 1 holds a move of the skill table (or none).
void expectSlotsInTable(TestGame& t) {
    for (int slot = 1; slot <= SKILL_SLOT_COUNT; ++slot) {
        const SkillSlot& s = t.game.slots(1)[static_cast<std::size_t>(slot)];
        EXPECT_GE(s.skillNumber, 0);
        EXPECT_LT(s.skillNumber, SKILL_TABLE_SIZE);
    }
}

const std::string MAIN_FILE = "\"Welcome\"\r\n4\r\n12\r\n";
const std::string BOARD = "1\r\n8,\"hello\"\r\n";

void writeWorld(TestGame& t) {
    t.writeFile("core\\main.txt", MAIN_FILE);
    t.writeFile("core\\towntxt.txt", BOARD);
    t.writeFile("core\\weps.txt", "2\r\n\"Fists\",\"\",0,0,0,1,0,0\r\n\"Club\",\"A club\",10,40,5,1,0,20\r\n");
    t.writeFile("core\\weps2.txt", "1\r\n\"Kick\",\"\",0,0,0,1,0,0\r\n");
    t.writeFile("core\\arm.txt", "2\r\n\"Clothes\",\"\",0,0,0,0,0,0\r\n\"Hide\",\"Tough\",3,3,3,1,0,50\r\n");
}

// A character at the keyboard with something of everything, so a screen has figures to show.
void makeCharacter(TestGame& t) {
    PlayerRecord& p = t.player(1);
    p.name = "Ilsa";
    p.real = 1;
    p.clan = 2;
    p.level = 3;
    p.strength = 20;
    p.intelligence = 21;
    p.agility = 22;
    p.endurance = 50;
    p.magic = 30;
    p.health = 40;
    p.mana = 20;
    p.gold = 1234;
    p.experience = 150;
    p.location = 3;
    p.timeOfDay = 900;
    p.playerDay = 12;
    p.primaryStat = 1;
    p.secondaryStat = 3;
    t.game.world.currentDay = 12;
}

// The small world with the character at the keyboard, and every draw 0.5.
void setUpCharacterScreen(TestGame& t) {
    writeWorld(t);
    makeCharacter(t);
    t.random.setDefault(0.5);
}

}  // namespace

// The title, the day question and what follows at start-up: whatever is typed, the day moves
// by one at most, and nothing of the world is written on the way.
TEST(HostileInput, StartUpQuestions) {
    forEachHostileLine("", [](const HostileLine& line) {
        TestGame t;
        writeWorld(t);
        typeRepeatedly(t, line.text, 12);
        const Ending ending = playFromTitle(t);
        EXPECT_NE(ending, Ending::Returned) << describe(ending);
        EXPECT_GE(t.game.world.currentDay, 12);
        EXPECT_LE(t.game.world.currentDay, 13);
        EXPECT_EQ(t.readFile("core\\main.txt"), MAIN_FILE);
        EXPECT_EQ(t.readFile("core\\towntxt.txt"), BOARD);
        expectCursorOnScreen(t);
    });
}

// The administration path asked every question with hostile answers: the world-state file it
// writes can still be read and played, with at least one player.
TEST(HostileInput, AdministrationQuestions) {
    for (const bool sayYes : {false, true}) {
        forEachHostileLine(sayYes ? "after yes" : "", [sayYes](const HostileLine& line) {
            TestGame t;
            writeWorld(t);
            t.keys.type("77");
            t.keys.typeLine("no");
            t.keys.typeLine("Go away!");
            for (int question = 0; question < 4; ++question) {
                if (sayYes) t.keys.typeLine("yes");
                typeRepeatedly(t, line.text, 1);
            }
            typeRepeatedly(t, line.text, 8);  // the save's key wait, and the questions a yes-word opened
            EXPECT_EQ(playFromTitle(t), Ending::RunEnded);
            const auto state = readWorldStateFile(*t);
            ASSERT_TRUE(state.has_value());
            EXPECT_GE(state->playerCount, 1) << "a world needs at least one player";
            EXPECT_LE(state->startupMessage.size(), 255u);
            expectCursorOnScreen(t);
        });
    }
}

// End of input at each prompt of the start-up: the script runs out and nothing is written.
TEST(HostileInput, EndOfInputAtEachStartUpPrompt) {
    const std::vector<std::vector<std::string>> scripts = {
        {},                                             // at the title
        {"z"},                                          // at the day question
        {"77", "no\n"},                                 // at "Press ENTER to start the game..."
        {"77", "no\n", "Go away!\n"},                   // at the first administration question
        {"77", "no\n", "Go away!\n", "yes\n"},          // at "New message:"
        {"77", "no\n", "Go away!\n", "no\n", "yes\n"},  // at "Players:"
    };
    for (const auto& script : scripts) {
        TestGame t;
        writeWorld(t);
        for (const std::string& keys : script) t.keys.type(keys);
        EXPECT_EQ(playFromTitle(t), Ending::KeysRanOut);
        EXPECT_EQ(t.readFile("core\\main.txt"), MAIN_FILE);
        EXPECT_EQ(t.readFile("core\\towntxt.txt"), BOARD);
    }
}

// Screens that show figures and wait for a key: any key, or none, leaves the character as it was.
TEST(HostileInput, KeyWaitScreensChangeNothing) {
    struct ScreenCase {
        const char* name;
        std::function<void(TestGame&)> show;
    };
    const std::vector<ScreenCase> screens = {
        {"stats sheet", [](TestGame& t) { showStats(*t, 1); }},
        {"item description", [](TestGame& t) { describeItem(*t, KIND_PRIMARY_WEAPON, 1); }},
        {"armour description", [](TestGame& t) { describeItem(*t, KIND_ARMOUR, 1); }},
        {"clan scores", [](TestGame& t) { showClanScores(*t); }},
        {"healing pool", [](TestGame& t) { healingPool(*t); }},
        {"a missing encounter", [](TestGame& t) { loadCharacterEncounter(*t, 9); }},
        {"nothing to hunt", [](TestGame& t) { chooseEnemy(*t, 3); }},
    };
    for (const ScreenCase& screen : screens) {
        forEachHostileLine(screen.name, [&screen](const HostileLine& line) {
            TestGame t;
            setUpCharacterScreen(t);
            loadArmourCatalogue(*t);
            const PlayerRecord before = t.player(1);
            typeRepeatedly(t, line.text, 3);
            runScreen([&] { screen.show(t); });
            EXPECT_EQ(t.player(1).gold, before.gold);
            EXPECT_EQ(t.player(1).experience, before.experience);
            EXPECT_EQ(t.player(1).location, before.location);
            EXPECT_EQ(t.player(1).strength, before.strength);
            expectCursorOnScreen(t);
        });
        TestGame t;
        setUpCharacterScreen(t);
        EXPECT_EQ(runScreen([&] { screen.show(t); }), Ending::KeysRanOut) << screen.name << " without keys";
    }
}

// The old enhancer's stat question: a hostile answer raises one stat (magic, the fallback) and
// nothing else; gold, experience and the other stats stay.
TEST(HostileInput, OldEnhancerRaisesOnlyOneStat) {
    forEachHostileLine("", [](const HostileLine& line) {
        TestGame t;
        makeCharacter(t);
        const PlayerRecord before = t.player(1);
        typeRepeatedly(t, line.text, 3);
        runScreen([&] { oldEnhancer(*t); });
        const PlayerRecord& after = t.player(1);
        const int changed = (after.strength != before.strength) + (after.intelligence != before.intelligence) +
                            (after.agility != before.agility) + (after.endurance != before.endurance) +
                            (after.magic != before.magic);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(after.gold, before.gold);
        EXPECT_EQ(after.experience, before.experience);
        expectCursorOnScreen(t);
    });
    TestGame t;
    makeCharacter(t);
    const PlayerRecord before = t.player(1);
    EXPECT_EQ(runScreen([&] { oldEnhancer(*t); }), Ending::KeysRanOut);
    EXPECT_EQ(t.player(1).magic, before.magic) << "nothing is raised before an answer";
}

// The level screen with hostile answers: the level rises by one, the gold stays.
TEST(HostileInput, LevelRise) {
    forEachHostileLine("", [](const HostileLine& line) {
        TestGame t;
        makeCharacter(t);
        t.player(1).experience = 900;  // level 3 needs 900
        typeRepeatedly(t, line.text, 20);
        runScreen([&] { checkLevelUp(*t, 1); });
        EXPECT_EQ(t.player(1).level, 4);
        EXPECT_EQ(t.player(1).gold, 1234);
        expectSlotsInTable(t);
        expectCursorOnScreen(t);
    });
}

namespace {

// Every file of the world folder and its contents.
std::map<std::string, std::string> worldFiles(const TestGame& t) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t.folder.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = std::filesystem::relative(entry.path(), t.folder.path()).generic_string();
        files[name] = t.readFile(name);
    }
    return files;
}

// A run on a copy of the sample world, whose files are noted before it starts.
struct SampleWorldRun {
    SampleWorldRun() {
        std::filesystem::copy(
            std::filesystem::path(WAYFARERS_SOURCE_DIR) / "data", t.folder.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        before = worldFiles(t);
    }

    // Types `line` `times` times after the keys queued so far, and plays from the title.
    Ending playWith(const HostileLine& line, int times) {
        typeRepeatedly(t, line.text, times);
        return playFromTitle(t);
    }

    TestGame t{1};
    std::map<std::string, std::string> before;
};

// The keys from the title to the first question of making a character in the sample world's
// free slot 1.
void keysToCreation(TestGame& t) {
    t.keys.type("z");
    t.keys.typeLine("no");
    t.keys.typeLine("1");
    t.keys.typeLine("");
    t.keys.typeLine("no");
}

// Start-up and log-in of a new character in the sample world's free slot 1, who then stands in
// the town square with 1000 gold, and the answers of `opening`.
void newCharacterKeys(TestGame& t, const std::vector<const char*>& opening) {
    keysToCreation(t);
    for (const char* answer : {"Aldric", "no", "2", "no", "4", "3", "1", "3", "no"}) t.keys.typeLine(answer);
    t.keys.type("abc");
    for (const char* answer : opening) t.keys.typeLine(answer);
}

// The answers of an opening, for failure messages.
std::string describeOpening(const std::vector<const char*>& opening) {
    std::string where = "after";
    for (const char* answer : opening) where += std::string(" ") + answer;
    return opening.empty() ? "in the town square" : where;
}

// The files a run may change before it saves: the working copy of the board only.
void expectSavedFilesUnchanged(const SampleWorldRun& run) {
    std::map<std::string, std::string> before = run.before;
    std::map<std::string, std::string> after = worldFiles(run.t);
    before.erase("core/towntxt2.txt");
    after.erase("core/towntxt2.txt");
    EXPECT_EQ(after, before) << "nothing is saved before the run's end";
}

// A character's figures that garbage typed at a screen must not break.
void expectSoundCharacter(const PlayerRecord& p) {
    EXPECT_GE(p.location, TOWN);
    EXPECT_LE(p.location, LOCATION_COUNT);
    EXPECT_GE(p.gold, 0);
    EXPECT_LE(p.gold, 1000) << "garbage earns no gold";
    EXPECT_LE(p.health, p.endurance);
    EXPECT_GE(p.clan, 1);
    EXPECT_LE(p.clan, CLAN_COUNT);
}

}  // namespace

// The player list and the password prompt of the sample world.
TEST(HostileInput, PlayerListAndPassword) {
    for (const bool atPassword : {false, true}) {
        const std::string where = atPassword ? "at the password" : "at the player list";
        forEachHostileLine(where, [atPassword](const HostileLine& line) {
            SampleWorldRun run;
            run.t.keys.type("z");
            run.t.keys.typeLine("no");
            if (atPassword) run.t.keys.typeLine("2");
            const Ending ending = run.playWith(line, 12);
            // The player list asks again until it has a number it can use; no record outside
            // the table is ever touched (that would throw and fail here).
            EXPECT_NE(ending, Ending::Returned) << describe(ending);
            expectSavedFilesUnchanged(run);
            expectCursorOnScreen(run.t);
        });
    }
}

// Character creation with every answer hostile: each question asks again until it has an answer
// it can use, and nothing is written before the run's end.
TEST(HostileInput, CharacterCreation) {
    forEachHostileLine("", [](const HostileLine& line) {
        SampleWorldRun run;
        keysToCreation(run.t);
        const Ending ending = run.playWith(line, 40);
        EXPECT_NE(ending, Ending::Returned) << describe(ending);
        const PlayerRecord& p = run.t.player(1);
        EXPECT_LE(p.name.str().size(), decltype(p.name)::capacity);
        expectSlotsInTable(run.t);
        expectSavedFilesUnchanged(run);
        expectCursorOnScreen(run.t);
    });
}

// Each screen of the town, opened by its menu answers and then given hostile lines at every
// prompt: the character stays sound, and no file but the working board changes.
TEST(HostileInput, TownScreens) {
    const std::vector<std::vector<const char*>> openings = {
        {},            // the town square's menu
        {"r"},         // reading the board
        {"p"},         // posting: the fee question
        {"p", "yes"},  // posting: the message itself
        {"s"},         // clan scores
        {"stats"},     // the stats sheet
        {"a"},         // armour shop
        {"a", "b"},    // armour shop: buying
        {"a", "s"},    // armour shop: selling
        {"w"},         // weapon shop
        {"w", "b"},    // weapon shop: buying
        {"w", "s"},    // weapon shop: selling
        {"w", "i"},    // weapon shop: information
        {"h"},         // temple
        {"h", "r"},    // temple: treatment
        {"h", "p"},    // temple: prayer
    };
    for (const auto& opening : openings) {
        forEachHostileLine(describeOpening(opening), [&opening](const HostileLine& line) {
            SampleWorldRun run;
            run.t.random.setDefault(0.5);
            newCharacterKeys(run.t, opening);
            const Ending ending = run.playWith(line, 12);
            EXPECT_EQ(ending, Ending::KeysRanOut) << describe(ending);
            expectSoundCharacter(run.t.player(1));
            const PlayerRecord& p = run.t.player(1);
            const ItemCatalogue& items = run.t.game.items;
            EXPECT_GE(p.weapon, 0);
            EXPECT_LT(static_cast<std::size_t>(p.weapon), items.weapons[PRIMARY_WEAPON].size());
            EXPECT_GE(p.secondaryWeapon, 0);
            EXPECT_LT(static_cast<std::size_t>(p.secondaryWeapon), items.weapons[SECONDARY_WEAPON].size());
            EXPECT_GE(p.armour, 0);
            EXPECT_LT(static_cast<std::size_t>(p.armour), items.armours.size());
            expectSavedFilesUnchanged(run);
            expectCursorOnScreen(run.t);
        });
    }
}

// The wilderness screen and the fight menu: hostile lines at the forest's menu, and at the menu
// of a fight started there.
TEST(HostileInput, WildernessAndFight) {
    const std::vector<std::vector<const char*>> openings = {
        {"f"},       // walked to the forest: its menu
        {"f", "f"},  // a hunt in the forest: the fight menu
        {"f", "p"},  // challenging another player's character
    };
    for (const auto& opening : openings) {
        forEachHostileLine(describeOpening(opening), [&opening](const HostileLine& line) {
            SampleWorldRun run;
            run.t.random.setDefault(0.5);
            newCharacterKeys(run.t, opening);
            const Ending ending = run.playWith(line, 12);
            EXPECT_NE(ending, Ending::Returned) << describe(ending);
            const PlayerRecord& p = run.t.player(1);
            EXPECT_GE(p.location, TOWN);
            EXPECT_LE(p.location, LOCATION_COUNT);
            EXPECT_EQ(p.gold, 1000) << "garbage neither earns nor spends gold";
            EXPECT_LE(p.health, p.endurance);
            if (ending != Ending::RunEnded) expectSavedFilesUnchanged(run);
            expectCursorOnScreen(run.t);
        });
    }
}
