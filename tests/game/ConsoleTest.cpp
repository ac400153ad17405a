/*
 * Tests the console kit that game screens share: yes/no words, the health and mana bars, the time
 * line, timed waits, key waits, key flushing, clearing the text window, reading typed, secret and
 * numeric lines, and what a screen follower receives. Each test builds a TestGame and reads back
 * its scripted keys, manual clock and screen grid. The text window spans rows 10 to 30, so
 * clearing it yields 21 empty rows and the cursor homes to row 10.
 */
#include <gtest/gtest.h>

#include "game/Colours.h"
#include "game/Console.h"
#include "platform/Departure.h"
#include "platform/PlainLines.h"
#include "platform/TextOutput.h"
#include "support/TestGame.h"

#include <optional>
#include <vector>

using namespace wayfarers;
using wayfarers::testing::blocks;
using wayfarers::testing::TestGame;

// The result is 1 for a yes word, -1 for a no word and 0 otherwise. Case is ignored but the whole
// text must match, so " yes", "yes " and "" give 0.
TEST(AnswerYesNo, KnowsTheYesAndNoWords) {
    struct Case {
        const char* text;
        int answer;
    };
    const Case cases[] = {
        {"yes", 1},     {"YES", 1},        {" yes", 0},          {"Of Course", 1}, {"affirmitive", 1}, {"no way", -1},
        {"No Way", -1}, {"yea... no", -1}, {"Get Stuffed!", -1}, {"", 0},          {"maybe", 0},       {"yes ", 0},
        {"n", -1},      {"y", 1}};
    for (const Case& c : cases) EXPECT_EQ(answerYesNo(c.text), c.answer) << '"' << c.text << '"';
}

// The bar is 20 blocks scaled by health over endurance, rounded down. For example, 57/100 gives
// 11.4, so 11 green and 9 red; 5/40 gives 2.5, so 2 green and 18 red. Health above endurance is
// not capped (150/100 draws 30 green), and an endurance of 0 draws no blocks. The label keeps the
// current colour and the cursor ends on the next row.
TEST(HealthBar, SplitsGreenAndRedBlocksByHealth) {
    struct Case {
        int16_t health, endurance;
        int green, red;
    };
    const Case cases[] = {{57, 100, 11, 9}, {5, 40, 2, 18}, {150, 100, 30, 0}, {100, 100, 20, 0}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        TestGame t;
        t.player(1).health = c.health;
        t.player(1).endurance = c.endurance;
        setColour(*t, COLOUR_YELLOW);
        showHealthBar(*t, 1);
        EXPECT_EQ(t.rowText(10), rightTrim("Health: " + numberText(c.health) + blocks(c.green) + blocks(c.red)))
            << c.health;
        EXPECT_EQ(t.colourAt(10, 1), COLOUR_YELLOW);
        // The number starts at column 9, after "Health: ", and numberText pads it. For 57 the text
        // " 57 " fills columns 9 to 12, so the first block is at column 13.
        const int firstBlock = 9 + static_cast<int>(numberText(c.health).size());
        if (c.green > 0) {
            EXPECT_EQ(t.colourAt(10, firstBlock), COLOUR_GREEN);
        }
        if (c.red > 0) {
            EXPECT_EQ(t.colourAt(10, firstBlock + c.green), COLOUR_RED);
        }
        EXPECT_EQ(t.screen.row(), 11);
    }
}

// At health 1 or less the bar becomes "Seriously wounded." in red, and red stays the current
// colour afterwards.
TEST(HealthBar, SeriouslyWoundedAtOneOrLess) {
    TestGame t;
    t.player(1).health = 1;
    t.player(1).endurance = 100;
    showHealthBar(*t, 1);
    EXPECT_EQ(t.rowText(10), "Health: Seriously wounded.");
    EXPECT_EQ(t.colourAt(10, 9), COLOUR_RED);
    EXPECT_EQ(t.screen.colour(), COLOUR_RED);
}

