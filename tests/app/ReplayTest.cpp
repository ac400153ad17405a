// Replaying a recording: at its pace, with its keys (space pauses, + and - change the speed, q
// stops), and a file that is not a good recording is said in one clear line, never a crash or a
// hang: refused before anything is shown, or played up to its last good event.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Replay.h"
#include "platform/ScriptedDevices.h"
#include "support/PlaySession.h"
#include "support/ProgramRun.h"
#include "support/TestGame.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

constexpr double START = 1000.0;  // the manual clock's start

// Keys pressed at given moments of the clock: poll() gives each once its moment has come.
class KeysAtMoments final : public Keyboard {
public:
    KeysAtMoments(Clock& clock, std::vector<std::pair<double, int>> keys) : clock_(clock), keys_(std::move(keys)) {}
    std::optional<int> poll() override {
        if (next_ >= keys_.size() || clock_.seconds() < START + keys_[next_].first) return std::nullopt;
        return keys_[next_++].second;
    }
    int wait() override {
        ++waits;
        return 'x';
    }
    int waits = 0;

private:
    Clock& clock_;
    std::vector<std::pair<double, int>> keys_;
    std::size_t next_ = 0;
};

std::vector<CastEvent> eventsAt(const std::vector<double>& times) {
    std::vector<CastEvent> events;
    for (std::size_t i = 0; i < times.size(); ++i) {
        events.push_back({times[i], "o", "\x1b[" + std::to_string(i + 10) + ";1Hevent " + std::to_string(i)});
    }
    return events;
}

// When (seconds after the start) each event first showed on the screen.
struct Watched {
    std::vector<double> shownAt;
    std::vector<std::string> statusLines;
};

Watched replay(const std::vector<CastEvent>& events, const std::vector<std::pair<double, int>>& keys, ReplayEnd& end,
               int* waits = nullptr) {
    ManualClock clock(START);
    KeysAtMoments keyboard(clock, keys);
    Screen screen;
    Watched watched;
    watched.shownAt.assign(events.size(), -1);
    ReplayDevices devices{screen, keyboard, clock, [&] {
                              for (std::size_t i = 0; i < events.size(); ++i) {
                                  const int row = static_cast<int>(i) + 10;
                                  if (watched.shownAt[i] < 0 && screen.rowText(row) == "event " + std::to_string(i))
                                      watched.shownAt[i] = clock.seconds() - START;
                              }
                              watched.statusLines.push_back(screen.rowText(1));
                          }};
    end = playRecording(events, devices);
    if (waits != nullptr) *waits = keyboard.waits;
    return watched;
}

TEST(Replay, EventsShowAtTheirOwnPaceAndTheKeysPauseAndChangeIt) {
    const std::vector<CastEvent> events = eventsAt({0.0, 1.0, 4.0, 10.0, 12.0});
    ReplayEnd end = ReplayEnd::Stopped;
    int waits = 0;
    const Watched plain = replay(events, {}, end, &waits);
    EXPECT_EQ(end, ReplayEnd::Finished);
    EXPECT_EQ(waits, 1) << "the last screen stays until a key";
    const std::vector<double> realPace = {0.0, 1.0, 4.0, 10.0, 12.0};
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_NEAR(plain.shownAt[i], realPace[i], 0.06) << i;
    EXPECT_NE(plain.statusLines.back().find("ENDED"), std::string::npos) << plain.statusLines.back();
    EXPECT_NE(plain.statusLines.back().find("0:12 / 0:12"), std::string::npos) << plain.statusLines.back();

    // Twice as fast from 2 s on, paused from 5 s (recording time 8) for 3 s, then half speed.
    const Watched keyed = replay(events, {{2.0, '+'}, {5.0, ' '}, {8.0, ' '}, {8.0, '-'}, {8.0, '-'}}, end);
    EXPECT_EQ(end, ReplayEnd::Finished);
    // The keys are looked at every REPLAY_KEY_LOOK_SECONDS, so each can be seen that much late.
    EXPECT_NEAR(keyed.shownAt[2], 3.0, 0.2) << "4 s of the recording: 2 s, then 2 more at double speed";
    EXPECT_NEAR(keyed.shownAt[3], 12.0, 0.2) << "10 s: paused at 8 s of the recording, then 2 s at half speed";
    EXPECT_NEAR(keyed.shownAt[4], 16.0, 0.2);
    bool sawPaused = false;
    bool sawHalf = false;
    for (const std::string& line : keyed.statusLines) {
        sawPaused = sawPaused || line.starts_with("PAUSED");
        sawHalf = sawHalf || line.find("x1/2") != std::string::npos;
    }
    EXPECT_TRUE(sawPaused);
    EXPECT_TRUE(sawHalf);
}

TEST(Replay, QStopsAtOnceAndALongGapNeverHoldsTheKeys) {
    const std::vector<CastEvent> events = eventsAt({0.0, 3600.0});
    ReplayEnd end = ReplayEnd::Finished;
    int waits = 0;
    const Watched watched = replay(events, {{1.5, 'q'}}, end, &waits);
    EXPECT_EQ(end, ReplayEnd::Stopped);
    EXPECT_EQ(waits, 0);
    EXPECT_LT(watched.shownAt[1], 0) << "never reached";
    // Speed is bounded both ways, whatever is pressed.
    std::vector<std::pair<double, int>> keys;
    for (int i = 0; i < 20; ++i) keys.push_back({0.0, '+'});
    const Watched fast = replay(eventsAt({0.0, 160.0}), keys, end);
    EXPECT_NEAR(fast.shownAt[1], 160.0 / FASTEST_REPLAY, 0.06);
}

