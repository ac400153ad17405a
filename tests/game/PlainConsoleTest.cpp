// The console kit at the plain line-by-line terminal: prompts and answers on one line, key waits
// that take a line, the password never written, the bars in words.
#include <gtest/gtest.h>

#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "platform/Departure.h"
#include "platform/PlainTerminal.h"
#include "platform/Terminal.h"
#include "support/CharacterLocale.h"
#include "support/TestGame.h"
#include "support/TypingPipe.h"

namespace wayfarers::testing {
namespace {

// A test game played at the plain terminal: lines typed into a pipe, lines written to memory.
class PlainGame {
public:
    PlainGame() : locale_("C.UTF-8"), plain_(t.screen, input.reading(), output_) {
        std::string error;
        plain_.start(error);
        t.useKeyboard(plain_);
    }
    ~PlainGame() { plain_.stop(); }
    PlainGame(const PlainGame&) = delete;
    PlainGame& operator=(const PlainGame&) = delete;

    Game& game() { return *t; }
    // What has been written so far, a line left open included.
    std::string written() {
        plain_.render();
        return output_.text();
    }

    TestGame t;
    TypingPipe input;

private:
    CharacterLocale locale_;  // the player's locale is taken at the start; the test's comes back after
    TextOutput output_;
    PlainTerminal plain_;
};

TEST(PlainConsole, ATypedAnswerStandsAfterItsPromptOnOneLine) {
    PlainGame p;
    ASSERT_TRUE(p.input.ok());
    p.input.type("  3, four\nyes\n");
    EXPECT_EQ(readTypedLine(p.game(), "Choose player number ", false), "3");
    EXPECT_EQ(answerYesNo(readTypedLine(p.game(), "Do you want to change your password", true)), 1);
    EXPECT_EQ(p.written(), "Choose player number   3, four\nDo you want to change your password? yes\n");
}

TEST(PlainConsole, AKeyWaitTakesOneLineAndAFlushOfTheKeyboardNone) {
    PlainGame p;
    p.input.type("go on, please\nMirela\n");
    printLine(p.game(), "Message sent.");
    pressAnyKey(p.game());
    flushKeys(p.game());
    EXPECT_EQ(readTypedLine(p.game(), "Enter your name: ", false), "Mirela");
    EXPECT_EQ(p.written(), "Message sent.\nPress any key.\nEnter your name: Mirela\n")
        << "the prompt's rubbing out is no line, and the name typed ahead is still the answer";
}

TEST(PlainConsole, ThePasswordTypedInBlackIsNeverWritten) {
    PlainGame p;
    p.input.type("secret\n");
    print(p.game(), "Enter password (blank if no password exists)");
    setColour(p.game(), COLOUR_BLACK);
    EXPECT_EQ(readTypedLine(p.game(), "", true, true), "secret");
    setColour(p.game(), COLOUR_WHITE);
    printLine(p.game(), "Correct!");
    EXPECT_EQ(p.written(), "Enter password (blank if no password exists)? Correct!\n");
    EXPECT_NE(p.t.windowText().find("secret"), std::string::npos) << "the screen model still holds it, in black";
}

TEST(PlainConsole, TheBarsSayTheirNumbersInWords) {
    struct Case {
        int16_t health, endurance, mana, magic;
        const char* lines;
    };
    const Case cases[] = {
        {57, 100, 12, 20, "Health: 57 of 100\nMana: 12 of 20\n"},
        {150, 100, 50, 0, "Health: 150 of 100\nMana: 50 of 0\n"},
        {1, 100, 0, 20, "Health: Seriously wounded.\nMana:    0 None\n"},
        {-4, 100, -3, 20, "Health: Seriously wounded.\nMana:   -3 None\n"},
    };
    for (const Case& c : cases) {
        PlainGame p;
        PlayerRecord& player = p.t.player(1);
        player.health = c.health;
        player.endurance = c.endurance;
        player.mana = c.mana;
        player.magic = c.magic;
        showHealthBar(p.game(), 1);
        showManaBar(p.game(), 1);
        EXPECT_EQ(p.written(), c.lines) << c.health << " " << c.mana;
    }
}

TEST(PlainConsole, BadInputIsAnAnswerLikeAnyOther) {
    struct Case {
        const char* what;
        std::string typed;
        std::string answer;
    };
    const Case cases[] = {
        {"binary bytes are no characters", std::string("\x01\xff\0ab\x1b", 6), "ab"},
        {"a step back takes back a character",
         "ax\x7f"
         "b",
         "ab"},
        {"an over-long line keeps what a typed line keeps", std::string(1000, 'z'), std::string(TYPED_LINE_LIMIT, 'z')},
        {"a quoted answer with a comma", "\"Wolves, beware\", ignored", "Wolves, beware"},
    };
    for (const Case& c : cases) {
        PlainGame p;
        p.input.type(c.typed + "\n");
        EXPECT_EQ(readTypedLine(p.game(), "?", false), c.answer) << c.what;
    }
}

// As at the terminal: once the input has ended a typed answer cannot come, and a key wait, which
// asks nothing, passes.
TEST(PlainConsole, TheEndOfTheInputEndsTheRunAsAtTheTerminal) {
    PlainGame p;
    p.input.type("x\n");
    p.input.closeWriting();
    pressAnyKey(p.game());
    EXPECT_FALSE(p.game().world.playerGone);
    EXPECT_THROW(readTypedLine(p.game(), "What do you want to do? ", false), PlayerGone);
    pressAnyKey(p.game());
    EXPECT_TRUE(p.game().world.playerGone);
}

}  // namespace
}  // namespace wayfarers::testing
