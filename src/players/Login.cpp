#include "players/Login.h"

#include <algorithm>
#include <optional>

#include "game/Colours.h"
#include "game/Console.h"
#include "game/Game.h"
#include "game/StartupFiles.h"
#include "game/RunEnd.h"
#include "players/Creation.h"
#include "players/PlayerFiles.h"
#include "town/Clans.h"
#include "players/CharacterClock.h"

namespace wayfarers {

// One screen of the list holds two columns of 20 rows below its header.
constexpr int LIST_PAGE_SIZE = 40;
constexpr int SECOND_COLUMN = 41;

// A hurt character logging in early rests until this time (6:00).
constexpr int16_t WAKING_TIME = 600;

// The longest password the character file keeps; the rest of a longer one is not stored.
constexpr std::size_t PASSWORD_LENGTH = decltype(PlayerRecord::password)::capacity;

// The stored form of a password: lower case, the character at position i (from 1) moved by
// 3 - i, at most PASSWORD_LENGTH characters. Nothing when a character would not survive the character file:
// a double quote ends a text there, and a code outside 1..255 is no character at all.
static std::optional<std::string> storedPassword(std::string_view typed) {
    const std::string lower = lowerCase(typed.substr(0, PASSWORD_LENGTH));
    std::string stored;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const int code = static_cast<unsigned char>(lower[i]) + 3 - static_cast<int>(i + 1);
        if (code < 1 || code > 255 || code == '"') return std::nullopt;
        stored += static_cast<char>(code);
    }
    return stored;
}

// True when the typed text matches the stored password over the stored password's length
// (without its trailing blanks): a longer typed text that begins with it is accepted.
static bool matchesStored(std::string_view typed, const std::string& stored) {
    const std::string lower = lowerCase(typed);
    const std::string compared = rightTrim(stored);
    for (std::size_t i = 0; i < compared.size(); ++i) {
        if (i >= lower.size()) return false;
        const int meant = static_cast<unsigned char>(compared[i]) + static_cast<int>(i + 1) - 3;
        if (static_cast<unsigned char>(lower[i]) != meant) return false;
    }
    return true;
}

static void changePassword(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    while (true) {
        const std::string typed = readSecretLine(game, "New password (less than 16 normal characters.)", false);
        const auto stored = storedPassword(typed);
        if (!stored) {
            printLine(game, "That password cannot be kept. Choose another one.");
            continue;
        }
        p.password = *stored;
        const std::string retyped = lowerCase(readSecretLine(game, "Retype password:", false));
        if (retyped.empty()) continue;
        if (!matchesStored(retyped, p.password.str())) {
            printLine(game, "WRONG PASSWORD.");
            continue;
        }
        printLine(game, "Correct!");
        pressAnyKey(game);
        return;
    }
}

void checkPassword(Game& game, std::string_view typed) {
    setColour(game, COLOUR_WHITE);
    const PlayerRecord& p = game.currentPlayer();
    if (!p.password.empty()) {
        if (!matchesStored(typed, p.password.str())) {
            printLine(game, "WRONG PASSWORD.");
            waitSeconds(game, 1.0f);
            endRun("a wrong password");
        }
        printLine(game, "Correct!");
        waitSeconds(game, 0.5f);
        setColour(game, COLOUR_YELLOW);
    }
    if (answerYesNo(readTypedLine(game, "Do you want to change your password", true)) != 1) return;
    changePassword(game);
}

static void listEntry(Game& game, int number) {
    const PlayerRecord& p = game.player(number);
    setColour(game, COLOUR_DARK_GREY);
    print(game, numberText(number) + ":" + p.name.trimmed());
    setColour(game, COLOUR_LIGHT_GREY);
    print(game, " (" + plainNumber(p.level) + ")");
    setColour(game, COLOUR_BROWN);
    printLine(game, " Score:" + plainNumber(p.score));
}

