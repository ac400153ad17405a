/*
 * Shows the full-screen waiting notice and sleeps until the world's lock is free. waitForTurn gets
 * from the lock a descriptor that turns readable when the wait ends and draws the notice. It then
 * sleeps on that descriptor alone or, with a TurnWatch, hands the sleeping to watchUntilTurnOver,
 * which repaints the watched turn between sleeps. finishWaiting comes last either way.
 */
#include "run/TurnWait.h"

#include <array>

#include "game/Colours.h"
#include "platform/Screen.h"
#include "platform/Display.h"
#include "platform/Sleeping.h"
#include "platform/WorldLock.h"
#include "run/TurnWatch.h"

namespace wayfarers {

namespace {

// Where the notice stands on the screen.
constexpr int TITLE_ROW = 5;
constexpr int TITLE_COLUMN = 10;
constexpr int NOTICE_ROW = 12;

void line(Screen& screen, int row, int colour, const std::string& text) {
    screen.locate(row, 1);
    screen.setColour(colour);
    screen.print(text);
}

}  // namespace

std::string turnStartText(std::time_t since, std::time_t now) {
    std::tm then{};
    std::tm today{};
    // If either time cannot be converted to local time the text is empty, and drawWaitingNotice
    // then leaves out the "since" part of the notice.
    if (::localtime_r(&since, &then) == nullptr || ::localtime_r(&now, &today) == nullptr) return {};
    // Example: a turn begun at 09:30 and seen at 14:00 on the same local day gives "09:30"; one
    // begun the evening before gives the date as well.
    const bool sameDay = then.tm_year == today.tm_year && then.tm_yday == today.tm_yday;
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &then);
    return std::string(text.data(), length);
}

void drawWaitingNotice(Screen& screen, std::optional<std::time_t> since, std::time_t now) {
    screen.reset();
    screen.locate(TITLE_ROW, TITLE_COLUMN);
    screen.setColour(COLOUR_WHITE);
    screen.print("WAYFARERS");
    const std::string when = since ? turnStartText(*since, now) : std::string();
    line(screen, NOTICE_ROW, COLOUR_YELLOW,
         when.empty() ? "Another player is on their turn." : "Another player is on their turn, since " + when + ".");
    line(screen, NOTICE_ROW + 2, COLOUR_LIGHT_GREY, "Your turn starts by itself the moment theirs is over.");
    line(screen, NOTICE_ROW + 3, COLOUR_LIGHT_GREY, "Nothing needs pressing meanwhile.");
    line(screen, NOTICE_ROW + 5, COLOUR_DARK_GREY, "Press Ctrl-C to leave without waiting.");
    screen.locate(NOTICE_ROW + 5, 1);
}

bool waitForTurn(Display& terminal, Screen& screen, WorldLock& lock, const WorldFiles& files, TurnWatch* watch) {
    const int waitEnded = lock.startWaiting(files);
    if (waitEnded < 0) return false;
    drawWaitingNotice(screen, WorldLock::turnBeganAt(files), std::time(nullptr));
    if (watch == nullptr) {
        terminal.sleepUntilReady(waitEnded);
    } else {
        // One sleep wakes for the turn's end and for a change in the records.
        const EitherReady wakes(waitEnded, watch->changeDescriptor());
        // Where the two descriptors cannot be combined, the sleep is on the turn's end alone and
        // is cut to WATCH_LOOK_SECONDS, so changes to the records are still picked up by looking
        // again.
        const int sleepOn = wakes.descriptor() >= 0 ? wakes.descriptor() : waitEnded;
        watchUntilTurnOver(
            *watch, screen, [&terminal] { terminal.render(); },
            [&](double seconds) {
                terminal.sleepUntilReady(sleepOn, wakes.descriptor() >= 0 ? seconds : WATCH_LOOK_SECONDS);
                return readyToRead(waitEnded);
            });
    }
    return lock.finishWaiting();
}

}  // namespace wayfarers
