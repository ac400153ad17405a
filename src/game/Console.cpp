#include "game/Console.h"

#include <algorithm>
#include <array>

#include "game/Colours.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "base/Values.h"
#include "base/ClockText.h"
#include "platform/Departure.h"

namespace wayfarers {

void print(Game& game, std::string_view text) { game.io.screen.print(text); }

void printLine(Game& game, std::string_view text) {
    game.io.screen.print(text);
    game.io.screen.endLine();
}

void setColour(Game& game, int colour) { game.io.screen.setColour(colour); }

void locate(Game& game, int row, int column) { game.io.screen.locate(row, column); }

void printNumber(Game& game, long long value) { print(game, numberText(value)); }

void flushKeys(Game& game) {
    // Once nothing is waiting there is nothing left to discard.
    for (int i = 0; i < MOST_KEYS_FLUSHED; ++i) {
        if (!game.io.keyboard.poll()) return;
    }
}

void clearTextWindow(Game& game) {
    // Every row of the window is blanked, wherever the cursor stood: scrolling it out with
    // empty lines would leave rows behind when the cursor is not on the bottom row.
    game.io.screen.clearTextWindow();
    game.io.screen.locate(PLAY_WINDOW_TOP, 1);
}

void waitSeconds(Game& game, float seconds) {
    const long double rounded = roundHalfEven(static_cast<long double>(game.io.clock.seconds()));
    game.waitStart = toInt32(rounded);
    const long double end = static_cast<long double>(game.waitStart) + static_cast<long double>(seconds);
    // The clock is read until the pause is over; each read sleeps to the exact end first.
    while (static_cast<long double>(game.io.clock.seconds()) - static_cast<long double>(seconds) <
           static_cast<long double>(game.waitStart)) {
        game.io.clock.sleepUntil(static_cast<double>(end));
    }
}

void pressAnyKey(Game& game) {
    Screen& screen = game.io.screen;
    const int row = screen.row();
    const int column = screen.column();
    printLine(game, "Press any key.");
    try {
        game.io.keyboard.wait();
    } catch (const PlayerGone&) {
        // It asks nothing, so it passes: nobody is there to press a key.
        game.world.playerGone = true;
    }
    screen.locate(row - 1, column);
    printLine(game, std::string(14, ' '));
    screen.locate(row - 1, column);
    flushKeys(game);
}

int answerYesNo(std::string_view text) {
    static constexpr std::array<std::string_view, 8> yesWords = {"y",    "yes",         "yip",      "ya",
                                                                 "sure", "affirmitive", "positive", "of course"};
    static constexpr std::array<std::string_view, 9> noWords = {"n",    "hell no!", "heck no!",     "no",       "never",
                                                                "nope", "no way",   "get stuffed!", "yea... no"};
    const std::string lower = lowerCase(text);
    for (std::string_view word : yesWords) {
        if (lower == word) return 1;
    }
    for (std::string_view word : noWords) {
        if (lower == word) return -1;
    }
    return 0;
}

// A bar as a screen reader reads it well: "Health: 57 of 100".
static std::string barInWords(std::string_view label, int16_t value, int16_t maximum) {
    return std::string(label) + plainNumber(value) + " of " + plainNumber(maximum);
}

// A bar of 20 blocks split between `fillColour` and red by value / (maximum / 20).
static void printBar(Game& game, int16_t value, int16_t maximum, int fillColour) {
    if (maximum == 0) return;  // no blocks without a maximum
    const long double q = static_cast<long double>(value) / (static_cast<long double>(maximum) / 20.0L);
    const long double filled = roundHalfEven(q);
    const long double empty = roundHalfEven(20.0L - q);
    // A row of blocks to print from, so that a bar builds no text of its own.
    static const std::string blocks(1000, FULL_BLOCK);
    setColour(game, fillColour);
    if (filled > 0)
        print(game, std::string_view(blocks).substr(0, static_cast<std::size_t>(std::min(filled, 1000.0L))));
    setColour(game, COLOUR_RED);
    if (empty > 0) print(game, std::string_view(blocks).substr(0, static_cast<std::size_t>(std::min(empty, 1000.0L))));
}

void showHealthBar(Game& game, int16_t record) {
    if (game.io.screen.hidden()) return;  // nothing to draw on
    const PlayerRecord& p = game.player(record);
    if (p.health > 1) game.io.screen.describeLine(barInWords("Health: ", p.health, p.endurance));
    print(game, "Health: ");
    if (p.health > 1) {
        printNumber(game, p.health);
        printBar(game, p.health, p.endurance, COLOUR_GREEN);
    } else {
        setColour(game, COLOUR_RED);
        print(game, "Seriously wounded.");
    }
    game.io.screen.endLine();
}

void showManaBar(Game& game, int16_t record) {
    if (game.io.screen.hidden()) return;  // nothing to draw on
    const PlayerRecord& p = game.player(record);
    if (p.mana >= 1) game.io.screen.describeLine(barInWords("Mana: ", p.mana, p.magic));
    print(game, "Mana:   ");
    printNumber(game, p.mana);
    if (p.mana < 1) {
        printLine(game, "None");
        return;
    }
    printBar(game, p.mana, p.magic, COLOUR_LIGHT_CYAN);
    game.io.screen.endLine();
}

void showTimeLine(Game& game, int16_t record) {
    setColour(game, COLOUR_DARK_GREY);
    printTimeLine(game, record);
}

void printTimeLine(Game& game, int16_t record) {
    print(game, " TIME: " + formatTime(game.player(record).timeOfDay) + " ");
    game.io.screen.endLine();
}

std::string readRawLine(Game& game) {
    Screen& screen = game.io.screen;
    // Typing in black on the black screen cannot be seen (the password): a keyboard that shows
    // typing itself must not show it either.
    game.io.keyboard.typedLineBegins(screen.colour() == COLOUR_BLACK);
    std::string line;
    while (true) {
        const int key = game.io.keyboard.wait();
        if (key == KEY_CODE_ENTER || key == '\n') return line;
        if (key == KEY_CODE_BACKSPACE || key == KEY_CODE_DELETE) {
            if (line.empty()) continue;
            line.pop_back();
            screen.backspace();
            continue;
        }
        if (key < ' ' || key > 255 || key == KEY_CODE_DELETE) continue;  // other control keys are ignored
        if (line.size() >= TYPED_LINE_LIMIT) continue;
        const char byte = static_cast<char>(key);
        line += byte;
        screen.printTyped(std::string_view(&byte, 1));
    }
}

std::string readTypedLine(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine) {
    print(game, prompt);
    if (addQuestionMark) print(game, "? ");
    const std::string line = readRawLine(game);
    if (!keepCursorOnLine) game.io.screen.endLine();
    return cutAnswer(line);
}

namespace {

// Secret typing from here until the line is read (or its reading is cut short by an ended input).
class SecretTyping {
public:
    explicit SecretTyping(Screen& screen) : screen_(screen) { screen_.beginSecret(); }
    ~SecretTyping() { screen_.endSecret(); }
    SecretTyping(const SecretTyping&) = delete;
    SecretTyping& operator=(const SecretTyping&) = delete;

private:
    Screen& screen_;
};

}  // namespace

std::string readSecretLine(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine) {
    print(game, prompt);
    if (addQuestionMark) print(game, "? ");
    std::string line;
    {
        const SecretTyping secret(game.io.screen);
        line = readRawLine(game);
    }
    if (!keepCursorOnLine) game.io.screen.endLine();
    return cutAnswer(line);
}

long double readTypedNumber(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine) {
    return numericValue(readTypedLine(game, prompt, addQuestionMark, keepCursorOnLine));
}

int16_t readTypedInt16(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine) {
    return toInt16(readTypedNumber(game, prompt, addQuestionMark, keepCursorOnLine));
}

}  // namespace wayfarers