TEST(ManaBar, ShowsNoneWithoutMana) {
    TestGame t;
    t.player(1).mana = 0;
    t.player(1).magic = 100;
    showManaBar(*t, 1);
    EXPECT_EQ(t.rowText(10), "Mana:    0 None");
}

// For 50 of 100, ten light cyan blocks start at column 13, just after "Mana:    50 ", and ten red
// blocks start at column 23.
TEST(ManaBar, DrawsLightCyanAndRedBlocks) {
    TestGame t;
    t.player(1).mana = 50;
    t.player(1).magic = 100;
    showManaBar(*t, 1);
    EXPECT_EQ(t.rowText(10), "Mana:    50 " + blocks(10) + blocks(10));
    EXPECT_EQ(t.colourAt(10, 13), COLOUR_LIGHT_CYAN);
    EXPECT_EQ(t.colourAt(10, 23), COLOUR_RED);
}

TEST(TimeLine, ShowsTheClockInDarkGrey) {
    TestGame t;
    t.player(1).timeOfDay = 905;
    showTimeLine(*t, 1);
    EXPECT_EQ(t.rowText(10), " TIME: 9:03");
    EXPECT_EQ(t.colourAt(10, 2), COLOUR_DARK_GREY);
}

// The start is rounded half to even and then the delay is added: 100.7 rounds to 101 and ends at
// 101.5, while 101.5 rounds to 102 and ends at 102.5. The clock never goes back, so 100.5 rounds
// to 100, and the wait ends at 100.5, where it began.
TEST(WaitSeconds, EndsAtTheRoundedStartPlusTheDelay) {
    struct Case {
        double start, end;
    };
    const Case cases[] = {{100.7, 101.5}, {100.3, 100.5}, {100.5, 100.5}, {101.5, 102.5}};
    for (const Case& c : cases) {
        TestGame t;
        t.clock = ManualClock(c.start);
        waitSeconds(*t, 0.5f);
        EXPECT_DOUBLE_EQ(t.clock.seconds(), c.start > c.end ? c.start : c.end) << c.start;
    }
}

// On the bottom row, 30, the prompt is erased and the cursor moves up to row 29.
TEST(PressAnyKey, ErasesThePromptOnTheBottomRow) {
    TestGame t;
    t.screen.locate(30, 1);
    t.keys.type("x");
    pressAnyKey(*t);
    EXPECT_EQ(t.rowText(29), "");
    EXPECT_EQ(t.rowText(30), "");
    EXPECT_EQ(t.screen.row(), 29);
    EXPECT_EQ(t.keys.pending(), 0u);
}

// The remembered spot is row 11, column 3. Row 10 is cut to "ab" from column 3 on, and the prompt
// overwrites row 11 from column 3. The cursor ends at row 10, column 3.
TEST(PressAnyKey, BlanksTheRowAboveElsewhere) {
    TestGame t;
    printLine(*t, "above");
    printLine(*t, "remembered");
    t.screen.locate(11, 3);
    t.keys.type("x");
    pressAnyKey(*t);
    // The row above the remembered one is blanked from the remembered column on;
    // the prompt itself stays.
    EXPECT_EQ(t.rowText(10), "ab");
    EXPECT_EQ(t.rowText(11), "rePress any key.");
    EXPECT_EQ(t.screen.row(), 10);
    EXPECT_EQ(t.screen.column(), 3);
}

// Once the player has gone a key wait passes (it asks nothing), while a typed answer cannot come.
TEST(PressAnyKey, PassesOnceThePlayerHasGoneButATypedAnswerDoesNot) {
    // After the departure, playerGone is set and a key wait returns normally, but readTypedLine
    // throws PlayerGone.
    TestGame t;
    t.keys.leaveAfterScript(Departure::ConnectionLost);
    pressAnyKey(*t);
    EXPECT_TRUE(t.game.world.playerGone);
    EXPECT_THROW(readTypedLine(*t, "What do you want to do?", false), PlayerGone);
}