std::string writeFile(const TemporaryFolder& folder, const std::string& name, const std::string& contents) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

const std::string GOOD_HEADER = "{\"version\": 2, \"width\": 80, \"height\": 30}\n";

// What is not a recording is refused in one line, before any terminal is asked for.
TEST(Replay, AFileThatIsNotARecordingIsRefusedInOneLine) {
    TemporaryFolder folder;
    const struct {
        std::string name;
        std::string contents;
        const char* said;
    } cases[] = {
        {"words.txt", "just some words\n", "it is not an asciicast v2 recording: its first line is not a JSON object"},
        {"v1.cast", "{\"version\": 1, \"width\": 80, \"height\": 24, \"stdout\": []}\n",
         "it is not an asciicast v2 recording: its version is 1, not 2"},
        {"empty.cast", "", "it is not an asciicast v2 recording"},
        {"cut.cast", "{\"version\": 2, \"wid", "it is not an asciicast v2 recording"},
        {"binary.cast",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "it is not an asciicast v2 recording"},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile(folder, c.name, c.contents);
        const ProgramOutcome outcome = runProgram("--replay " + path);
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_EQ(outcome.output.find("wayfarers: " + path + ": "), 0u) << outcome.output;
        EXPECT_NE(outcome.output.find(c.said), std::string::npos) << outcome.output;
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
    }
    const ProgramOutcome missing = runProgram("--replay " + (folder.path() / "none.cast").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("No such file or directory"), std::string::npos) << missing.output;
    const ProgramOutcome aFolder = runProgram("--replay " + folder.path().string());
    EXPECT_EQ(aFolder.status, 1);
    EXPECT_NE(aFolder.output.find("a folder, not a recording"), std::string::npos) << aFolder.output;
}

// A recording cut short or with its events out of order plays up to its last good event, then
// says where it stopped, with status 1.
TEST(Replay, ARecordingThatStopsEarlyIsPlayedToItsLastGoodEvent) {
    TemporaryFolder folder;
    const std::string events =
        "[0.0, \"o\", \"\\u001b[12;1Hfirst event\"]\n[0.05, \"o\", \"\\u001b[13;1Hlast good\"]\n";
    const struct {
        std::string name;
        std::string rest;
        const char* said;
    } cases[] = {
        {"cut.cast", "[0.1, \"o\", \"\\u001b[14;1Hcut sho", "line 4: a line is not an event"},
        {"order.cast", "[0.01, \"o\", \"\\u001b[14;1Hearlier\"]\n[0.2, \"o\", \"later\"]\n",
         "line 4: an event comes before the one above it"},
        {"broken.cast", "[0.1, \"o\", \"\\u001b[14;1Hx\"]]\n", "line 4: a line is not an event"},
    };
    for (const auto& c : cases) {
        const std::string path = writeFile(folder, c.name, GOOD_HEADER + events + c.rest);
        PlayedGame played({}, {"--replay", path});
        ASSERT_TRUE(played.waitFor("ENDED")) << c.name << "\n" << played.view().text();
        played.settle();
        EXPECT_TRUE(played.view().shows("last good")) << c.name;
        EXPECT_FALSE(played.view().shows("cut sho")) << c.name;
        EXPECT_FALSE(played.view().shows("earlier")) << c.name;
        played.type(" ");
        const int status = played.finish();
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        const std::string& output = played.output();
        EXPECT_NE(output.find("the replay stopped at the last good event; " + std::string(c.said)), std::string::npos)
            << c.name << ": " << output.substr(output.size() > 300 ? output.size() - 300 : 0);
    }
}

// A day played and recorded, replayed with the program's own --replay: q leaves at once, and
// played at speed to its end it shows the day's last screen below the status line.
TEST(Replay, ARecordedRunReplaysToTheScreenItEndedWith) {
    TestWorld world;
    world.writePlayer(3, "Aldric", "secret");
    PlaySession s(world.path());
    std::string recording;
    ASSERT_TRUE(recordAWrongPassword(s, world, 3, recording));
    const std::string path = (world.path() / "records" / recording).string();

    PlayedGame quit({}, {"--replay", path});
    ASSERT_TRUE(quit.waitFor("REPLAY"));
    quit.type("q");
    const int quitStatus = quit.finish();
    ASSERT_TRUE(WIFEXITED(quitStatus));
    EXPECT_EQ(WEXITSTATUS(quitStatus), 0);

    PlayedGame played({}, {"--replay", path});
    ASSERT_TRUE(played.waitFor("REPLAY"));
    played.type("++++");
    ASSERT_TRUE(played.waitFor("ENDED"));
    played.settle();
    EXPECT_TRUE(played.view().rowText(1).starts_with("ENDED")) << played.view().text();
    EXPECT_NE(played.view().rowText(1).find("Day 1, Aldric"), std::string::npos) << played.view().rowText(1);
    // The player saw the password typed (in black); the recording has blanks there.
    for (int row = 2; row <= 30; ++row) {
        std::string seen = s.view().rowText(row);
        if (const std::size_t typed = seen.find("? wrong"); typed != std::string::npos)
            seen.replace(typed + 2, 5, 5, ' ');
        EXPECT_EQ(played.view().rowText(row), seen) << row;
    }
    EXPECT_TRUE(played.view().shows("WRONG PASSWORD."));
    EXPECT_FALSE(played.view().shows("wrong")) << "the password typed is not in the recording";
    played.type("x");
    const int endStatus = played.finish();
    ASSERT_TRUE(WIFEXITED(endStatus));
    EXPECT_EQ(WEXITSTATUS(endStatus), 0);
}

}  // namespace
}  // namespace wayfarers::testing
