// The town's message board: day headings, players' messages and defeat notices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/BoardEnd.h"

namespace wayfarers {

struct Game;

inline constexpr std::string_view BOARD_FILE = "core\\towntxt.txt";
inline constexpr std::string_view WORKING_BOARD_FILE = "core\\towntxt2.txt";
inline constexpr std::string_view OLD_BOARD_FILE = "core\\towntxt0.txt";

enum BoardEntryKind : int16_t { BOARD_DAY_HEADING = 0, BOARD_MESSAGE = 1, BOARD_DEFEAT = 2 };

// Follows a board read a piece at a time from its start (as start-up copies it) and tells where
// its end stands: the day of the last heading and whether the last line is finished.
class BoardEndScanner {
public:
    void add(std::string_view piece);
    BoardEnd finish();

private:
    void endLine();
    void considerWaiting(const std::string& later);

    std::string line_;  // the line being read, while it may still be a heading
    bool lineTooLong_ = false;
    std::string waitingLine_;     // the last line that was not blank, waiting for the next one
    bool waitingUsable_ = false;  // short enough to be a heading
    bool waiting_ = false;
    BoardEnd end_;
};

void readBoard(Game& game, std::string_view fileName);
// Appends one entry (kind 1: colour digits and message; kind 2: loser and victor texts),
// after a day heading when it is the first entry of the world's day. False when the entry could
// not be written (WorldFiles::lastFailure says why): the board is then as it was.
bool postBoardEntry(Game& game, std::string_view fileName, int16_t kind, std::string_view first,
                    std::string_view second);
void postMessage(Game& game);

}  // namespace wayfarers