// Of 17 keys, 15 are discarded and 2 remain. Setting pollSeesNothing to false lets poll report the
// queued keys.
TEST(FlushKeys, DiscardsAtMostFifteenKeys) {
    TestGame t;
    t.keys.pollSeesNothing = false;
    t.keys.type("abcdefghijklmnopq");
    flushKeys(*t);
    EXPECT_EQ(t.keys.pending(), 2u);
}

TEST(ClearTextWindow, BlanksTheWindowAndHomesTheCursor) {
    TestGame t;
    t.screen.locate(20, 5);
    print(*t, "text");
    clearTextWindow(*t);
    EXPECT_EQ(t.rowText(20), "");
    EXPECT_EQ(t.screen.row(), 10);
    EXPECT_EQ(t.screen.column(), 1);
}

// The returned answer drops the leading spaces and stops at the comma, while the echo keeps the
// whole typed text. The cursor then moves to the next row.
TEST(ReadTypedLine, EchoesAndCutsTheAnswer) {
    TestGame t;
    t.keys.typeLine("  hello, world");
    EXPECT_EQ(readTypedLine(*t, "Name", true), "hello");
    EXPECT_EQ(t.rowText(10), "Name?   hello, world");
    EXPECT_EQ(t.screen.row(), 11);
}

// With the fourth argument true the cursor stays on row 10. Backspace removes the "x", while
// escape and tab add nothing. An empty prompt prints no "?".
TEST(ReadTypedLine, BackspaceEditsAndControlKeysAreIgnored) {
    TestGame t;
    t.keys.type("abx");
    t.keys.press(KEY_CODE_BACKSPACE);
    t.keys.press(KEY_CODE_ESCAPE);
    t.keys.press(KEY_CODE_TAB);
    t.keys.type("c\r");
    EXPECT_EQ(readTypedLine(*t, "", false, true), "abc");
    EXPECT_EQ(t.rowText(10), "abc");
    EXPECT_EQ(t.screen.row(), 10);
}

// Keys without a character (arrows, function keys, stray bytes) reach the game as key presses,
// which a typed line passes over.
TEST(ReadTypedLine, KeysWithoutACharacterAreIgnored) {
    TestGame t;
    t.keys.press(KEY_CODE_OTHER);
    t.keys.type("4");
    t.keys.press(KEY_CODE_OTHER);
    t.keys.type("2\r");
    EXPECT_EQ(readTypedLine(*t, "", false), "42");
    EXPECT_EQ(t.rowText(10), "42");
}

// Of 300 typed characters, only the first 255 are kept.
TEST(ReadTypedLine, StopsTakingCharactersAt255) {
    TestGame t;
    t.keys.typeLine(std::string(300, 'z'));
    EXPECT_EQ(readTypedLine(*t, "", false).size(), 255u);
}

// A secret line is read as any typed line; only what is typed is marked secret, not the prompt.
TEST(ReadSecretLine, MarksWhatIsTypedAndNothingElse) {
    TestGame t;
    t.keys.type("Sesamx");
    t.keys.press(KEY_CODE_BACKSPACE);
    t.keys.type("e\r");
    EXPECT_EQ(readSecretLine(*t, "Password", true), "Sesame");
    EXPECT_EQ(t.rowText(10), "Password? Sesame");
    EXPECT_EQ(t.screen.rowTextWithoutSecrets(10), "Password?");
    EXPECT_FALSE(t.screen.inSecret());
    EXPECT_EQ(t.screen.row(), 11);
    t.keys.typeLine("again");
    EXPECT_EQ(readSecretLine(*t, "Retype:", false, true), "again");
    EXPECT_EQ(t.screen.rowTextWithoutSecrets(11), "Retype:");
    EXPECT_EQ(t.screen.row(), 11) << "the cursor stays on the line";
    print(*t, " ok");
    EXPECT_EQ(t.screen.rowTextWithoutSecrets(11), "Retype:      ok");
}

