// The town's message board. The board only ever grows, so neither reading nor posting may cost
// more as it grows: reading goes through it a piece at a time, and posting uses where the board's
// end stands, learnt once as start-up copies it and kept current by every post.
#include "town/MessageBoard.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "base/Numbers.h"
#include "base/Values.h"
#include "town/BoardReader.h"

namespace wayfarers {

namespace {

constexpr std::size_t HEADING_LINE_LIMIT = 256;  // a day heading line is a few bytes long

// A value written as a plain number 0 (not quoted, not a text that merely reads as 0).
bool isPlainZero(const std::string& text, bool quoted) {
    if (quoted) return false;
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    const char first = text[start];
    const bool startsLikeNumber = (first >= '0' && first <= '9') || first == '.' || first == '+' || first == '-';
    return startsLikeNumber && numericValue(text) == 0;
}

// Looks at one whole line (without its line end) of the board; `later` is the next line that is
// not blank. True with the day when the line is a day heading: the kind 0 and the
// day, as the game writes it, or a lone 0 with the day on the next line.
bool headingDay(const std::string& line, const std::string& later, int16_t& day) {
    ValueReader values(line);
    std::string kind;
    if (!values.readText(kind) || !isPlainZero(kind, values.lastWasQuoted())) return false;
    std::string dayText;
    bool dayQuoted = false;
    if (values.readText(dayText)) {
        dayQuoted = values.lastWasQuoted();
    } else {
        ValueReader next(later);
        if (!next.readText(dayText)) return false;
        dayQuoted = next.lastWasQuoted();
    }
    if (dayQuoted) return false;  // a message of colour 0, not a heading
    day = toInt16(numericValue(dayText));
    return true;
}

}  // namespace

void BoardEndScanner::add(std::string_view piece) {
    if (piece.empty()) return;
    for (const char c : piece) {
        if (c == '\n') {
            endLine();
        } else if (!lineTooLong_) {
            line_ += c;
            // A heading's line is short; a longer one is only remembered as being too long.
            if (line_.size() > HEADING_LINE_LIMIT + 1) {
                line_.clear();
                lineTooLong_ = true;
            }
        }
    }
    end_.endsWithLine = piece.back() == '\n';
}

void BoardEndScanner::endLine() {
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    const bool usable = !lineTooLong_ && line_.size() <= HEADING_LINE_LIMIT;
    const bool blank = !lineTooLong_ && line_.empty();
    if (!blank) {
        // A heading may give its day on the next line that is not blank.
        if (waiting_) considerWaiting(usable ? line_ : std::string());
        waiting_ = true;
        waitingUsable_ = usable;
        waitingLine_ = usable ? line_ : std::string();
    }
    line_.clear();
    lineTooLong_ = false;
}

void BoardEndScanner::considerWaiting(const std::string& later) {
    int16_t day = 0;
    if (waitingUsable_ && headingDay(waitingLine_, later, day)) end_.lastDay = day;
}

BoardEnd BoardEndScanner::finish() {
    if (lineTooLong_ || !line_.empty()) endLine();  // a last line left unfinished
    if (waiting_) considerWaiting(std::string());
    waiting_ = false;
    return end_;
}

namespace {

// Reads a whole board from its start, a piece at a time, to learn where its end stands.
BoardEnd scanBoardEnd(const WorldFiles& files, std::string_view fileName) {
    BoardEndScanner scanner;
    std::uintmax_t offset = 0;
    while (const auto piece = files.readPart(fileName, offset, BOARD_PIECE)) {
        if (piece->empty()) break;
        scanner.add(*piece);
        offset += piece->size();
    }
    return scanner.finish();
}

// Texts are written between double quotes with nothing escaped, so a double quote inside one
// becomes a single quote, and a line end a blank: the board reads back as it was written.
std::string boardText(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        if (c == '"') c = '\'';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return safe;
}

}  // namespace

bool postBoardEntry(Game& game, std::string_view fileName, int16_t kind, std::string_view first,
                    std::string_view second) {
    // Only messages and defeat notices are posted; anything else would leave an entry the
    // board could not read back.
    if (kind != BOARD_MESSAGE && kind != BOARD_DEFEAT) return false;
    // This run's working board is known from start-up on; any other board (or the working board
    // after a failed write) is read afresh.
    const bool remembered = fileName == WORKING_BOARD_FILE && game.workingBoardEnd.has_value();
    const BoardEnd end = remembered ? *game.workingBoardEnd : scanBoardEnd(game.io.files, fileName);
    ValueWriter entry;
    // A line left unfinished (a post cut short) is ended first, so this entry starts cleanly.
    if (!end.endsWithLine) entry.endLine();
    if (end.lastDay < game.world.currentDay) entry.number(BOARD_DAY_HEADING).number(game.world.currentDay).endLine();
    entry.numberLine(kind);
    if (kind == BOARD_MESSAGE) {
        entry.real(numericValue(first)).text(boardText(second)).endLine();
    } else {
        entry.text(boardText(first)).text(boardText(second)).endLine();
    }
    // The whole entry goes out in one write.
    const bool posted = game.io.files.append(fileName, entry.str());
    if (remembered) {
        // After a failed write the board's end is no longer known for certain.
        game.workingBoardEnd.reset();
        if (posted) game.workingBoardEnd = BoardEnd{std::max(end.lastDay, game.world.currentDay), true};
    }
    return posted;
}

void readBoard(Game& game, std::string_view fileName) {
    game.io.screen.clearTextWindow();
    setColour(game, COLOUR_DARK_GREY);
    printLine(game, "MESSAGE BOARD:");
    BoardReader board(game.io.files, fileName);
    int lines = 0;
    printLine(game);
    int16_t kind = 0;
    while (board.read(kind)) {
        if (kind == BOARD_DAY_HEADING) {
            int16_t day = 0;
            board.read(day);
            setColour(game, COLOUR_WHITE);
            printLine(game);
            print(game, "Day ");
            printNumber(game, day);
            printLine(game);
            printLine(game);
            lines += 3;
        } else if (kind == BOARD_MESSAGE) {
            int16_t colour = 0;
            std::string text;
            board.read(colour);
            board.readText(text);
            setColour(game, colour);
            printLine(game, rightTrim(text));
            lines += 1;
        } else if (kind == BOARD_DEFEAT) {
            std::string loser;
            std::string victor;
            board.readText(loser);
            board.readText(victor);
            setColour(game, COLOUR_RED);
            printLine(game, rightTrim(loser) + " was defeated by " + rightTrim(victor));
            lines += 1;
        }
        if (lines > 10) {
            pressAnyKey(game);
            lines = 0;
        }
    }
    pressAnyKey(game);
}

void postMessage(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    // The fee stays within 0..32767 for any level, so posting never pays the poster.
    const int16_t fee = static_cast<int16_t>(std::clamp(p.level * 10 + 10, 0, INT16_MAX));
    printLine(game, "It will cost you " + numberText(fee) + " gold to post a message.");
    printLine(game, "Will you pay?");
    // Only an explicit no refuses; any other answer is consent.
    if (answerYesNo(readTypedLine(game, "", true)) == -1) {
        printLine(game, "Ok.");
        waitSeconds(game, 1);
        return;
    }
    if (p.gold < fee) {
        printLine(game, "You can't afford it.");
        waitSeconds(game, 1);
        return;
    }
    p.gold = wrap16(p.gold - fee);
    printLine(game, "Enter your message.");
    const std::string name = p.name.trimmed();
    print(game, name + ": ");
    const std::string message = readTypedLine(game, "", true, true);
    const bool posted =
        postBoardEntry(game, WORKING_BOARD_FILE, BOARD_MESSAGE, plainNumber(COLOUR_DARK_GREY), name + ": " + message);
    game.io.screen.endLine();
    if (posted) {
        printLine(game, "Message sent.");
    } else {
        // The board is as it was (a full disk, say): the player is told, and pays nothing.
        p.gold = wrap16(p.gold + fee);
        const int colour = game.io.screen.colour();
        setColour(game, COLOUR_LIGHT_RED);
        printLine(game, "The message could not be posted: " + game.io.files.lastFailure());
        printLine(game, "Your gold is given back.");
        setColour(game, colour);
    }
    pressAnyKey(game);
}

}  // namespace wayfarers
