// Watching the player on their turn while waiting: the live recording is found and followed as it
// grows, turn after turn, the status line says who is playing, nothing of the world is written,
// and what the player sees reaches the watcher within half a second.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <fstream>

#include "platform/RecordingFile.h"
#include "platform/ScreenRecorder.h"
#include "platform/ScriptedDevices.h"
#include "platform/Sleeping.h"
#include "run/TurnWatch.h"
#include "support/PlaySession.h"
#include "support/TestGame.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

constexpr std::time_t START = 1741977000;

// A player's run, as far as its recording goes.
struct RecordedRun {
    RecordedRun(const std::filesystem::path& world, std::time_t start)
        : file(world, start), recorder(file, clock, start) {}
    ManualClock clock;
    RecordingFile file;
    ScreenRecorder recorder;
    Screen screen;
    void show(std::string_view text, int row = 12) {
        screen.locate(row, 1);
        screen.print(text);
        clock.advance(1);
        recorder.draw(screen);
    }
};

std::string statusOf(const TurnWatch& watch) {
    Screen screen;
    watch.paint(screen);
    return screen.rowText(1);
}

TEST(TurnWatch, TheLiveRecordingIsFollowedTurnAfterTurn) {
    TemporaryFolder world;
    // A finished day of someone else's is never taken for the live one.
    {
        RecordedRun yesterday(world.path(), START - 86400);
        yesterday.show("yesterday's screen");
        yesterday.recorder.playerKnown(11, "Zed");
    }
    TurnWatch watch(world.path());
    EXPECT_FALSE(watch.look());
    EXPECT_EQ(statusOf(watch), "") << "no live turn: what was shown (the notice) stays";

    auto first = std::make_unique<RecordedRun>(world.path(), START);
    EXPECT_TRUE(watch.look()) << "the run that started is found";
    EXPECT_EQ(statusOf(watch), "A player is logging in. You are next: your turn starts by itself.");
    first->show("Choose player number");
    EXPECT_TRUE(watch.look());
    Screen seen;
    watch.paint(seen);
    EXPECT_EQ(seen.rowText(12), "Choose player number");
    EXPECT_FALSE(watch.look()) << "nothing new, nothing to draw";

    first->recorder.playerKnown(12, "Aldric");  // the file is renamed under the watcher
    first->show("Health:  250", 13);
    EXPECT_TRUE(watch.look());
    watch.paint(seen);
    EXPECT_EQ(seen.rowText(1), "Aldric is playing day 12. You are next: your turn starts by itself.");
    EXPECT_EQ(seen.rowText(13), "Health:  250");
    EXPECT_EQ(seen.row(), first->screen.row());
    EXPECT_EQ(seen.column(), first->screen.column());

    first->recorder.ended("went to sleep");
    first.reset();  // the run is over: its recording is closed
    EXPECT_TRUE(watch.look());
    EXPECT_EQ(statusOf(watch), "The turn is over. Yours starts in a moment.");

    // Another player's turn begins (a third player waits on): its screen from its own start.
    RecordedRun second(world.path(), START + 600);
    second.recorder.playerKnown(12, "Gina");
    second.show("Gina's screen", 20);
    EXPECT_TRUE(watch.look());
    watch.paint(seen);
    EXPECT_EQ(seen.rowText(1), "Gina is playing day 12. You are next: your turn starts by itself.");
    EXPECT_EQ(seen.rowText(20), "Gina's screen");
    EXPECT_EQ(seen.rowText(13), "") << "nothing of the turn before";
}

// A name in any letters of the game's code page reads on the status line as the player typed it.
TEST(TurnWatch, ThePlayersNameShowsAsTyped) {
    TemporaryFolder world;
    RecordedRun run(world.path(), START);
    run.recorder.playerKnown(12, "Zo\x82");  // Zoe with an acute accent, in code page 437
    TurnWatch watch(world.path());
    ASSERT_TRUE(watch.look());
    EXPECT_EQ(statusOf(watch), "Zo\x82 is playing day 12. You are next: your turn starts by itself.");
}

TEST(TurnWatch, WatchingWritesNothing) {
    TemporaryFolder world;
    RecordedRun run(world.path(), START);
    run.recorder.playerKnown(3, "Aldric");
    run.show("a screen");
    const auto before = filesUnder(world.path());
    std::vector<std::filesystem::file_time_type> changed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.path()))
        changed.push_back(entry.last_write_time());
    TurnWatch watch(world.path());
    for (int i = 0; i < 3; ++i) watch.look();
    EXPECT_EQ(filesUnder(world.path()), before);
    std::vector<std::filesystem::file_time_type> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.path()))
        after.push_back(entry.last_write_time());
    EXPECT_EQ(after, changed);
}

TEST(TurnWatch, TheWatchGoesOnUntilTheTurnIsOverLookingAtEveryPause) {
    TemporaryFolder world;
    RecordedRun run(world.path(), START);
    TurnWatch watch(world.path());
    Screen screen;
    int shown = 0;
    std::vector<double> sleeps;
    watchUntilTurnOver(
        watch, screen, [&] { ++shown; },
        [&](double seconds) {
            sleeps.push_back(seconds);
            if (sleeps.size() == 2) run.show("something new");
            return sleeps.size() == 4;
        });
    EXPECT_EQ(sleeps, std::vector<double>(4, UNTIL_SOMETHING_COMES)) << "the system says when the records change";
    EXPECT_EQ(shown, 2) << "at the start, and once for the change";
    EXPECT_EQ(screen.rowText(12), "something new");
}

// The real program played in a pseudo-terminal, watched from here: the screen it draws after a
// key reaches the watcher within half a second.
TEST(TurnWatch, ThePlayersScreenReachesTheWatcherWithinHalfASecond) {
    TestWorld world;
    PlaySession s(world.path());
    ASSERT_TRUE(s.game().waitFor("Press Z to skip intro"));
    ASSERT_TRUE(s.game().waitForKeyWait());
    TurnWatch watch(world.path());
    ASSERT_TRUE(watch.look());
    Screen screen;
    watch.paint(screen);
    ASSERT_EQ(screen.rowText(14), "Press Z to skip intro, or any key to continue.");

    using Clock = std::chrono::steady_clock;
    s.game().type("x");
    const auto typed = Clock::now();
    std::optional<double> reachedAfter;
    watchUntilTurnOver(
        watch, screen,
        [&] {
            if (!reachedAfter && screen.rowText(26).starts_with("Increase day by one?"))
                reachedAfter = std::chrono::duration<double>(Clock::now() - typed).count();
        },
        [&](double seconds) {
            // Asleep until the system says the records changed, as the waiting game sleeps.
            pollfd change{watch.changeDescriptor(), POLLIN, 0};
            ::poll(&change, 1, seconds < 0 ? 1000 : sleepMilliseconds(seconds));
            return reachedAfter || Clock::now() - typed > std::chrono::seconds(10);
        });
    ASSERT_TRUE(reachedAfter) << "the day question never reached the watcher";
    EXPECT_LT(*reachedAfter, 0.5);
    EXPECT_EQ(statusOf(watch), "A player is logging in. You are next: your turn starts by itself.");
}

}  // namespace
}  // namespace wayfarers::testing
