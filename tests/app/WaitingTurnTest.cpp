// Waiting for your turn: with --wait a second game on a world that another game plays shows, full
// screen, that another player is on their turn and since when, sleeps without waking until the
// world is free and then starts by itself; two waiting games start one after the other; leaving
// while waiting touches nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <regex>
#include <string>
#include <thread>

#include "run/TurnWait.h"
#include "support/GamePrompts.h"
#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

constexpr std::string_view NOTICE = "Another player is on their turn";

// A world with Aldric, and his player at the town's menu: the world is held. The holder's run is
// not recorded unless asked, so that a waiting game shows the notice rather than the turn.
struct HeldWorld {
    TestWorld world;
    PlaySession holder;
    explicit HeldWorld(std::vector<std::string> holderArguments = {"--no-record"})
        : holder((world.writePlayer(3, "Aldric", "secret"), world.path()), holderArguments) {}
    ::testing::AssertionResult hold() {
        if (auto r = logIn(holder, "yes", 3, "secret"); !r) return r;
        return holder.playUntil(MENU_PROMPT);
    }
};

// Whether the game's screen shows `text` within the tests' patience.
bool showsSoon(PlayedGame& game, std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!game.view().shows(text)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        game.settle();
    }
    return true;
}

TEST(TurnStartText, TheClockTimeTodayAndTheDateOnAnotherDay) {
    const std::time_t now = std::time(nullptr);
    EXPECT_TRUE(std::regex_match(turnStartText(now, now), std::regex("[0-9]{2}:[0-9]{2}")));
    EXPECT_TRUE(std::regex_match(turnStartText(now - 3 * 24 * 3600, now),
                                 std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}")));
}

TEST(WaitingTurn, ASecondGameWaitsFullScreenWithoutWakingAndStartsWhenTheWorldIsFree) {
    HeldWorld held;
    ASSERT_TRUE(held.hold());
    PlaySession waiter(held.world.path(), {"--wait"});
    ASSERT_TRUE(waiter.game().waitFor(NOTICE));
    waiter.game().settle();
    const TerminalView& view = waiter.view();
    EXPECT_TRUE(view.inFullScreen());
    EXPECT_EQ(view.rowText(5), std::string(9, ' ') + "WAYFARERS");
    const std::string notice = view.rowText(view.rowOf(NOTICE));
    EXPECT_TRUE(std::regex_match(notice, std::regex("Another player is on their turn, since [0-9]{2}:[0-9]{2}\\.")))
        << notice;
    EXPECT_TRUE(view.shows("Press Ctrl-C to leave without waiting.")) << view.text();

    // It sleeps: nothing wakes it while nothing happens, and keys typed meanwhile answer nothing.
    waiter.game().type("x");
    waiter.game().settle();
    const long sleeps = waiter.game().sleepsSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(waiter.game().sleepsSoFar(), sleeps) << "the waiting game woke up with nothing to do";
    // A resize is drawn at once.
    waiter.game().mark();
    waiter.game().resize(100, 40);
    EXPECT_TRUE(waiter.game().waitFor(NOTICE));

    // The first player sleeps until tomorrow: the day is saved and the world is free.
    ASSERT_TRUE(sleepInTheForest(held.holder));
    int status = 0;
    ASSERT_TRUE(held.holder.ends(status));
    waiter.game().resize(80, 30);
    ASSERT_TRUE(logIn(waiter, "no", 3, "secret"));
    EXPECT_TRUE(waiter.playUntil(MENU_PROMPT));
}

// A turn that is recorded is watched while waiting: the player's screen, live, under a status line
// that says who plays; a change on their screen reaches the waiting one. Watching sleeps until the
// recording changes.
TEST(WaitingTurn, TheWaitingPlayerWatchesTheTurnBeingPlayed) {
    HeldWorld held(std::vector<std::string>{});
    ASSERT_TRUE(held.hold());
    PlaySession waiter(held.world.path(), {"--wait"});
    ASSERT_TRUE(showsSoon(waiter.game(), "You are next: your turn starts by itself.")) << waiter.view().text();
    waiter.game().settle();
    held.holder.game().settle();
    const std::string status = waiter.view().rowText(1);
    EXPECT_TRUE(std::regex_search(status, std::regex("^Aldric is playing day [0-9]+\\. You are next"))) << status;
    for (int row = 2; row <= 30; ++row) {
        EXPECT_EQ(waiter.view().rowText(row), held.holder.view().rowText(row)) << "row " << row;
    }

    // Nothing wakes the watcher while the player on their turn does nothing.
    const long sleeps = waiter.game().sleepsSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(waiter.game().sleepsSoFar(), sleeps) << "the watching game woke up with nothing to do";

    // The player goes to the forest: the watcher sees it.
    ASSERT_TRUE(held.holder.answer(MENU_PROMPT, "f"));
    ASSERT_TRUE(held.holder.playUntil(MENU_PROMPT));
    ASSERT_TRUE(showsSoon(waiter.game(), "(G)o to sleep")) << waiter.view().text();
    EXPECT_TRUE(waiter.view().rowText(1).starts_with("Aldric is playing day "));

    // The day ends: the watcher's own run starts.
    ASSERT_TRUE(sleepUntilTomorrow(held.holder));
    int ended = 0;
    ASSERT_TRUE(held.holder.ends(ended));
    EXPECT_TRUE(waiter.game().waitFor(TITLE_PROMPT));
}

TEST(WaitingTurn, TwoWaitingGamesStartOneAfterTheOther) {
    HeldWorld held;
    ASSERT_TRUE(held.hold());
    PlaySession first(held.world.path(), {"--wait", "--no-record"});
    PlaySession second(held.world.path(), {"--wait", "--no-record"});
    ASSERT_TRUE(first.game().waitFor(NOTICE));
    ASSERT_TRUE(second.game().waitFor(NOTICE));
    first.game().mark();
    second.game().mark();

    ::kill(held.holder.game().pid(), SIGHUP);  // the first player's connection drops: saved, and free
    ASSERT_NE(held.holder.game().finish(), -1);

    // Exactly one of the two starts; the other keeps waiting.
    PlaySession* started = nullptr;
    PlaySession* waiting = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (started == nullptr && std::chrono::steady_clock::now() < deadline) {
        first.game().settle();
        second.game().settle();
        if (first.game().sinceMark().find(TITLE_PROMPT) != std::string::npos) started = &first, waiting = &second;
        if (second.game().sinceMark().find(TITLE_PROMPT) != std::string::npos) started = &second, waiting = &first;
    }
    ASSERT_NE(started, nullptr) << "neither waiting game started";
    waiting->game().settle();
    EXPECT_EQ(waiting->game().sinceMark().find(TITLE_PROMPT), std::string::npos) << "both started together";
    EXPECT_TRUE(waiting->view().shows(NOTICE));

    // The one that started leaves at the title (nothing saved): the other starts.
    ASSERT_TRUE(started->press(TITLE_PROMPT, "\x03"));
    ASSERT_NE(started->game().finish(), -1);
    EXPECT_TRUE(waiting->game().waitFor(TITLE_PROMPT));
}

// Ctrl-C, a termination or a dropped connection while waiting leave at once, the terminal given
// back, and nothing of the world touched; the game playing goes on and saves as ever.
TEST(WaitingTurn, LeavingWhileWaitingTouchesNothing) {
    struct Leaving {
        const char* what;
        int signal;        // sent, or 0
        const char* keys;  // typed, or null
        bool hangUp;       // the terminal is closed
        int endingSignal;  // the program ends by this signal, or 0 for exit status 3
    };
    const Leaving cases[] = {
        {"Ctrl-C typed", 0, "\x03", false, SIGINT},
        {"SIGTERM", SIGTERM, nullptr, false, SIGTERM},
        {"the connection dropped", 0, nullptr, true, 0},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.what);
        HeldWorld held;
        ASSERT_TRUE(held.hold());
        const auto before = held.world.files();
        PlayedGame waiter(held.world.path(), {"--wait"});
        ASSERT_TRUE(waiter.waitFor(NOTICE));
        waiter.settle();
        if (c.signal != 0) ::kill(waiter.pid(), c.signal);
        if (c.keys != nullptr) waiter.type(c.keys);
        if (c.hangUp) waiter.hangUp();
        const int status = waiter.finish();
        ASSERT_NE(status, -1) << "the waiting game did not leave";
        if (c.endingSignal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endingSignal);
            EXPECT_TRUE(playerModes(waiter.modes()));
            EXPECT_NE(waiter.output().find("while waiting for the world; nothing was played"), std::string::npos)
                << waiter.output();
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        }
        EXPECT_EQ(held.world.files(), before);
        // The game that holds the world plays on and saves.
        ::kill(held.holder.game().pid(), SIGHUP);
        ASSERT_NE(held.holder.game().finish(), -1);
        EXPECT_NE(held.world.files(), before);
    }
}

}  // namespace
}  // namespace wayfarers::testing
