/*
 * Tests the town message board: posting entries with postBoardEntry and postMessage, and showing
 * them with readBoard. Each test builds a TestGame, may seed the board file with entries built by
 * the helpers below, then runs the function. It then checks the file's bytes, the text window's
 * rows and colours, the player's gold and how many times the game waited for a key. Reading tests
 * swap in a keyboard that records the window at every wait, then give the game back its own keys.
 * Failing disk steps are injected through a global hook, which counts the steps of one post.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Colours.h"
#include "base/Numbers.h"
#include "platform/WorldFiles.h"
#include "support/TestGame.h"
#include "support/WatchingKeyboard.h"
#include "town/MessageBoard.h"

using namespace wayfarers;
using wayfarers::testing::TestGame;

namespace {

// The board's path as the game is given it; the failed-post message checked near the end spells
// the same file with a forward slash.
const std::string BOARD = "core\\towntxt2.txt";

// Builds one message in board form: a kind line "1", then the colour and the quoted text on the
// next line, each ended by CR LF. For example, messageEntry("a", 11) gives "1\r\n11,\"a\"\r\n".
std::string messageEntry(const std::string& text, int colour = COLOUR_DARK_GREY) {
    return "1\r\n" + std::to_string(colour) + ",\"" + text + "\"\r\n";
}

// Builds a day heading, which is kind 0 with its day on the same line; headingEntry(4) gives
// "0,4\r\n".
std::string headingEntry(int day) { return "0," + std::to_string(day) + "\r\n"; }

// A keyboard that notes the text window each time the game waits for a key.
class WindowAtEachWait : public Keyboard {
public:
    explicit WindowAtEachWait(TestGame& t) : t_(t) {}
    // Never reports a pending key, so any key the game needs has to come through wait().
    std::optional<int> poll() override { return std::nullopt; }
    // Records the window before answering, then returns a space so reading carries on past every
    // pause.
    int wait() override {
        windows.push_back(t_.windowText());
        return ' ';
    }
    std::vector<std::string> windows;

private:
    TestGame& t_;
};

// Reads the whole board, a key pressed at every wait; the text window at each wait.
std::vector<std::string> windowsWhileReading(TestGame& t) {
    WindowAtEachWait keyboard(t);
    t.useKeyboard(keyboard);
    readBoard(*t, BOARD);
    // The game's own keys are put back before returning, because this keyboard lives only inside
    // this function.
    t.useKeyboard(t.keys);
    return keyboard.windows;
}

// The row of the text window on which `text` stands, or 0.
int rowOf(const std::string& window, const std::string& text) {
    // The window's first line stands on screen row 10, where rowText(10) finds "MESSAGE BOARD:".
    // Each later line adds one row.
    int row = 10;
    std::size_t start = 0;
    while (start < window.size()) {
        const std::size_t end = window.find('\n', start);
        // A line must match the whole of `text`. Callers test for a non-zero row to mean the text
        // was shown.
        if (window.substr(start, end - start) == text) return row;
        ++row;
        start = end + 1;
    }
    return 0;
}

}  // namespace

// --- posting ---------------------------------------------------------------------------------

TEST(PostBoardEntry, WritesADayHeadingBeforeTheFirstEntryOfEachDay) {
    TestGame t;
    t.game.world.currentDay = 4;
    // Both posts fall on day 4, so only the first writes the "0,4" heading.
    postBoardEntry(*t, BOARD, 1, "8", "Ann: first");
    postBoardEntry(*t, BOARD, 1, "8", "Bob: second");
    t.game.world.currentDay = 5;
    // Kind 2 writes both texts quoted with no colour field, after a new heading for day 5.
    postBoardEntry(*t, BOARD, 2, "Ann ( 3) of Titania", "Bob ( 4) of Johap");
    EXPECT_EQ(t.readFile(BOARD),
              "0,4\r\n"
              "1\r\n8,\"Ann: first\"\r\n"
              "1\r\n8,\"Bob: second\"\r\n"
              "0,5\r\n"
              "2\r\n\"Ann ( 3) of Titania\",\"Bob ( 4) of Johap\"\r\n");
}

TEST(PostBoardEntry, ComparesTheWorldDayWithTheLastHeadingOnTheBoard) {
    struct Case {
        const char* name;
        std::string board;
        int16_t currentDay;
        bool headingWritten;
    };
    // Three thousand entries put the last heading far before the end of the file.
    const std::string many = [] {
        std::string entries;
        for (int i = 0; i < 3000; ++i) entries += messageEntry("Cal: message number " + std::to_string(i));
        return entries;
    }();
    const std::string longLine = messageEntry(std::string(200000, 'x'));
    // A heading is written only when the world day is greater than the day of the board's last
    // kind-0 heading, or greater than 0 when there is none. For example, headings 9 then 3 with
    // today at 8 give a new heading, but heading 9 alone with today at 8 does not. Messages and
    // notices whose fields hold 0 never count as headings. A heading is still found when its day
    // is on the next line, when it has no line end, when it uses bare LF, or when the day has
    // leading blanks.
    const Case cases[] = {
        {"empty board counts as day 0", "", 1, true},
        {"no heading counts as day 0", messageEntry("a") + messageEntry("b"), 1, true},
        {"no heading and day 0", messageEntry("a"), 0, false},
        {"same day", headingEntry(7) + messageEntry("a"), 7, false},
        {"later day", headingEntry(7) + messageEntry("a"), 8, true},
        {"heading from a day after today", headingEntry(9), 8, false},
        {"only the last heading counts", headingEntry(9) + headingEntry(3) + messageEntry("a"), 8, true},
        {"heading far back, same day", headingEntry(2) + headingEntry(12) + many, 12, false},
        {"heading far back, later day", headingEntry(12) + many, 13, true},
        {"heading before a very long line", headingEntry(6) + longLine + messageEntry("z"), 6, false},
        {"heading after a very long line", longLine + headingEntry(6) + messageEntry("z"), 6, false},
        {"message of colour 0 is no heading", headingEntry(2) + messageEntry("9", 0), 9, true},
        {"defeat notice of 0 and 9 is no heading", headingEntry(2) + "2\r\n\"0\",\"9\"\r\n", 9, true},
        {"heading with the day on the next line", "0\r\n6\r\n" + messageEntry("a"), 6, false},
        {"heading as the board's only line, no line end", "0,6", 6, false},
        {"line ends without carriage returns", "0,6\n1\n8,\"a\"\n", 6, false},
        {"day written with leading blanks", "0, 6\r\n", 6, false},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.writeFile(BOARD, c.board);
        t.game.world.currentDay = c.currentDay;
        postBoardEntry(*t, BOARD, 1, "8", "Dee: new");
        const std::string heading = c.headingWritten ? headingEntry(c.currentDay) : "";
        const std::string board = t.readFile(BOARD);
        // The bytes after the seeded board are the new entry. The min keeps substr within range if
        // the board came out shorter.
        const std::string added = board.substr(std::min(board.size(), c.board.size()));
        // A seeded board that does not end in '\n' gets CR LF before the new entry. For example,
        // "0,6" becomes "0,6\r\n" followed by the message. A board ending in a bare LF gets
        // nothing added.
        const std::string separator = !c.board.empty() && c.board.back() != '\n' ? "\r\n" : "";
        EXPECT_EQ(added, separator + heading + messageEntry("Dee: new")) << c.name;
        // Posting only appends; the seeded bytes must come back unchanged.
        EXPECT_EQ(board.substr(0, c.board.size()), c.board) << c.name;
    }
}

TEST(PostBoardEntry, CreatesAMissingBoard) {
    TestGame t;
    t.game.world.currentDay = 1;
    ASSERT_FALSE(t.fileExists(BOARD));
    postBoardEntry(*t, BOARD, 2, "Loser", "Victor");
    // A missing file is created, and it starts with the heading for the current day.
    EXPECT_EQ(t.readFile(BOARD), "0,1\r\n2\r\n\"Loser\",\"Victor\"\r\n");
}

TEST(PostBoardEntry, EndsAnUnfinishedLastLineBeforeTheNewEntry) {
    TestGame t;
    t.game.world.currentDay = 3;
    t.writeFile(BOARD, headingEntry(3) + "1\r\n8,\"cut sh");
    postBoardEntry(*t, BOARD, 1, "8", "Eve: hi");
    // The cut-off line is closed with CR LF exactly as it stands, with no closing quote added.
    EXPECT_EQ(t.readFile(BOARD), headingEntry(3) + "1\r\n8,\"cut sh\r\n" + messageEntry("Eve: hi"));
}

TEST(PostBoardEntry, WritesTextsSoThatTheyReadBackAsWritten) {
    struct Case {
        int16_t kind;
        const char* first;
        const char* second;
        const char* written;
    };
    // Double quotes in texts become apostrophes, and each CR or LF becomes a space, so
    // "two\r\nlines" is written with two spaces. A colour typed as "8.0" is written as 8.
    const Case cases[] = {
        {1, "8", "Ann: say \"hi\", friend", "1\r\n8,\"Ann: say 'hi', friend\"\r\n"},
        {1, "12", "Ann: two\r\nlines", "1\r\n12,\"Ann: two  lines\"\r\n"},
        {1, "8.0", "Ann: ", "1\r\n8,\"Ann: \"\r\n"},
        {2, "Al \"the\" Great ( 2) of Johap", "Bo ( 1) of Titania",
         "2\r\n\"Al 'the' Great ( 2) of Johap\",\"Bo ( 1) of Titania\"\r\n"},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.writeFile(BOARD, headingEntry(1));
        t.game.world.currentDay = 1;
        postBoardEntry(*t, BOARD, c.kind, c.first, c.second);
        EXPECT_EQ(t.readFile(BOARD), headingEntry(1) + c.written) << c.second;
    }
}

TEST(PostBoardEntry, IgnoresKindsThatAreNeitherMessagesNorNotices) {
    // Kinds other than 1 and 2 leave the file alone, and add no heading even though the day moved
    // from 1 to 2.
    for (int16_t kind : {int16_t{0}, int16_t{3}, int16_t{-1}}) {
        TestGame t;
        t.writeFile(BOARD, headingEntry(1));
        t.game.world.currentDay = 2;
        postBoardEntry(*t, BOARD, kind, "5", "x");
        EXPECT_EQ(t.readFile(BOARD), headingEntry(1)) << kind;
    }
}

// --- reading ---------------------------------------------------------------------------------

TEST(ReadBoard, ShowsHeadingsMessagesAndDefeatNoticesInTheirColours) {
    TestGame t;
    t.writeFile(BOARD, headingEntry(3) + messageEntry("Ann: hello, all", 8) + messageEntry("Cyan  ", 11) +
                           "2\r\n\"Al ( 2) of Johap\",\"Bo ( 5) of Titania\"\r\n");
    const std::vector<std::string> windows = windowsWhileReading(t);
    // Seven shown lines stay within ten, so the only wait is the final one.
    ASSERT_EQ(windows.size(), 1u);
    // The title, two blank lines, "Day" with the day number padded, then a blank line come before
    // the entries. Trailing blanks are trimmed ("Cyan  " shows as "Cyan"), and kind 2 reads as
    // "first was defeated by second". The window is padded with 12 empty lines.
    EXPECT_EQ(windows[0],
              "MESSAGE BOARD:\n\n\nDay  3\n\nAnn: hello, all\nCyan\nAl ( 2) of Johap was defeated by Bo ( 5) of "
              "Titania\nPress any key.\n" +
                  std::string(12, '\n'));
    // Rows follow the layout above: the title at 10, the heading at 13, then one row per entry
    // from 15, each in its own colour, with the defeat notice in red.
    EXPECT_EQ(t.colourAt(10, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(t.colourAt(13, 1), COLOUR_WHITE);
    EXPECT_EQ(t.colourAt(15, 1), COLOUR_DARK_GREY);
    EXPECT_EQ(t.colourAt(16, 1), COLOUR_LIGHT_CYAN);
    EXPECT_EQ(t.colourAt(17, 1), COLOUR_RED);
}

TEST(ReadBoard, WaitsForAKeyOnceMoreThanTenLinesHaveBeenShown) {
    auto messages = [](int from, int count) {
        std::string entries;
        for (int i = from; i < from + count; ++i) entries += messageEntry("m" + std::to_string(i));
        return entries;
    };
    struct Case {
        const char* name;
        std::string board;
        // The line above "Press any key." at each wait (a key wait leaves the cursor on the row
        // above its prompt, so a wait right after another shows the line before).
        std::vector<std::string> lastLineAtWait;
    };
    // Each shown line counts one, and a heading counts three. A pause comes after the line that
    // brings the count past ten, and there is always a last wait. For example, eleven messages
    // pause after m11 and then wait again at the end. The heading case crosses ten inside the
    // heading's own lines, so a blank line stands above the prompt. Kinds 7 and 9 add nothing. A
    // missing board still waits once.
    const Case cases[] = {
        {"ten messages", messages(1, 10), {"m10"}},
        {"eleven messages", messages(1, 11), {"m11", "m10"}},
        {"twelve messages", messages(1, 12), {"m11", "m12"}},
        {"heading and seven messages", headingEntry(1) + messages(1, 7), {"m7"}},
        {"heading and eight messages", headingEntry(1) + messages(1, 8), {"m8", "m7"}},
        {"heading reached at ten lines", messages(1, 9) + headingEntry(2) + messages(10, 1), {"", "m10"}},
        {"unknown kinds count nothing", "7\r\n" + messages(1, 10) + "9\r\n", {"m10"}},
        {"missing board", "", {""}},
    };
    for (const Case& c : cases) {
        TestGame t;
        if (!c.board.empty()) t.writeFile(BOARD, c.board);
        const std::vector<std::string> windows = windowsWhileReading(t);
        ASSERT_EQ(windows.size(), c.lastLineAtWait.size()) << c.name;
        for (std::size_t i = 0; i < c.lastLineAtWait.size(); ++i) {
            const std::string& window = windows[i];
            const std::size_t prompt = window.find("Press any key.\n");
            ASSERT_NE(prompt, std::string::npos) << c.name;
            // prompt - 1 drops the newline that ends the line above the prompt. rfind then finds
            // that line's start, or 0 when there is no earlier newline.
            const std::string before = window.substr(0, prompt - 1);
            const std::string lastLine = before.substr(before.rfind('\n') + 1);
            EXPECT_EQ(lastLine, c.lastLineAtWait[i]) << c.name << " wait " << i;
        }
    }
}

TEST(ReadBoard, MissingBoardShowsOnlyTheHeading) {
    TestGame t;
    // The one typed key is taken by the single wait, so none is left pending.
    t.keys.type("x");
    readBoard(*t, BOARD);
    EXPECT_EQ(t.rowText(10), "MESSAGE BOARD:");
    EXPECT_EQ(t.rowText(11), "");
    EXPECT_EQ(t.keys.pending(), 0u);
}

TEST(ReadBoard, ReadsABoardLongerThanOnePieceToItsEnd) {
    TestGame t;
    std::string board = headingEntry(1);
    // Texts of varying length, so that entries straddle the boundaries of the pieces read.
    const int count = 2990;
    for (int i = 1; i <= count; ++i) board += messageEntry("n" + std::to_string(i) + std::string(i % 37, '.'));
    board += "2\r\n\"Last, loser\",\"Last victor\"\r\n";
    t.writeFile(BOARD, board);
    // By the rule stated below, (3 + 2990 + 1) / 11 + 1 = 272 + 1 = 273 windows. The last window
    // must still hold the final message and the defeat notice.
    const std::vector<std::string> windows = windowsWhileReading(t);
    const std::string& last = windows.back();
    EXPECT_NE(rowOf(last, "n2990" + std::string(2990 % 37, '.')), 0) << last;
    EXPECT_NE(rowOf(last, "Last, loser was defeated by Last victor"), 0) << last;
    // 3 lines for the heading, then one per entry: a wait every 11 lines, and one at the end.
    EXPECT_EQ(windows.size(), static_cast<std::size_t>((3 + count + 1) / 11 + 1));
}

TEST(ReadBoard, ReadsBackWhatWasPosted) {
    TestGame t;
    t.game.world.currentDay = 2;
    // Quotes come back as apostrophes, and the comma survives because the text is stored quoted.
    postBoardEntry(*t, BOARD, 1, "8", "Ann: \"quoted\", with comma");
    postBoardEntry(*t, BOARD, 2, "Al ( 1) of Johap", "Bo ( 2) of Titania");
    const std::vector<std::string> windows = windowsWhileReading(t);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NE(rowOf(windows[0], "Ann: 'quoted', with comma"), 0) << windows[0];
    EXPECT_NE(rowOf(windows[0], "Al ( 1) of Johap was defeated by Bo ( 2) of Titania"), 0);
}

// --- posting a message -----------------------------------------------------------------------

TEST(PostMessage, ChargesTenGoldPerLevelAndTenMore) {
    struct Case {
        int16_t level, gold;
        const char* feeLine;
        int16_t goldAfter;
    };
    // The fee is 10 * level + 10, held between 0 and 32767. Level 5 costs 60, so 100 gold leaves
    // 40, and exactly 60 gold is enough. Level 4000 would cost 40010, so it is held at 32767.
    // Level -3 would cost -20, so it is held at 0 and the gold stays at 5.
    const Case cases[] = {
        {0, 100, "It will cost you  10  gold to post a message.", 90},
        {5, 100, "It will cost you  60  gold to post a message.", 40},
        {5, 60, "It will cost you  60  gold to post a message.", 0},
        {4000, 32767, "It will cost you  32767  gold to post a message.", 0},
        {-3, 5, "It will cost you  0  gold to post a message.", 5},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.game.world.currentDay = 1;
        t.player(1).name = "Ann";
        t.player(1).level = c.level;
        t.player(1).gold = c.gold;
        // The keys are typed in the order the game asks: the answer to "Will you pay?", the
        // message, then one key for the closing wait.
        t.keys.typeLine("yes");
        t.keys.typeLine("hi");
        t.keys.type("x");
        postMessage(*t);
        EXPECT_EQ(t.rowText(10), c.feeLine);
        EXPECT_EQ(t.rowText(11), "Will you pay?");
        EXPECT_EQ(t.player(1).gold, c.goldAfter) << c.level;
        EXPECT_EQ(t.readFile(BOARD), headingEntry(1) + messageEntry("Ann: hi"));
    }
}

TEST(PostMessage, OnlyANoWordRefusesToPay) {
    struct Case {
        const char* answer;
        bool posted;
    };
    // "no" and "NOPE" refuse; "yes", "maybe" and an empty answer all pay.
    const Case cases[] = {{"no", false}, {"NOPE", false}, {"yes", true}, {"maybe", true}, {"", true}};
    for (const Case& c : cases) {
        TestGame t;
        t.game.world.currentDay = 1;
        t.player(1).name = "Ann";
        t.player(1).gold = 50;
        t.keys.typeLine(c.answer);
        if (c.posted) {
            t.keys.typeLine("hi");
            t.keys.type("x");
        }
        postMessage(*t);
        // Both paths must take every typed key, and so must not stop early or ask again.
        EXPECT_EQ(t.keys.pending(), 0u) << c.answer;
        if (c.posted) {
            EXPECT_EQ(t.player(1).gold, 40) << c.answer;
            EXPECT_EQ(t.readFile(BOARD), headingEntry(1) + messageEntry("Ann: hi")) << c.answer;
        } else {
            EXPECT_EQ(t.player(1).gold, 50) << c.answer;
            // A refusal echoes the answer after the "? " prompt, says "Ok." and creates no board
            // file.
            EXPECT_EQ(t.rowText(12), "? " + std::string(c.answer));
            EXPECT_EQ(t.rowText(13), "Ok.");
            EXPECT_FALSE(t.fileExists(BOARD));
        }
    }
}

TEST(PostMessage, RefusesWhenTheFeeCannotBePaid) {
    TestGame t;
    t.player(1).name = "Ann";
    t.player(1).level = 0;
    t.player(1).gold = 9;
    t.keys.typeLine("y");
    // At level 0 the fee is 10, so 9 gold is one short. The refusal pauses the clock for exactly
    // one second.
    const double start = t.clock.seconds();
    postMessage(*t);
    EXPECT_EQ(t.rowText(13), "You can't afford it.");
    EXPECT_EQ(t.player(1).gold, 9);
    EXPECT_FALSE(t.fileExists(BOARD));
    EXPECT_EQ(t.clock.seconds(), start + 1);
}

TEST(PostMessage, PostsTheTypedAnswerAfterTheName) {
    struct Case {
        const char* typed;
        const char* posted;
    };
    // The typed answer is read like a comma-separated field. An unquoted answer stops at its first
    // comma, while a quoted one keeps it. Leading blanks are dropped and trailing blanks kept, and
    // inner quotes become apostrophes.
    const Case cases[] = {
        {"Hello, world", "Ann: Hello"},          {"\"Hello, world\"", "Ann: Hello, world"},
        {"   spaced  ", "Ann: spaced  "},        {"", "Ann: "},
        {"he said \"no\"", "Ann: he said 'no'"},
    };
    for (const Case& c : cases) {
        TestGame t;
        t.game.world.currentDay = 1;
        t.player(1).name = "Ann";
        t.player(1).gold = 10;
        t.keys.typeLine("y");
        t.keys.typeLine(c.typed);
        t.keys.type("x");
        postMessage(*t);
        EXPECT_EQ(t.readFile(BOARD), headingEntry(1) + messageEntry(c.posted)) << c.typed;
        EXPECT_EQ(t.rowText(13), "Enter your message.");
        // The echo row shows the name, the "? " prompt and the raw typed text, with trailing
        // blanks trimmed.
        EXPECT_EQ(t.rowText(14), rightTrim("Ann: ? " + std::string(c.typed))) << t.dump();
    }
}

namespace {
// The disk step of a post that fails (its open, its write, its flush), with the failure's number.
int postStepsSoFar = 0;
// The step to fail, counted from 1. Both globals are reset before each post, since the hook is
// shared by the whole program.
int failingPostStep = 0;
// Counts every disk step and reports ENOSPC only on the chosen one, returning 0 for the others.
int failPostStep(const std::filesystem::path&) { return ++postStepsSoFar == failingPostStep ? ENOSPC : 0; }
}  // namespace

// A post that the disk refuses at any of its steps leaves the board as it was, is told with the
// file and the system's words, and costs nothing.
TEST(PostMessage, APostThatCannotBeWrittenIsToldAndCostsNothing) {
    const std::string history = headingEntry(1) + messageEntry("Bob: old news");
    for (int step = 1; step <= 3; ++step) {
        TestGame t;
        t.game.world.currentDay = 2;
        t.player(1).name = "Ann";
        t.player(1).gold = 50;
        t.writeFile(BOARD, history);
        t.keys.typeLine("yes");
        t.keys.typeLine("hi");
        t.keys.type("x");
        wayfarers::testing::WatchingKeyboard watcher(t);
        t.useKeyboard(watcher);
        // Steps 1 to 3 each fail in turn, so the open, the write and the flush are each covered
        // once.
        postStepsSoFar = 0;
        failingPostStep = step;
        setDiskStepHook(&failPostStep);
        postMessage(*t);
        // The hook is cleared straight after the post so that later file access in this test runs
        // normally.
        setDiskStepHook(nullptr);
        EXPECT_EQ(t.keys.pending(), 0u) << step;
        EXPECT_EQ(t.player(1).gold, 50) << step;
        // Nothing is appended, not even a heading, although the day moved on to 2.
        EXPECT_EQ(t.readFile(BOARD), history) << step;
        const std::string seen = watcher.windows.back();  // at the key wait after the post
        // The message names the file and gives the system's text for ENOSPC, then says the fee was
        // given back.
        EXPECT_NE(seen.find("The message could not be posted: core/towntxt2.txt: No space left on device\n"
                            "Your gold is given back.\n"),
                  std::string::npos)
            << step << "\n"
            << seen;
        EXPECT_EQ(seen.find("Message sent."), std::string::npos) << step;
    }
}
