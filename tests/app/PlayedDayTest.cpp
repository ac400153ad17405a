// Whole runs of the real program in an 80 x 30 pseudo-terminal, typed as a player types them and
// read back from the terminal's screen and the world's files: a player's day from the day
// question to the sleep that saves it, a new character, a cheater's save, a wrong password, the
// midnight guards, the message board over two runs, and the administration questions.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <string>

#include "game/Colours.h"
#include "support/GamePrompts.h"
#include "support/PlainSession.h"
#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Files a run that does not save may leave: this run's working board, a copy of the board.
std::map<std::string, std::string> withoutWorkingBoard(std::map<std::string, std::string> files) {
    files.erase("core/towntxt2.txt");
    return files;
}

// Player 3 of the typical day: a seasoned wayfarer one win short of level 2, hurt and up late
// on the day before the world's day, with a password.
void writeAldric(TestWorld& world) {
    world.writePlayer(3, "Aldric", "secret", [&](PlayerRecord& p, SkillSlotRow&) {
        p.level = 1;
        p.experience = 99;
        p.score = 12;
        p.strength = p.combatSkill = p.toughnessSkill = p.dodgeSkill = 250;
        p.endurance = 250;
        p.health = 120;
        p.timeOfDay = 2100;
        p.gold = 900;
    });
}

// What the typical day is checked against: the world as it was before it.
struct BeforeTheDay {
    explicit BeforeTheDay(const TestWorld& world)
        : board(world.read("core\\towntxt.txt")), freeSlot(world.read("core\\player1.sav")), day(worldDay(world)) {}
    std::string board;
    std::string freeSlot;
    int day;
};

// Saved: the character as the typical day left it, signed; the new day; the board in place.
void expectTheTypicalDaySaved(const TestWorld& world, const BeforeTheDay& before) {
    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value()) << "the saved character fails its checksum";
    EXPECT_EQ(aldric->level, 2);
    EXPECT_EQ(aldric->armour, 1);
    EXPECT_EQ(aldric->location, 3);
    EXPECT_EQ(aldric->playerDay, before.day + 1);
    EXPECT_EQ(aldric->endurance, 250 + 20 + 5 * 4) << "the level rise's growth and the five points placed";
    EXPECT_EQ(worldDay(world), before.day + 1);
    EXPECT_EQ(world.read("core\\towntxt.txt"), before.board);
    EXPECT_FALSE(world.exists("core\\towntxt2.txt"));
    EXPECT_FALSE(world.exists("core\\towntxt0.txt"));
    EXPECT_EQ(world.read("core\\player1.sav"), before.freeSlot) << "players not in play are not rewritten";
}

