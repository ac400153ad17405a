// The game hosted as scripts/host-ssh hosts it, end to end: a real sshd on 127.0.0.1 whose
// configuration comes from the script, players connecting with the real ssh -tt client in a
// pseudo-terminal. A short day played to the sleep and saved; a second connection that waits while
// the first plays and starts when it ends; a connection killed in mid-fight, whose fight and day
// are saved and whose next player logs in; --no-maintenance ignoring the digit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "support/GamePrompts.h"
#include "support/PlaySession.h"
#include "support/SshHost.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

// The status line of a player who waits, over the screen of the one on their turn.
constexpr std::string_view WATCHING = "is playing day";

// A world with Aldric (a seasoned wayfarer, as the played-day tests know him) hosted by a real sshd.
class HostedOverSsh : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = SshHost::missing()) GTEST_SKIP() << "no OpenSSH here: " << *why;
        world.writePlayer(3, "Aldric", "secret", [](PlayerRecord& p, SkillSlotRow&) {
            p.level = 1;
            p.experience = 99;
            p.strength = p.combatSkill = p.toughnessSkill = p.dodgeSkill = 250;
            p.endurance = 250;
            p.health = 250;
        });
        host = std::make_unique<SshHost>(world.path(), std::vector<std::string>{"--no-delays", "--seed", "20261212"});
        ASSERT_TRUE(host->running()) << host->failure() << "\n" << host->configuration();
    }

    // A player connects; the game that the server started for them is the one watched.
    std::unique_ptr<PlaySession> connect() {
        const std::vector<pid_t> before = gamesPlaying(world.path());
        auto session = std::make_unique<PlaySession>(host->client());
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < deadline) {
            for (pid_t game : gamesPlaying(world.path())) {
                if (std::find(before.begin(), before.end(), game) == before.end()) {
                    session->game().watch(game);
                    return session;
                }
            }
            session->game().settle();
        }
        ADD_FAILURE() << "no game started for the connection\n" << host->log() << session->game().output();
        return session;
    }

    // Waits until no game plays the world any more (the last one has saved and ended).
    bool allGamesEnded() {
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (!gamesPlaying(world.path()).empty()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    TestWorld world;
    std::unique_ptr<SshHost> host;
};

TEST_F(HostedOverSsh, AShortDayToTheSleepIsSaved) {
    const int day = worldDay(world);
    auto s = connect();
    ASSERT_TRUE(logIn(*s, "yes", 3, "secret"));
    ASSERT_TRUE(s->playUntil(MENU_PROMPT));
    ASSERT_TRUE(sleepInTheForest(*s));
    int status = 0;
    ASSERT_TRUE(s->ends(status)) << host->log();
    EXPECT_EQ(WEXITSTATUS(status), 0) << "ssh passes on the game's own status";

    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value()) << "the saved character fails its checksum";
    EXPECT_EQ(aldric->location, 3);
    EXPECT_EQ(aldric->playerDay, day + 1);
    EXPECT_EQ(worldDay(world), day + 1);
    EXPECT_FALSE(world.exists("core\\towntxt2.txt"));
}

TEST_F(HostedOverSsh, ASecondConnectionWaitsWhileTheFirstPlaysAndStartsWhenItEnds) {
    auto first = connect();
    ASSERT_TRUE(logIn(*first, "yes", 3, "secret"));
    ASSERT_TRUE(first->playUntil(MENU_PROMPT));

    auto second = connect();
    ASSERT_TRUE(second->game().waitFor(WATCHING)) << second->game().output();
    second->game().settle();
    EXPECT_EQ(second->game().sinceMark().find(TITLE_PROMPT), std::string::npos) << "it started alongside the first";
    // The waiting player watches the first one's turn.
    const std::string watching = second->view().rowText(1);
    EXPECT_TRUE(watching.starts_with("Aldric is playing day ")) << watching;
    EXPECT_NE(watching.find(". You are next: your turn starts by itself."), std::string::npos) << watching;
    EXPECT_TRUE(second->view().shows(MENU_PROMPT)) << second->view().text();

    ASSERT_TRUE(sleepInTheForest(*first));
    int status = 0;
    ASSERT_TRUE(first->ends(status));

    ASSERT_TRUE(logIn(*second, "no", 3, "secret"));
    ASSERT_TRUE(second->playUntil(MENU_PROMPT));
    EXPECT_TRUE(second->view().shows("(G)o to sleep")) << "Aldric is where the first player left him, in the forest";
}

// The connection is killed while the player's side is to choose its move: the server closes the
// game's terminal, the fight is played out with the computer choosing for the absent side, and
// its outcome is in the saved files with the day's progress. The next player logs in as ever.
TEST_F(HostedOverSsh, AConnectionKilledInMidFightKeepsTheFightsOutcomeAndTheDay) {
    const int day = worldDay(world);
    auto s = connect();
    ASSERT_TRUE(logIn(*s, "yes", 3, "secret"));
    ASSERT_TRUE(s->playUntil(MENU_PROMPT));
    ASSERT_TRUE(s->answer(MENU_PROMPT, "c"));  // to the cave
    ASSERT_TRUE(s->playUntil(MENU_PROMPT));
    ASSERT_TRUE(s->answer(MENU_PROMPT, "f"));  // hunt
    ASSERT_TRUE(s->playUntilShown("(R)un away"));
    ::kill(s->game().pid(), SIGKILL);  // the player's ssh dies: the connection is gone
    ASSERT_TRUE(allGamesEnded()) << "the game did not end after its connection was killed\n" << host->log();

    const auto aldric = world.loadPlayer(3);
    ASSERT_TRUE(aldric.has_value()) << "the saved character fails its checksum";
    EXPECT_EQ(aldric->location, 2) << "saved where he stood: at the cave";
    EXPECT_EQ(aldric->playerDay, day + 1);
    EXPECT_EQ(worldDay(world), day + 1);
    // Won (experience past the 99 he had, the level rise waiting for his next log-in) or beaten
    // (exactly 1 health): a fight cut short would leave neither.
    EXPECT_TRUE(aldric->experience > 99 || aldric->health == 1)
        << "experience " << aldric->experience << ", health " << aldric->health;

    auto next = connect();
    ASSERT_TRUE(logIn(*next, "no", 3, "secret"));
    ASSERT_TRUE(next->playUntil(MENU_PROMPT));
}

// Hosted games are started with --no-maintenance: a remote player cannot reach maintenance mode.
TEST_F(HostedOverSsh, TheMaintenanceDigitIsAnOrdinaryKey) {
    auto s = connect();
    ASSERT_TRUE(s->press(TITLE_PROMPT, "7"));
    ASSERT_TRUE(s->answer(DAY_QUESTION, "7"));
    ASSERT_TRUE(s->playUntil("Choose player number"));
    EXPECT_FALSE(s->wasShown("Press a key _____")) << s->history();
    EXPECT_FALSE(s->wasShown("Little Error")) << s->history();
}

}  // namespace
}  // namespace wayfarers::testing
