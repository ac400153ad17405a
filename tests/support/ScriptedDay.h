// A short day of the sample world played in memory, as a player plays it, for tests that make the
// disk fail somewhere in a whole run: Aldric (player 3, password "secret") logs in, posts a message
// on the board, walks to the forest and sleeps until tomorrow, which saves the day.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestWorld.h"

namespace wayfarers::testing {

// Puts Aldric into a world: a character of level 1 in town at 8:00 on the world's day.
void writeDayPlayer(TestWorld& world);

enum class DayScript {
    WholeDay,             // log in, post, walk to the forest, sleep
    WholeDayWithoutPost,  // the same, but refusing to pay for the post
    LogInOnly,            // log in and stop at the town square
};

// The exit statuses the program ends a run with, as the tests see them.
inline constexpr int DAY_REFUSED = 1;      // the world was refused at start-up
inline constexpr int DAY_NOT_SAVED = 4;    // the day could not be saved
inline constexpr int DAY_KEYS_ENDED = -1;  // the script ran out (LogInOnly stops so)

struct DayOutcome {
    int status = DAY_KEYS_ENDED;       // as the program would end with it
    std::string said;                  // the refusal, or why the day was not saved
    std::vector<std::string> screens;  // the screen at each key wait, oldest first
    std::string finalScreen;

    bool wasShown(std::string_view text) const;
    std::string history() const;
};

// Plays one run of the world in `world` with the script's keys, in memory.
DayOutcome playDay(const std::filesystem::path& world, DayScript script);

}  // namespace wayfarers::testing