TEST(PlayedDay, ATypicalDayFromTheDayQuestionToTheSleepThatSavesIt) {
    TestWorld world;
    writeAldric(world);
    const BeforeTheDay before(world);
    const int day = before.day;
    PlaySession s(world.path());

    ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
    EXPECT_EQ(s.view().rowText(5), std::string(9, ' ') + "WAYFARERS");
    EXPECT_EQ(s.view().colourAt(5, 10), COLOUR_WHITE);
    ASSERT_TRUE(s.answer(DAY_QUESTION, "yes"));
    ASSERT_TRUE(s.answer("Choose player number", "3"));
    EXPECT_TRUE(s.view().shows(" 3 :Aldric (1) Score:12")) << s.view().text();
    EXPECT_TRUE(s.view().shows(" 1 :EMPTY (0) Score:0")) << s.view().text();
    ASSERT_TRUE(s.answer("Enter password", "SECRET"));  // passwords are blind to capitals
    ASSERT_TRUE(s.answer("Do you want to change your password", "no"));
    EXPECT_TRUE(s.view().shows("Correct!"));
    ASSERT_TRUE(s.answer("(N)ew player (This will erase Aldric!)", "l"));
    EXPECT_TRUE(s.view().shows("(L)oad player Aldric"));

    // The missed night passes, the stats sheet shows, and the town square comes up.
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_TRUE(s.view().shows("You are standing inside the wreckage of Alloshire.")) << s.view().text();
    // Hurt and up at 21:00 the day before: the night heals him, and the morning rest stops at
    // 1:00 once he is whole.
    EXPECT_TRUE(s.wasShown("Stats for Aldric, of Strogrim's brothers:")) << s.history();
    EXPECT_TRUE(s.wasShown("Day:  " + std::to_string(day + 1) + "  TIME: 1:00")) << s.history();
    EXPECT_TRUE(s.wasShown("Health:  250 ")) << s.history();
    ASSERT_TRUE(s.answer(MENU_PROMPT, "c"));

    // The cave: hunt, and fight until the enemy is beaten.
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_TRUE(s.view().shows("(F)ight something")) << s.view().text();
    ASSERT_TRUE(s.answer(MENU_PROMPT, "f"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_TRUE(s.wasShown("You are fighting")) << s.history();
    EXPECT_TRUE(s.wasShown("You have gained")) << s.history();
    EXPECT_TRUE(s.view().shows("(F)ight something")) << "back at the cave after the fight\n" << s.view().text();

    // Back to town; on the way the won experience raises his level.
    ASSERT_TRUE(s.answer(MENU_PROMPT, "t"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_TRUE(s.wasShown("Your level has risen!")) << s.history();
    EXPECT_TRUE(s.wasShown("Choose where to put a point. (you have 5  points left.)")) << s.history();
    EXPECT_TRUE(s.view().shows("(A)rmour shop"));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "a"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_TRUE(s.view().shows("This is the armour shop."));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "b"));
    ASSERT_TRUE(s.answer("?", "1"));
    EXPECT_TRUE(s.view().shows("Padded tunic"));
    ASSERT_TRUE(s.answer("More (I)nfo or Buy it?", "b"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "t"));

    // Out to the forest, and to sleep until tomorrow.
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "f"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_TRUE(s.view().shows("(G)o to sleep")) << s.view().text();
    ASSERT_TRUE(sleepUntilTomorrow(s));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(lower(s.view().text()).find("sleep"), std::string::npos) << s.view().text();
    EXPECT_TRUE(playerModes(s.game().modes()));
    EXPECT_FALSE(s.view().inFullScreen());

    expectTheTypicalDaySaved(world, before);
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

// The same day played by a script through pipes in the plain mode, reading the game's output line
// by line: the same saved files as at the terminal.
TEST(PlayedDay, ATypicalDayPlayedThroughPipesInThePlainModeIsSavedTheSame) {
    TestWorld world;
    writeAldric(world);
    const BeforeTheDay before(world);
    PlainSession s(world.path());
    ASSERT_TRUE(s.started());

    ASSERT_TRUE(s.answer(TITLE_PROMPT, "x"));
    EXPECT_EQ(s.lines().at(0), "WAYFARERS") << "the title is a line of its own";
    ASSERT_TRUE(s.answer(DAY_QUESTION, "yes"));
    ASSERT_TRUE(s.answer("Choose player number", "3"));
    EXPECT_NE(s.output().find("\n 3 :Aldric (1) Score:12\n"), std::string::npos) << s.output();
    ASSERT_TRUE(s.answer("Enter password", "SECRET"));
    ASSERT_TRUE(s.answer("Do you want to change your password", "no"));
    EXPECT_NE(s.output().find("Enter password (blank if no password exists)? Correct!\n"), std::string::npos)
        << "the password is not written";
    EXPECT_EQ(s.output().find("SECRET"), std::string::npos);
    ASSERT_TRUE(s.answer("(N)ew player (This will erase Aldric!)", "l"));

    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_NE(s.output().find("You are standing inside the wreckage of Alloshire."), std::string::npos);
    EXPECT_NE(s.output().find("\nHealth: 250 of 250\n"), std::string::npos) << "the bar in words";
    ASSERT_TRUE(s.answer(MENU_PROMPT, "c"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "f"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_NE(s.output().find("You have gained"), std::string::npos);
    ASSERT_TRUE(s.answer(MENU_PROMPT, "t"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    EXPECT_NE(s.output().find("Your level has risen!"), std::string::npos);
    ASSERT_TRUE(s.answer(MENU_PROMPT, "a"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "b"));
    ASSERT_TRUE(s.answer("?", "1"));
    ASSERT_TRUE(s.answer("More (I)nfo or Buy it?", "b"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "t"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "f"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "g"));
    ASSERT_TRUE(s.answer("Do you want to rest until tomorrow?", "yes"));
    ASSERT_TRUE(s.answer("Press any key.", ""));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << s.errors();
    EXPECT_NE(lower(s.sinceLastAnswer()).find("sleep"), std::string::npos) << s.sinceLastAnswer();
    EXPECT_EQ(s.openLine(), "") << "the last line is ended";

    expectTheTypicalDaySaved(world, before);
}

TEST(PlayedDay, ANewCharacterInAFreeSlotIsSavedSignedAndPlaysTheNextRun) {
    TestWorld world;
    {
        PlaySession s(world.path());
        ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
        ASSERT_TRUE(s.answer(DAY_QUESTION, "no"));
        ASSERT_TRUE(s.answer("Choose player number", "2"));
        ASSERT_TRUE(s.answer("Enter password", ""));
        ASSERT_TRUE(s.answer("Do you want to change your password", "yes"));
        ASSERT_TRUE(s.answer("New password", "Lantern"));
        ASSERT_TRUE(s.answer("Retype password:", "lantern"));
        ASSERT_TRUE(s.press("Press any key.", " "));
        ASSERT_TRUE(s.answer("Enter your name:", "Dorian"));
        ASSERT_TRUE(s.answer("Enter your name:", "Mirela"));
        EXPECT_TRUE(s.view().shows("You cannot start your name with 'Dor' for religous reasons."));
        ASSERT_TRUE(s.answer("Do you want to read help about choosing a clan?", "no"));
        ASSERT_TRUE(s.answer("?", "3"));
        ASSERT_TRUE(s.answer("Do you want to read help about choosing skills?", "no"));
        ASSERT_TRUE(s.answer("Choose your primary stat.", "4"));
        ASSERT_TRUE(s.answer("Choose your secondary stat.", "3"));
        ASSERT_TRUE(s.answer("Choose your primary skill.", "1"));
        ASSERT_TRUE(s.answer("Choose your secondary skill.", "3"));
        ASSERT_TRUE(s.answer("Do you want to read the beginner's guide?", "no"));
        ASSERT_TRUE(s.playUntil(MENU_PROMPT));
        ASSERT_TRUE(sleepInTheForest(s, "y"));
        int status = 0;
        ASSERT_TRUE(s.ends(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(s.playsTheSameInPlainMode());
    }
    const auto mirela = world.loadPlayer(2);
    ASSERT_TRUE(mirela.has_value()) << "the new character fails its checksum";
    EXPECT_EQ(mirela->name.trimmed(), "Mirela");
    EXPECT_EQ(mirela->real, 6);
    EXPECT_EQ(mirela->clan, 3);
    EXPECT_EQ(mirela->primaryStat, 4);
    EXPECT_EQ(mirela->secondarySkill, 3);
    EXPECT_EQ(mirela->level, 0);
    EXPECT_EQ(mirela->gold, 1000);
    EXPECT_EQ(mirela->location, 3);
    EXPECT_EQ(mirela->password.trimmed(), storedPassword("lantern"));
    const std::vector<std::string> lines = fileLines(world.read("core\\player2.sav"));
    ASSERT_EQ(lines.size(), 93u);
    EXPECT_EQ(lines[0], "106");
    EXPECT_EQ(lines[2], "\"Mirela\"");
    EXPECT_EQ(lines[91], std::to_string(mirela->checksum));

    // The next run takes the new character back with its new password.
    PlaySession again(world.path());
    ASSERT_TRUE(logIn(again, "no", 2, "lantern"));
    ASSERT_TRUE(again.playUntil(MENU_PROMPT));
    EXPECT_TRUE(again.view().shows("(G)o to sleep")) << "she woke where she slept\n" << again.view().text();
    EXPECT_TRUE(again.playsTheSameInPlainMode());
}

TEST(PlayedDay, AHandEditedSaveStopsTheNextRunWithTheCheatMessagesAndNothingWritten) {
    TestWorld world;
    writeAldric(world);
    std::vector<std::string> lines = fileLines(world.read("core\\player3.sav"));
    ASSERT_EQ(lines.size(), 93u);
    ASSERT_EQ(lines[77], "900");  // gold
    lines[77] = "9000";
    std::string edited;
    for (const std::string& line : lines) edited += line + "\r\n";
    world.write("core\\player3.sav", edited);
    const auto before = world.files();

    PlaySession s(world.path());
    ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
    ASSERT_TRUE(s.answer(DAY_QUESTION, "yes"));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const TerminalView& v = s.view();
    const int first = v.rowOf("Corrupt file mode in player");
    ASSERT_NE(first, 0) << v.text();
    EXPECT_EQ(v.rowText(first), "Corrupt file mode in player 3");
    EXPECT_EQ(v.rowText(first + 1), "Replace that player with a copy of the PLAYERBLANK.sav file to erase them.");
    EXPECT_EQ(v.rowText(first + 2), "You cannot play until the cheater is eliminated.");
    EXPECT_EQ(v.rowText(first + 3), "");
    EXPECT_EQ(v.rowText(first + 4), "WE DO NOT TOLERATE CHEATING!");
    EXPECT_FALSE(v.shows("Choose player number"));
    EXPECT_TRUE(playerModes(s.game().modes()));

    auto after = world.files();
    EXPECT_EQ(after["core/towntxt2.txt"], before.at("core/towntxt.txt")) << "only the untouched working board";
    EXPECT_EQ(withoutWorkingBoard(after), before) << "the day added at the question is lost, nothing saved";
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

TEST(PlayedDay, AWrongPasswordEndsTheRunAndSavesNothing) {
    TestWorld world;
    writeAldric(world);
    const auto before = world.files();

    PlaySession s(world.path());
    ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
    ASSERT_TRUE(s.answer(DAY_QUESTION, "yes"));
    ASSERT_TRUE(s.answer("Choose player number", "3"));
    ASSERT_TRUE(s.answer("Enter password", "sesame"));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(s.view().shows("WRONG PASSWORD.")) << s.view().text();
    const int typedRow = s.view().rowOf("sesame");
    ASSERT_NE(typedRow, 0);
    const int typedColumn = static_cast<int>(s.view().rowText(typedRow).find("sesame")) + 1;
    EXPECT_EQ(s.view().colourAt(typedRow, typedColumn), COLOUR_BLACK) << "the password is typed in black";
    // The last words left in the shell once the game has given the terminal back say what
    // happened, and leave the password out.
    const std::string& output = s.game().output();
    const std::size_t leftFullScreen = output.rfind("\x1b[?1049l");
    ASSERT_NE(leftFullScreen, std::string::npos);
    EXPECT_NE(output.find("WRONG PASSWORD.", leftFullScreen), std::string::npos);
    EXPECT_EQ(output.find("sesame", leftFullScreen), std::string::npos) << output.substr(leftFullScreen);
    EXPECT_TRUE(playerModes(s.game().modes()));
    EXPECT_EQ(withoutWorkingBoard(world.files()), before);
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

TEST(PlayedDay, StillWalkingAfterMidnightTheGuardsCarryTheCharacterToTheForestAndTheDayIsSaved) {
    TestWorld world;
    const int day = worldDay(world);
    world.writePlayer(3, "Aldric", "", [](PlayerRecord& p, SkillSlotRow&) { p.timeOfDay = 2380; });

    PlaySession s(world.path());
    ASSERT_TRUE(logIn(s, "no", 3, ""));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "c"));  // a walk of half an hour: 24:30
    ASSERT_TRUE(s.playUntilShown("You have stayed up past midnight."));
    const TerminalView& v = s.view();
    const int first = v.rowOf("You have stayed up past midnight.");
    ASSERT_NE(first, 0) << v.text();
    EXPECT_EQ(v.rowText(first + 1), "become pumpkins the guards of Kouranga spring from somewhere that you are sure");
    EXPECT_EQ(v.rowText(first + 2), "they all cannot fit in. They grab you and throw you into their bag.");
    EXPECT_EQ(v.colourAt(first, 1), COLOUR_RED);
    s.game().type(" ");
    ASSERT_TRUE(s.press("Press any key.", " "));  // the save's key wait
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(playerModes(s.game().modes()));

    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value());
    EXPECT_EQ(aldric->location, 3);
    EXPECT_EQ(aldric->timeOfDay, 30);
    EXPECT_EQ(aldric->playerDay, day + 1);
    EXPECT_EQ(worldDay(world), day);
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

TEST(PlayedDay, AMessagePostedOnTheBoardIsThereAfterTheRunEndsAndInTheNextRun) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "");
    const int day = worldDay(world);

    {
        PlaySession s(world.path());
        ASSERT_TRUE(logIn(s, "yes", 3, ""));
        ASSERT_TRUE(s.playUntil(MENU_PROMPT));
        ASSERT_TRUE(s.answer(MENU_PROMPT, "p"));
        ASSERT_TRUE(s.answer("?", "yes"));
        ASSERT_TRUE(s.answer("Aldric:", "\"Wolves in the forest, beware\""));
        ASSERT_TRUE(s.press("Press any key.", " "));
        EXPECT_TRUE(s.view().shows("Message sent."));
        ASSERT_TRUE(sleepInTheForest(s));
        int status = 0;
        ASSERT_TRUE(s.ends(status));
        EXPECT_TRUE(s.playsTheSameInPlainMode());
    }
    const std::string board = world.read("core\\towntxt.txt");
    const std::string posted =
        "0," + std::to_string(day + 1) + "\r\n1\r\n8,\"Aldric: Wolves in the forest, beware\"\r\n";
    ASSERT_GE(board.size(), posted.size());
    EXPECT_EQ(board.substr(board.size() - posted.size()), posted);
    EXPECT_EQ(world.loadPlayer(3)->gold, 1000 - 10);

    PlaySession next(world.path());
    ASSERT_TRUE(logIn(next, "no", 3, ""));
    ASSERT_TRUE(next.playUntil(MENU_PROMPT));
    ASSERT_TRUE(next.answer(MENU_PROMPT, "t"));  // from the forest, where he slept, walk to town
    ASSERT_TRUE(next.playUntil(MENU_PROMPT));
    ASSERT_TRUE(next.answer(MENU_PROMPT, "r"));
    bool seen = false;
    for (int page = 0; page < 10 && !seen; ++page) {
        ASSERT_TRUE(next.game().waitForKeyWait());
        seen = next.view().shows("Aldric: Wolves in the forest, beware");
        if (!seen) next.game().type(" ");
    }
    EXPECT_TRUE(seen) << next.view().text();
    EXPECT_TRUE(next.view().shows("Day  " + std::to_string(day + 1))) << next.view().text();
    EXPECT_TRUE(next.playsTheSameInPlainMode());
}

TEST(PlayedDay, TheAdministrationPathWritesTheWorldStateAndNoPlayer) {
    TestWorld world;
    writeAldric(world);
    const auto before = world.files();
    const int day = worldDay(world);

    PlaySession s(world.path());
    ASSERT_TRUE(s.press(TITLE_PROMPT, "7"));
    ASSERT_TRUE(s.press("__________________ Press a key _____________", "7"));
    ASSERT_TRUE(s.answer(DAY_QUESTION, "yes"));
    ASSERT_TRUE(s.answer("Press ENTER to start the game...", "Go away!"));
    EXPECT_TRUE(s.view().shows("Little Error: Don't panic."));
    ASSERT_TRUE(s.answer("Change StartUp message?", "yes"));
    ASSERT_TRUE(s.answer("New message:", "\"Welcome back, wayfarers\""));
    ASSERT_TRUE(s.answer("Alter number of players?", "no"));
    ASSERT_TRUE(s.answer("Increase day by one?", "yes"));
    ASSERT_TRUE(s.answer("Change day to a new number?", "no"));
    EXPECT_EQ(s.view().rowText(s.view().rowOf("Day: ")), "Day:  " + std::to_string(day + 2)) << s.view().text();
    ASSERT_TRUE(s.press("Press any key.", " "));
    int status = 0;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(playerModes(s.game().modes()));

    auto after = world.files();
    EXPECT_EQ(after["core/main.txt"], "\"Welcome back, wayfarers\"\r\n8\r\n" + std::to_string(day + 2) + "\r\n");
    after.erase("core/main.txt");
    auto unchanged = before;
    unchanged.erase("core/main.txt");
    EXPECT_EQ(after, unchanged) << "players, clans and the board stay as they were";
    EXPECT_TRUE(s.playsTheSameInPlainMode());
}

// A hosted game is started with --no-maintenance: the digit is an ordinary key, and neither
// maintenance mode nor the administration questions can be reached from the title.
TEST(PlayedDay, WithNoMaintenanceTheDigitIsAnOrdinaryKey) {
    TestWorld world;
    const auto before = world.files();
    PlaySession s(world.path(), {"--no-maintenance"});
    ASSERT_TRUE(s.press(TITLE_PROMPT, "7"));
    ASSERT_TRUE(s.answer(DAY_QUESTION, "7"));
    ASSERT_TRUE(s.playUntil("Choose player number"));
    EXPECT_FALSE(s.wasShown("Press a key _____")) << s.history();
    EXPECT_FALSE(s.wasShown("Little Error")) << s.history();
    auto after = world.files();
    after.erase("core/towntxt2.txt");
    EXPECT_EQ(after, before);
}

// A stop in the middle of play (a closed terminal, Ctrl-C, the host stopping the game) gives the
// terminal back and keeps the day so far, as the end of a day keeps it: the character as it
// stands, signed, the day advanced, the board in place. Ctrl-C and SIGTERM still end the program
// by their signal, a hang-up with the input-closed status.
TEST(PlayedDay, StoppedByASignalInTheMiddleOfPlayTheTerminalIsGivenBackAndTheDaySoFarIsSaved) {
    struct Stop {
        const char* what;
        int signal;
        bool endsBySignal;
        const char* words;
    };
    for (const Stop stop : {Stop{"SIGINT", SIGINT, true, "The game was interrupted; your day so far is saved."},
                            Stop{"SIGHUP", SIGHUP, false, "The connection was lost; your day so far is saved."},
                            Stop{"SIGTERM", SIGTERM, true, "The game was stopped; your day so far is saved."}}) {
        SCOPED_TRACE(stop.what);
        TestWorld world;
        writeAldric(world);
        const int day = worldDay(world);
        PlaySession s(world.path());
        ASSERT_TRUE(logIn(s, "yes", 3, "secret"));
        ASSERT_TRUE(s.playUntil(MENU_PROMPT));
        ASSERT_TRUE(s.answer(MENU_PROMPT, "c"));  // an hour's walk to the cave
        ASSERT_TRUE(s.playUntil(MENU_PROMPT));
        ASSERT_FALSE(playerModes(s.game().modes()));
        ::kill(s.game().pid(), stop.signal);
        const int status = s.game().finish();
        ASSERT_NE(status, -1);
        EXPECT_EQ(WIFSIGNALED(status), stop.endsBySignal);
        if (stop.endsBySignal) {
            EXPECT_EQ(WTERMSIG(status), stop.signal);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        }
        EXPECT_TRUE(playerModes(s.game().modes()));
        EXPECT_FALSE(s.view().inFullScreen());
        EXPECT_NE(s.game().output().find(stop.words), std::string::npos) << s.game().output();
        EXPECT_NE(s.game().output().find("the day so far is saved"), std::string::npos);

        const auto aldric = world.loadPlayer(3);
        ASSERT_TRUE(aldric.has_value()) << "the saved character fails its checksum";
        EXPECT_EQ(aldric->location, 2) << "saved where he stands: at the cave";
        EXPECT_EQ(aldric->playerDay, day + 1);
        EXPECT_EQ(worldDay(world), day + 1);
        EXPECT_FALSE(world.exists("core\\towntxt2.txt")) << "the day's board is in place";
    }
}

// Before a character has logged in (the password, a new character being made) a stop saves
// nothing, as ever.
TEST(PlayedDay, StoppedBeforeLogInNothingIsSaved) {
    struct Stop {
        const char* what;
        int number;          // the player chosen
        const char* waitAt;  // the prompt the signal comes at
        int signal;
    };
    for (const Stop stop : {Stop{"a hang-up at the password", 3, "Enter password", SIGHUP},
                            Stop{"Ctrl-C while making a character", 1, "Enter your name:", SIGINT}}) {
        SCOPED_TRACE(stop.what);
        TestWorld world;
        writeAldric(world);
        const auto before = world.files();
        PlaySession s(world.path());
        ASSERT_TRUE(s.press(TITLE_PROMPT, "x"));
        ASSERT_TRUE(s.answer(DAY_QUESTION, "yes"));
        ASSERT_TRUE(s.answer("Choose player number", std::to_string(stop.number)));
        if (stop.number == 1) {  // a free slot: no password yet, then the new character's name
            ASSERT_TRUE(s.answer("Enter password", ""));
            ASSERT_TRUE(s.answer("Do you want to change your password", "no"));
        }
        ASSERT_TRUE(s.playUntil(stop.waitAt));
        ::kill(s.game().pid(), stop.signal);
        const int status = s.game().finish();
        ASSERT_NE(status, -1);
        EXPECT_TRUE(playerModes(s.game().modes()));
        EXPECT_NE(s.game().output().find("the run stopped without saving"), std::string::npos);
        EXPECT_EQ(withoutWorkingBoard(world.files()), withoutWorkingBoard(before));
    }
}

// Signals that keep coming after the first (a host stopping everything, a player pressing Ctrl-C
// again) do not cut the save short: the first one counts, and the day is saved whole.
TEST(PlayedDay, MoreSignalsAfterTheFirstDoNotCutTheSaveShort) {
    TestWorld world;
    writeAldric(world);
    const int day = worldDay(world);
    PlaySession s(world.path());
    ASSERT_TRUE(logIn(s, "yes", 3, "secret"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ::kill(s.game().pid(), SIGTERM);
    for (int i = 0; i < 40; ++i) {
        ::kill(s.game().pid(), i % 2 == 0 ? SIGINT : SIGHUP);
        ::usleep(2000);
    }
    const int status = s.game().finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value()) << "the saved character fails its checksum";
    EXPECT_EQ(aldric->playerDay, day + 1);
    EXPECT_EQ(worldDay(world), day + 1);
    EXPECT_FALSE(world.exists("core\\towntxt2.txt"));
}

// A connection lost in the middle of a fight does not undo it: the fight is played out to its end
// with the computer choosing for the player who left, the day so far is saved with its outcome,
// and the next player logs in as ever.
TEST(PlayedDay, HungUpInTheMiddleOfAFightTheFightIsPlayedOutAndItsOutcomeSaved) {
    TestWorld world;
    writeAldric(world);
    PlaySession s(world.path());
    ASSERT_TRUE(logIn(s, "yes", 3, "secret"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "c"));
    ASSERT_TRUE(s.playUntil(MENU_PROMPT));
    ASSERT_TRUE(s.answer(MENU_PROMPT, "f"));
    ASSERT_TRUE(s.playUntilShown("(R)un away"));
    s.game().hangUp();
    const int status = s.game().finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);

    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value()) << "the saved character fails its checksum";
    EXPECT_EQ(aldric->location, 2);
    // Won (or the enemy fled): experience past the 99 he had, his level rise waiting for his next
    // log-in; or beaten, with exactly 1 health. A fight cut short would leave neither.
    EXPECT_TRUE(aldric->experience > 99 || aldric->health == 1)
        << "experience " << aldric->experience << ", health " << aldric->health;
    EXPECT_EQ(aldric->level, 1);

    PlaySession next(world.path());
    ASSERT_TRUE(logIn(next, "no", 3, "secret"));
    ASSERT_TRUE(next.playUntil(MENU_PROMPT));
    ASSERT_TRUE(next.answer(MENU_PROMPT, "t"));  // time passes: the rise comes
    ASSERT_TRUE(next.playUntil(MENU_PROMPT));
    if (aldric->experience >= 100) {
        EXPECT_TRUE(next.wasShown("Your level has risen!")) << next.history();
    }
}

}  // namespace
}  // namespace wayfarers::testing
