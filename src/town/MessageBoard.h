// The town's message board: day headings, players' messages and defeat notices.
#pragma once

#include <cstdint>
#include <string_view>

namespace wayfarers {

struct Game;

inline constexpr std::string_view BOARD_FILE = "core\\towntxt.txt";
inline constexpr std::string_view WORKING_BOARD_FILE = "core\\towntxt2.txt";
inline constexpr std::string_view OLD_BOARD_FILE = "core\\towntxt0.txt";

enum BoardEntryKind : int16_t { BOARD_DAY_HEADING = 0, BOARD_MESSAGE = 1, BOARD_DEFEAT = 2 };

void readBoard(Game& game, std::string_view fileName);
// Appends one entry (kind 1: colour digits and message; kind 2: loser and victor texts),
// after a day heading when it is the first entry of the world's day.
void postBoardEntry(Game& game, std::string_view fileName, int16_t kind, std::string_view first,
                    std::string_view second);
void postMessage(Game& game);

}  // namespace wayfarers