// The player list: every player file read and listed in two columns, the second holding the
// larger half. A world of more than 40 players is listed 40 to a page, so the list never
// leaves the text window.
static void showPlayerList(Game& game) {
    const int count = game.world.playerCount;
    for (int pageStart = 1; pageStart <= count; pageStart += LIST_PAGE_SIZE) {
        if (pageStart > 1) pressAnyKey(game);
        clearTextWindow(game);
        setColour(game, COLOUR_DARK_GREY);
        printLine(game, "Player list");
        const int onPage = std::min(LIST_PAGE_SIZE, count - pageStart + 1);
        const int half = onPage / 2;
        for (int k = 1; k <= onPage; ++k) {
            const int number = pageStart + k - 1;
            // A player file that exists but cannot be read is not a free slot to be taken over.
            if (!loadPlayer(game, static_cast<int16_t>(number), playerFileName(number))) {
                refuseIfUnreadable(game, playerFileName(number));
            }
            // The heading stands on the window's top row; the columns start below it.
            if (k <= half) {
                locate(game, PLAY_WINDOW_TOP + k, 1);
            } else {
                locate(game, PLAY_WINDOW_TOP + k - half, SECOND_COLUMN);
            }
            listEntry(game, number);
        }
    }
}

static void choosePlayerNumber(Game& game) {
    setColour(game, COLOUR_WHITE);
    do {
        game.world.currentPlayer = readTypedInt16(game, "Choose player number ", false);
    } while (!game.isPlayerNumber(game.world.currentPlayer));
    game.world.inPlay[static_cast<std::size_t>(game.world.currentPlayer)] = true;
}

// Load the character or make a new one: "n" makes a new character; a slot never used goes
// straight to creation.
static std::string loadOrNew(Game& game) {
    const PlayerRecord& p = game.currentPlayer();
    const std::string name = p.name.trimmed();
    if (name == "EMPTY" || p.real == 0 || p.location == NOWHERE) return "n";
    printLine(game, "What do you want to do?");
    printLine(game, "(L)oad player " + name);
    printLine(game, "(N)ew player (This will erase " + name + "!)");
    std::string answer = readTypedLine(game, "", false);
    if (lowerCase(answer) == "n") {
        const std::string sure =
            readTypedLine(game, "Do you really want to permenantly overwrite this character?", false);
        if (answerYesNo(sure) == -1) answer = "l";
    }
    return answer;
}

// The days missed since the character last played: the clan pays once, and every missed night
// passes as rest.
static void catchUpDays(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    if (p.playerDay >= game.world.currentDay) return;
    payClanDividend(game);
    const int missed = game.world.currentDay - p.playerDay;
    for (int k = 0; k < missed; ++k) {
        passTime(game, MIDNIGHT - p.timeOfDay, TIME_REST);
        p.timeOfDay = 0;
        p.playerDay = wrap16(p.playerDay + 1);
    }
}

// Before the day starts, a hurt character rests hour by hour until 6:00.
static void morningRest(Game& game) {
    PlayerRecord& p = game.currentPlayer();
    while (p.timeOfDay < WAKING_TIME && (p.health < p.endurance || p.mana < p.magic)) {
        const int16_t before = p.timeOfDay;
        const int nextHour = CLOCK_UNITS_PER_HOUR *
                             static_cast<int>(intFloor(static_cast<long double>(p.timeOfDay + CLOCK_UNITS_PER_HOUR) /
                                                       CLOCK_UNITS_PER_HOUR));
        passTime(game, nextHour - p.timeOfDay, TIME_REST);
        if (p.timeOfDay <= before) break;  // a clock that did not move would never reach 6:00
    }
}

// Tells the run's notes who plays (the chosen player, before the password is checked: a wrong
// one is a try at that character).
static void noteWhoPlays(Game& game) {
    game.io.notes.playerKnown(game.world.currentDay, game.currentPlayer().name.trimmed());
}

void selectPlayer(Game& game) {
    showPlayerList(game);
    if (game.world.maintenanceMode) resaveEnemies(game);
    choosePlayerNumber(game);
    noteWhoPlays(game);
    print(game, "Enter password (blank if no password exists)");
    setColour(game, COLOUR_BLACK);  // the typing cannot be read
    const std::string typed = readSecretLine(game, "", true, true);
    checkPassword(game, typed);
    setColour(game, COLOUR_WHITE);
    game.io.screen.endLine();
    if (lowerCase(loadOrNew(game)) == "n") {
        createCharacter(game);
        noteWhoPlays(game);  // the new character's name
    }
    // Logged in: from here on the day is kept, however the run ends.
    game.world.dayUnderWay = true;
    catchUpDays(game);
    morningRest(game);
}

}  // namespace wayfarers
