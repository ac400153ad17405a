// The small screen operations every screen uses: key waits, timed pauses, clearing the text
// window, yes/no answers, typed lines, and the health, mana and time status lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wayfarers {

struct Game;

constexpr char FULL_BLOCK = static_cast<char>(219);
constexpr char DOUBLE_LINE = static_cast<char>(205);
constexpr std::size_t TYPED_LINE_LIMIT = 255;
constexpr int MOST_KEYS_FLUSHED = 15;
// The text window of play: the rows below the status lines, down to the foot of the screen.
constexpr int PLAY_WINDOW_TOP = 10;

// Printing in the current colour at the cursor.
void print(Game& game, std::string_view text);
void printLine(Game& game, std::string_view text = {});
void setColour(Game& game, int colour);
void locate(Game& game, int row, int column);
// An integer printed on its own: a blank or minus sign, the digits, a blank.
void printNumber(Game& game, long long value);

// Discards at most MOST_KEYS_FLUSHED key presses typed ahead.
void flushKeys(Game& game);
// Blanks the text window and puts the cursor at row PLAY_WINDOW_TOP, column 1.
void clearTextWindow(Game& game);
// Pauses until the start time (rounded to a whole second) plus `seconds`.
void waitSeconds(Game& game, float seconds);
// "Press any key." and a key wait; the prompt is erased afterwards. Once the player has gone it
// passes at once. Typed lines (readTypedLine and the rest) throw PlayerGone instead: an answer
// can no longer come.
void pressAnyKey(Game& game);
// 1 for a yes-word, -1 for a no-word, 0 otherwise.
int answerYesNo(std::string_view text);

void showHealthBar(Game& game, int16_t record);
void showManaBar(Game& game, int16_t record);
void showTimeLine(Game& game, int16_t record);
void printTimeLine(Game& game, int16_t record);

// The raw line the player types, with echo: printable characters, Backspace, Enter,
// at most 255 characters.
std::string readRawLine(Game& game);

// Prints the prompt (and "? " when asked), reads a line and cuts the answer from it; ends the
// line afterwards unless `keepCursorOnLine`.
std::string readTypedLine(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine = false);

// The same for a secret (a password): the screen model marks what is typed as secret, so that
// it never reaches a recording of the screen or the last words left in the shell.
std::string readSecretLine(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine = false);

// The same, for a number: the answer's decimal value (0 when it is not a number).
long double readTypedNumber(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine = false);
// The number stored into a 16-bit value: halves to even; out of range gives -32768.
int16_t readTypedInt16(Game& game, std::string_view prompt, bool addQuestionMark, bool keepCursorOnLine = false);

}  // namespace wayfarers