// Halves round to even (2.5 gives 2, 3.5 gives 4), text that is not a number gives 0, and 70000,
// outside 16 bits, gives -32768.
TEST(ReadTypedNumber, RoundsHalvesToEvenIntoSixteenBits) {
    TestGame t;
    t.keys.typeLine("2.5");
    t.keys.typeLine("3.5");
    t.keys.typeLine("abc");
    t.keys.typeLine("70000");
    EXPECT_EQ(readTypedInt16(*t, "", false), 2);
    EXPECT_EQ(readTypedInt16(*t, "", false), 4);
    EXPECT_EQ(readTypedInt16(*t, "", false), 0);
    EXPECT_EQ(readTypedInt16(*t, "", false), -32768);
}

// Every row is blanked whether the cursor stands at the top, in the middle or on the bottom row.
TEST(ClearTextWindow, BlanksEveryRowWhereverTheCursorStands) {
    for (int cursorRow : {10, 23, 30}) {
        TestGame t;
        for (int row = 10; row <= 30; ++row) {
            t.screen.locate(row, 1);
            print(*t, "row " + std::to_string(row));
        }
        t.screen.locate(cursorRow, 40);
        clearTextWindow(*t);
        EXPECT_EQ(t.windowText(), std::string(21, '\n')) << "cursor on row " << cursorRow;
        EXPECT_EQ(t.screen.row(), 10);
    }
}

// Notes what the console kit tells the keyboard before each typed line, and passes the scripted
// keys on.
class TypedLineNotes : public Keyboard {
public:
    explicit TypedLineNotes(TestGame& t) : t_(t) {}
    // Poll and wait pass straight through to the scripted keys, so the readers behave as they
    // would with no notes attached.
    std::optional<int> poll() override { return t_.keys.poll(); }
    int wait() override { return t_.keys.wait(); }
    // Records one flag for each typed line started, in call order. A key wait adds none.
    void typedLineBegins(bool unseen) override { unseenLines.push_back(unseen); }
    std::vector<bool> unseenLines;

private:
    TestGame& t_;
};

// Only the line read while the colour is black is reported as unseen, giving false then true, and
// pressAnyKey adds no entry.
TEST(ReadTypedLine, TellsTheKeyboardOfEachLineAndWhetherItsTypingShows) {
    TestGame t;
    TypedLineNotes notes(t);
    t.useKeyboard(notes);
    t.keys.typeLine("3");
    t.keys.typeLine("secret");
    t.keys.type("x");
    readTypedLine(*t, "Choose player number ", false);
    setColour(*t, COLOUR_BLACK);  // the password: black on the black screen
    readTypedLine(*t, "", true, true);
    setColour(*t, COLOUR_WHITE);
    pressAnyKey(*t);
    EXPECT_EQ(notes.unseenLines, (std::vector<bool>{false, true})) << "a key wait is no typed line";
}

// What the screen tells a follower beyond its grid: the typing, and the bars in words.
TEST(PlainLinesOfTheConsole, TheBarsAndTheExperienceLineAreReadInWordsAndTypingAsTyping) {
    TestGame t;
    TextOutput output;
    PlainLines lines(output, true);
    t.screen.follow(&lines);
    t.player(1).health = 57;
    t.player(1).endurance = 100;
    t.player(1).mana = 3;
    t.player(1).magic = 40;
    showHealthBar(*t, 1);
    showManaBar(*t, 1);
    lines.showTyping(false);
    t.keys.typeLine("unseen");
    readTypedLine(*t, "Name: ", false);
    lines.flush();
    EXPECT_EQ(output.text(), "Health: 57 of 100\nMana: 3 of 40\nName:\n");
    EXPECT_EQ(t.rowText(10), "Health:  57 " + blocks(11) + blocks(9)) << "the screen shows the bar as ever";
}
