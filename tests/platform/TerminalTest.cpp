// The parts of the terminal that need no terminal: key translation and the too-small notice.
#include "platform/Terminal.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>

#include "support/CharacterLocale.h"

namespace wayfarers {
namespace {

using testing::CharacterLocale;

// One key as curses reports it: functionKey tells whether code is a curses key constant or a
// character code point, and key is the expected result, empty when the key must be dropped.
struct KeyCase {
    const char* what;
    bool functionKey;
    uint32_t code;
    std::optional<int> key;
};

TEST(TerminalKeys, TerminalKeysBecomeTheGameKeys) {
    // Enter and Backspace each arrive in more than one form. Printable ASCII passes through
    // unchanged, and characters beyond ASCII become the game's own byte for them, as 0xE9 gives
    // 130.
    const KeyCase cases[] = {
        {"Enter as line feed", false, '\n', KEY_CODE_ENTER},
        {"Enter as carriage return", false, '\r', KEY_CODE_ENTER},
        {"keypad Enter", true, static_cast<uint32_t>(KEY_ENTER), KEY_CODE_ENTER},
        {"Backspace key", true, static_cast<uint32_t>(KEY_BACKSPACE), KEY_CODE_BACKSPACE},
        {"Backspace as DEL", false, 127, KEY_CODE_BACKSPACE},
        {"Backspace as Ctrl-H", false, 8, KEY_CODE_BACKSPACE},
        {"Escape", false, 27, KEY_CODE_ESCAPE},
        {"Tab", false, 9, KEY_CODE_TAB},
        {"letter", false, 'a', 'a'},
        {"capital", false, 'Z', 'Z'},
        {"digit", false, '0', '0'},
        {"blank", false, ' ', ' '},
        {"tilde", false, '~', '~'},
        {"double quote", false, '"', '"'},
        {"e acute", false, 0xE9, 130},
        {"C cedilla", false, 0xC7, 128},
        {"pound sign", false, 0xA3, 156},
        {"full block", false, 0x2588, 219},
        {"no-break space", false, 0xA0, 255},
    };
    for (const KeyCase& c : cases) {
        // Naming the case in the message shows which row of the table failed.
        EXPECT_EQ(translateKey(c.functionKey, c.code), c.key) << c.what;
    }
}

TEST(TerminalKeys, OtherKeysAreNotKeysForTheGame) {
    // Control characters, characters with no byte in the game's set and the pictures some
    // terminals show for control bytes are all refused. So is any curses key other than Enter and
    // Backspace.
    const KeyCase cases[] = {
        {"NUL", false, 0, std::nullopt},
        {"Ctrl-A", false, 1, std::nullopt},
        {"Ctrl-D", false, 4, std::nullopt},
        {"Ctrl-Z", false, 26, std::nullopt},
        {"smiley picture of byte 1", false, 0x263A, std::nullopt},
        {"music note picture of byte 13", false, 0x266A, std::nullopt},
        {"house picture of byte 127", false, 0x2302, std::nullopt},
        {"euro sign", false, 0x20AC, std::nullopt},
        {"CJK character", false, 0x4E2D, std::nullopt},
        {"emoji", false, 0x1F600, std::nullopt},
        {"arrow key", true, static_cast<uint32_t>(KEY_LEFT), std::nullopt},
        {"function key", true, static_cast<uint32_t>(KEY_F(1)), std::nullopt},
        {"Delete key", true, static_cast<uint32_t>(KEY_DC), std::nullopt},
        {"resize", true, static_cast<uint32_t>(KEY_RESIZE), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(translateKey(c.functionKey, c.code), c.key) << c.what;
    }
}

// What a key wait counts: every key press, the ones without a character for the game included.
TEST(TerminalKeys, EveryKeyPressCountsAtAKeyWait) {
    // Unlike translateKey, keyPress turns a key with no game character into KEY_CODE_OTHER, so a
    // wait for any key still ends. Only a resize gives nothing.
    const KeyCase cases[] = {
        {"letter", false, 'a', 'a'},
        {"Enter", false, '\r', KEY_CODE_ENTER},
        {"Escape", false, 27, KEY_CODE_ESCAPE},
        {"e acute", false, 0xE9, 130},
        {"NUL", false, 0, KEY_CODE_OTHER},
        {"Ctrl-A", false, 1, KEY_CODE_OTHER},
        {"Ctrl-D", false, 4, KEY_CODE_OTHER},
        {"euro sign", false, 0x20AC, KEY_CODE_OTHER},
        {"arrow key", true, static_cast<uint32_t>(KEY_UP), KEY_CODE_OTHER},
        {"function key", true, static_cast<uint32_t>(KEY_F(12)), KEY_CODE_OTHER},
        {"Home", true, static_cast<uint32_t>(KEY_HOME), KEY_CODE_OTHER},
        {"End", true, static_cast<uint32_t>(KEY_END), KEY_CODE_OTHER},
        {"Page Up", true, static_cast<uint32_t>(KEY_PPAGE), KEY_CODE_OTHER},
        {"Page Down", true, static_cast<uint32_t>(KEY_NPAGE), KEY_CODE_OTHER},
        {"Delete key", true, static_cast<uint32_t>(KEY_DC), KEY_CODE_OTHER},
        {"resize", true, static_cast<uint32_t>(KEY_RESIZE), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keyPress(c.functionKey, c.code), c.key) << c.what;
    }
}

// The bytes of one run of typing, each with what KeyBytes makes of it.
struct ByteStep {
    unsigned char byte;
    // What take returns for this byte; pending() is expected to be true exactly when this is
    // Pending.
    KeyBytes::Result result;
    char32_t character;  // for a Character
    bool takeAgain;      // for a NoCharacter
};

// Feeds the bytes in order to one KeyBytes, so a half-read sequence carries from step to step, and
// checks each result. character and takeAgain are compared only for the result that gives them
// meaning.
void expectSteps(const char* what, const std::vector<ByteStep>& steps) {
    SCOPED_TRACE(what);
    KeyBytes bytes;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ByteStep& step = steps[i];
        // Reset before each take, so a value left by an earlier byte cannot pass for this one.
        char32_t character = 0;
        bool takeAgain = false;
        EXPECT_EQ(bytes.take(step.byte, character, takeAgain), step.result) << "byte " << i;
        if (step.result == KeyBytes::Result::Character) {
            EXPECT_EQ(character, step.character) << "byte " << i;
        }
        if (step.result == KeyBytes::Result::NoCharacter) {
            EXPECT_EQ(takeAgain, step.takeAgain) << "byte " << i;
        }
        EXPECT_EQ(bytes.pending(), step.result == KeyBytes::Result::Pending) << "byte " << i;
    }
}

TEST(TerminalKeyBytes, UTF8BytesMakeCharactersAndStrayBytesAreKeysOfTheirOwn) {
    // How bytes decode depends on the locale, so the test is skipped where no C.UTF-8 locale can
    // be set.
    CharacterLocale locale("C.UTF-8");
    if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale here";
    using R = KeyBytes::Result;
    expectSteps("e acute", {{0xC3, R::Pending, 0, false}, {0xA9, R::Character, 0xE9, false}});
    expectSteps("euro sign",
                {{0xE2, R::Pending, 0, false}, {0x82, R::Pending, 0, false}, {0xAC, R::Character, 0x20AC, false}});
    // 0xE9 opens a three-byte sequence, so it waits. 0x7F cannot continue it, so the sequence is
    // dropped and takeAgain asks for 0x7F to be fed again; the second take reads it as Backspace.
    expectSteps("a Latin-1 e acute, then Backspace",
                {{0xE9, R::Pending, 0, false}, {0x7F, R::NoCharacter, 0, true}, {0x7F, R::Character, 0x7F, false}});
    // A stray byte comes back without takeAgain: it is swallowed, and the next byte starts afresh.
    expectSteps("a lone continuation byte", {{0xA9, R::NoCharacter, 0, false}, {'a', R::Character, 'a', false}});
    expectSteps("a byte never used in UTF-8", {{0xFF, R::NoCharacter, 0, false}, {'z', R::Character, 'z', false}});
    // 0xC3 ends the unfinished 0xE2 sequence and also starts a new one. Once it is taken again,
    // the pair 0xC3 0xA9 gives e acute.
    expectSteps("a sequence broken off by the start of another", {{0xE2, R::Pending, 0, false},
                                                                  {0xC3, R::NoCharacter, 0, true},
                                                                  {0xC3, R::Pending, 0, false},
                                                                  {0xA9, R::Character, 0xE9, false}});
}

TEST(TerminalKeyBytes, UnderTheCLocaleEveryByteBeyondASCIIIsAKeyOfItsOwn) {
    CharacterLocale locale("C");
    ASSERT_TRUE(locale.ok());
    using R = KeyBytes::Result;
    // Under C every byte above 0x7F stands alone, so the two UTF-8 bytes give two NoCharacter
    // results and never a pending state.
    expectSteps(
        "e acute typed in UTF-8, then Backspace",
        {{0xC3, R::NoCharacter, 0, false}, {0xA9, R::NoCharacter, 0, false}, {0x7F, R::Character, 0x7F, false}});
}

TEST(TerminalKeyBytes, ACharacterAbandonedHalfWayLeavesNothingBehind) {
    CharacterLocale locale("C.UTF-8");
    if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale here";
    KeyBytes bytes;
    char32_t character = 0;
    bool takeAgain = false;
    EXPECT_EQ(bytes.take(0xE2, character, takeAgain), KeyBytes::Result::Pending);
    // abandon drops the pending 0xE2, so 'q' is read as itself rather than as the end of that
    // sequence.
    bytes.abandon();
    EXPECT_FALSE(bytes.pending());
    EXPECT_EQ(bytes.take('q', character, takeAgain), KeyBytes::Result::Character);
    EXPECT_EQ(character, U'q');
}

// Joins lines with one space between them, undoing a wrap that broke only at single spaces.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

// The notice as the player reads it, for a terminal of `columns` x `rows`.
std::string noticeFor(int columns, int rows) {
    // The expected notice in one piece; its numbers are the sizes passed in.
    return "The terminal is too small for WAYFARERS: it needs 80 x 30 (columns x rows) and has " +
           std::to_string(columns) + " x " + std::to_string(rows) + ". Please make it larger.";
}

TEST(TerminalTooSmall, NoticeNamesTheSizeNeededAndTheSizeThereIs) {
    // Each size falls short in one dimension or both; 79 x 30 and 80 x 29 are each one short of
    // the 80 x 30 the notice asks for.
    for (const auto& [columns, rows] : {std::pair{79, 30}, std::pair{80, 29}, std::pair{60, 20}, std::pair{200, 12}}) {
        const std::string text = joined(tooSmallMessage(columns, rows));
        EXPECT_EQ(text, noticeFor(columns, rows));
    }
}

TEST(TerminalTooSmall, NoticeLinesFitTheTerminalWidthAndKeepEveryWord) {
    // Narrow widths force words longer than a line, such as WAYFARERS:, to be cut. Comparing with
    // every space removed shows the cutting loses no letters and adds none.
    for (int columns : {79, 60, 40, 20, 12, 9, 5, 1}) {
        SCOPED_TRACE(columns);
        const auto lines = tooSmallMessage(columns, 10);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            // Every line fits the width and none is empty or starts with a blank.
            EXPECT_LE(static_cast<int>(line.size()), columns) << line;
            EXPECT_FALSE(line.empty());
            EXPECT_NE(line.front(), ' ') << line;
        }
        std::string letters;
        for (const std::string& line : lines) letters += line;
        std::string expected = noticeFor(columns, 10);
        std::erase(letters, ' ');
        std::erase(expected, ' ');
        EXPECT_EQ(letters, expected);
    }
}

TEST(TerminalTooSmall, LinesBreakBetweenWordsWhenTheWordsFit) {
    // At width 40 every word fits on a line, so breaks fall only at spaces. Joining with single
    // spaces gives the notice back exactly, and no line ends in a blank.
    const auto lines = tooSmallMessage(40, 10);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(joined(lines), noticeFor(40, 10));
    for (const std::string& line : lines) EXPECT_NE(line.back(), ' ') << line;
}

TEST(TerminalTooSmall, AWidthOfZeroStillGivesLines) {
    // A width of zero still yields lines, each at most one character, so the wrap takes at least
    // one character per line.
    const auto lines = tooSmallMessage(0, 0);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_LE(line.size(), 1U);
}

}  // namespace
}  // namespace wayfarers
