// A player at the keyboard of the real program: answers the prompts the test names, and plays
// through what comes between them (key waits, fight turns, level rises, wandering events) the way
// a cautious player would, so a test can say "hunt until back at the cave's menu".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/PlayedGame.h"

namespace wayfarers::testing {

class TestWorld;

class PlaySession {
public:
    // `environment` ("NAME=value") changes the program's environment (PlayedGame).
    explicit PlaySession(const std::filesystem::path& world, std::vector<std::string> extraArguments = {},
                         const std::vector<std::string>& environment = {});
    // A player at another program that reaches the game (an ssh client, say), in an 80 x 30 terminal.
    explicit PlaySession(PlayedGame::Command command);

    PlayedGame& game() { return game_; }
    const TerminalView& view() const { return game_.view(); }

    // Waits until the program waits for a key with `prompt` on the cursor's row (or, for a key
    // wait, on the row above it), then types `line` and Enter.
    ::testing::AssertionResult answer(std::string_view prompt, std::string_view line);
    // The same, typing `keys` as they are (a single key press, say).
    ::testing::AssertionResult press(std::string_view prompt, std::string_view keys);
    // Waits for the next key wait and checks that `text` is on the screen.
    ::testing::AssertionResult expectScreen(std::string_view text);
    // Plays through key waits, fights, level rises and wandering events until the program waits
    // with `prompt` on the cursor's row (or the row above).
    ::testing::AssertionResult playUntil(std::string_view prompt);
    // The same, until the screen shows `text` anywhere.
    ::testing::AssertionResult playUntilShown(std::string_view text);

    // Waits for the program to end and gives its exit status; a failure when it does not end or
    // ends by a signal.
    ::testing::AssertionResult ends(int& status);

    // Every screen the session waited at, oldest first, for looking back at what was shown.
    const std::vector<std::string>& screens() const { return screens_; }
    bool wasShown(std::string_view text) const;
    // Those screens as text, for a failure message.
    std::string history() const;

    // Plays the same again in the plain mode, through pipes, on a copy of the world as this session
    // found it, with every key and line typed here sent as a line; and checks its plain output:
    // no escape sequence, control or block character in any line, and every text of every screen
    // this session waited at (and of its last screen) in it. Once this session's program has
    // ended, the plain run must end with the same status and leave the same files.
    ::testing::AssertionResult playsTheSameInPlainMode();

private:
    ::testing::AssertionResult waitAt(std::string_view prompt);
    bool promptShows(std::string_view prompt) const;
    ::testing::AssertionResult playOn(std::string_view target, bool anywhere);
    ::testing::AssertionResult failure(std::string_view what) const;
    // Notes the screen the program waits at.
    void noteScreen();

    std::filesystem::path world_;
    std::vector<std::string> extraArguments_;
    std::vector<std::string> environment_;
    std::map<std::string, std::string> filesBefore_;
    PlayedGame game_;
    std::vector<std::string> screens_;
    std::vector<std::vector<std::string>> visibleScreens_;
    int skillChoice_ = 1;
};

// From the title to the character's first screen: a key at the title, the day question, the
// player list, the password (not changed), and loading the character.
::testing::AssertionResult logIn(PlaySession& s, std::string_view dayAnswer, int number, std::string_view password);
// A short run to its end: a key at the title, no new day, player `number` and a wrong password,
// which ends the run with nothing saved.
::testing::AssertionResult typeAWrongPassword(PlaySession& s, int number);
// That short run played to its end by `s` on `world`, and the file name of the one recording it
// left in the world's records folder; a failure when it does not end or leaves other than one.
::testing::AssertionResult recordAWrongPassword(PlaySession& s, const TestWorld& world, int number,
                                                std::string& recording);
// At the forest's menu: goes to sleep, answers the rest question with `yes`, and presses a key at
// the save's message; the run ends after it, the day saved.
::testing::AssertionResult sleepUntilTomorrow(PlaySession& s, std::string_view yes = "yes");
// From the town square: walks to the forest and sleeps there until tomorrow, as above.
::testing::AssertionResult sleepInTheForest(PlaySession& s, std::string_view yes = "yes");

// The player's own terminal modes: lines edited by the terminal, keys echoed, Ctrl-C a signal.
bool playerModes(const termios& modes);

}  // namespace wayfarers::testing
