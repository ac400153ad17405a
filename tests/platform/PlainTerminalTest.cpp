// The plain mode's keyboard: lines read from a pipe or a terminal and given to the game as keys.
#include "platform/PlainTerminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Departure.h"
#include "platform/Terminal.h"
#include "support/CharacterLocale.h"
#include "support/TypingPipe.h"

namespace wayfarers {
namespace {

using testing::CharacterLocale;
using testing::TypingPipe;

// The keys of the next typed line, Enter left off.
std::vector<int> typedLine(PlainTerminal& plain) {
    // The false argument starts an ordinary line; the password test passes true, which turns a
    // terminal's echo off while the line is read.
    plain.typedLineBegins(false);
    std::vector<int> keys;
    // Each wait after typedLineBegins gives one key of the line. For the line "next" that is 'n',
    // 'e', 'x', 't' and then KEY_CODE_ENTER, which ends the loop and is not kept.
    for (int key = plain.wait(); key != KEY_CODE_ENTER; key = plain.wait()) keys.push_back(key);
    return keys;
}

// Each byte becomes one int key, so "no" gives {'n', 'o'} and "" gives an empty vector.
std::vector<int> keysOfText(std::string_view text) { return std::vector<int>(text.begin(), text.end()); }

// A plain terminal that reads the lines the test types into a pipe.
struct PipedTerminal {
    TypingPipe input;
    Screen screen;
    TextOutput output;
    // Members are built in the order they are declared, so input exists before plain is handed its
    // reading descriptor.
    PlainTerminal plain{screen, input.reading(), output};
};

TEST(PlainKeyboard, AKeyWaitTakesOneLineAndGivesItsFirstKey) {
    PipedTerminal t;
    ASSERT_TRUE(t.input.ok());
    // These are four lines: "x", "", "7abc" and "next". Three waits take the first three lines,
    // and typedLine then reads "next".
    t.input.type("x\n\n7abc\nnext\n");
    EXPECT_EQ(t.plain.wait(), 'x');
    EXPECT_EQ(t.plain.wait(), KEY_CODE_ENTER) << "an empty line is Enter";
    EXPECT_EQ(t.plain.wait(), '7') << "the maintenance digit: the first character of the line";
    EXPECT_EQ(typedLine(t.plain), keysOfText("next")) << "the rest of a key wait's line is gone with it";
}

TEST(PlainKeyboard, ATypedLineIsItsKeysThenEnterWhateverEndsIt) {
    PipedTerminal t;
    ASSERT_TRUE(t.input.ok());
    // The lines end as follows: "yes" with CR LF, "no" with CR, "maybe" with LF, an empty line
    // with CR LF, an empty line with LF, and "last" with nothing.
    t.input.type("yes\r\nno\rmaybe\n\r\n\nlast");
    // Without closing the writing end, the read after "last" would block instead of ending the
    // input.
    t.input.closeWriting();
    EXPECT_EQ(typedLine(t.plain), keysOfText("yes")) << "a carriage return and a line feed are one line end";
    EXPECT_EQ(typedLine(t.plain), keysOfText("no")) << "a carriage return alone ends a line";
    EXPECT_EQ(typedLine(t.plain), keysOfText("maybe"));
    EXPECT_EQ(typedLine(t.plain), keysOfText(""));
    EXPECT_EQ(typedLine(t.plain), keysOfText(""));
    EXPECT_EQ(typedLine(t.plain), keysOfText("last")) << "a last line without its end is an answer too";
    EXPECT_THROW(typedLine(t.plain), PlayerGone);
    EXPECT_THROW(t.plain.wait(), PlayerGone) << "and every wait after the end";
}

// Waiting for the world leaves the input alone: lines sent ahead are still the answers once the
// wait is over. An input that ended with nothing unread is a player gone.
TEST(PlainKeyboard, AWaitForTheWorldKeepsTheLinesSentAheadAndNoticesAnEndedInput) {
    {
        PipedTerminal t;
        // A second pipe stands for the thing being waited on; nothing arrives on it until the
        // thread writes 'x' after 100 ms.
        TypingPipe worldFree;
        ASSERT_TRUE(t.input.ok() && worldFree.ok());
        t.input.type("a\nb\n");
        t.input.closeWriting();
        std::thread lockTaken([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            worldFree.type("x");
        });
        // The 10 ms limit passes long before the 100 ms write, so the first sleep gives false; the
        // second has no limit and returns once 'x' arrives.
        EXPECT_FALSE(t.plain.sleepUntilReady(worldFree.reading(), 0.01)) << "a sleep with a limit ends with it";
        EXPECT_TRUE(t.plain.sleepUntilReady(worldFree.reading()));
        lockTaken.join();
        EXPECT_EQ(t.plain.wait(), 'a');
        EXPECT_EQ(t.plain.wait(), 'b');
    }
    PipedTerminal t;
    TypingPipe neverFree;
    ASSERT_TRUE(t.input.ok() && neverFree.ok());
    t.input.closeWriting();
    // The input is closed and empty and neverFree is never written, so the sleep throws rather
    // than waiting forever.
    EXPECT_THROW(t.plain.sleepUntilReady(neverFree.reading()), PlayerGone);
}

TEST(PlainKeyboard, LinesTypedAheadAreNeverSwallowed) {
    PipedTerminal t;
    ASSERT_TRUE(t.input.ok());
    t.input.type("a\nb\n");
    // With two whole lines waiting, twenty polls still give no key and read nothing away, so both
    // lines stay for the waits below.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(t.plain.poll().has_value());
    EXPECT_EQ(t.plain.wait(), 'a');
    EXPECT_EQ(t.plain.wait(), 'b');
}

TEST(PlainKeyboard, AnOverLongLineIsCutAndTheLineAfterItIsWhole) {
    PipedTerminal t;
    ASSERT_TRUE(t.input.ok());
    // The text is written on its own thread, so a full pipe cannot block the test before it starts
    // reading.
    std::thread typist([&] {
        t.input.type(std::string(3 * MOST_LINE_BYTES + 17, 'a') + "\nnext\n");
        t.input.closeWriting();
    });
    // Only MOST_LINE_BYTES 'a's come back. The other 2 * MOST_LINE_BYTES + 17 are dropped up to
    // the line end, so the next line is whole.
    EXPECT_EQ(typedLine(t.plain), std::vector<int>(MOST_LINE_BYTES, 'a'));
    EXPECT_EQ(typedLine(t.plain), keysOfText("next"));
    EXPECT_THROW(t.plain.wait(), PlayerGone);
    typist.join();
}

TEST(PlainKeyboard, BytesBecomeTheKeysTheFullScreenTerminalMakesOfThem) {
    // keysOf decodes by the locale in force; CharacterLocale sets C.UTF-8 for this test.
    CharacterLocale locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> keys;
    };
    // Each undecodable byte is one KEY_CODE_OTHER, as "\xff\xfe" gives two. A whole character with
    // no code page 437 key is also one. A broken-off sequence is one, whether a letter or the line
    // end cuts it off.
    const Case cases[] = {
        {"letters and digits", "Go 7", {'G', 'o', ' ', '7'}},
        {"a character of code page 437 in UTF-8", "caf\xc3\xa9", {'c', 'a', 'f', 130}},
        {"a character code page 437 does not have", "\xe2\x82\xac", {KEY_CODE_OTHER}},
        {"Backspace as Ctrl-H and as DEL", "ab\x08\x7f", {'a', 'b', KEY_CODE_BACKSPACE, KEY_CODE_BACKSPACE}},
        {"Tab and Escape", "\t\x1b", {KEY_CODE_TAB, KEY_CODE_ESCAPE}},
        {"a zero byte and other control bytes",
         std::string("\0\x01\x7", 3),
         {KEY_CODE_OTHER, KEY_CODE_OTHER, KEY_CODE_OTHER}},
        {"bytes that make no character", "\xff\xfe", {KEY_CODE_OTHER, KEY_CODE_OTHER}},
        {"a character broken off by a letter",
         "\xe2"
         "A",
         {KEY_CODE_OTHER, 'A'}},
        {"a character broken off by the line's end", "A\xe2\x82", {'A', KEY_CODE_OTHER}},
    };
    // keysOf is static and needs no terminal, so the byte-to-key rules are checked apart from any
    // reading.
    for (const Case& c : cases) EXPECT_EQ(PlainTerminal::keysOf(c.bytes), c.keys) << c.what;
}

// A pseudo-terminal: the plain terminal reads its player's side, the test types at the other.
class PseudoTerminal {
public:
    // ok_ is set only when openpty opened both descriptors, and the destructor closes them only
    // then.
    PseudoTerminal() { ok_ = ::openpty(&typing_, &player_, nullptr, nullptr, nullptr) == 0; }
    ~PseudoTerminal() {
        if (ok_) {
            ::close(typing_);
            ::close(player_);
        }
    }
    // With copying deleted, no second object can close the same two descriptors.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    bool ok() const { return ok_; }
    int player() const { return player_; }
    bool echoes() const {
        termios modes{};
        // Echo reports the player side's local ECHO flag; if tcgetattr fails, this also gives
        // false.
        return ::tcgetattr(player_, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
    }
    void type(std::string_view keys) const { static_cast<void>(::write(typing_, keys.data(), keys.size())); }
    // What the terminal has shown of the typing (its echo) so far.
    std::string shown() const {
        std::string text;
        char buffer[256];
        while (true) {
            // This reads until 100 ms pass with nothing new or the read ends. What it reads is
            // used up, so a later call sees only newer echo.
            pollfd ready{typing_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) return text;
            const ssize_t n = ::read(typing_, buffer, sizeof buffer);
            if (n <= 0) return text;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int typing_ = -1;
    int player_ = -1;
    bool ok_ = false;
};

TEST(PlainKeyboard, AtATerminalAPasswordIsReadWithoutEchoAndTheEchoComesBack) {
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(terminal.echoes());
    Screen screen;
    TextOutput output;
    PlainTerminal plain(screen, terminal.player(), output);
    // This records whether the echo was already off when the password was typed.
    std::atomic<bool> typedUnseen{false};
    std::thread player([&] {
        // The password is typed only once the echo is off, as a player types at the prompt.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The thread waits up to 10 s for typedLineBegins(true) to turn the echo off. Typing
        // earlier would let the terminal echo the secret.
        while (terminal.echoes() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        typedUnseen = !terminal.echoes();
        terminal.type("secret\n");
    });
    plain.typedLineBegins(true);
    std::vector<int> keys;
    for (int key = plain.wait(); key != KEY_CODE_ENTER; key = plain.wait()) keys.push_back(key);
    player.join();
    EXPECT_TRUE(typedUnseen);
    EXPECT_EQ(keys, keysOfText("secret"));
    // The echo collected from the typing side holds no "secret".
    EXPECT_EQ(terminal.shown().find("secret"), std::string::npos);
    EXPECT_TRUE(terminal.echoes()) << "the player's terminal echoes again";

    terminal.type("seen\n");
    EXPECT_EQ(typedLine(plain), keysOfText("seen"));
    // Because the earlier shown() used up the older echo, this finds only the echo of "seen".
    EXPECT_NE(terminal.shown().find("seen"), std::string::npos) << "other lines show as the player types them";
}

}  // namespace
}  // namespace wayfarers
