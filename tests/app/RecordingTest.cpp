// Every run is recorded: the real program played in a pseudo-terminal leaves an asciicast v2
// recording in the world's records folder that replays to the screen the player saw last, holds
// none of the passwords typed, and never stops a run when it cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Asciicast.h"
#include "support/GamePrompts.h"
#include "support/PlaySession.h"
#include "support/TestWorld.h"

namespace wayfarers::testing {
namespace {

// Passwords made of what no screen of the game shows, so that any trace of them would be seen.
constexpr std::string_view OLD_PASSWORD = "Plugh7";
constexpr std::string_view NEW_PASSWORD = "xyzzy9";

struct Recording {
    CastHeader header;
    std::vector<CastEvent> events;
    std::string problem;  // the first line that did not read, and why
};

Recording readRecording(const std::string& contents) {
    Recording recording;
    std::size_t start = 0;
    bool first = true;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        const std::string_view line(contents.data() + start, end - start);
        std::string error;
        if (first) {
            if (const auto header = readCastHeader(line, error)) recording.header = *header;
        } else if (const auto event = readCastEvent(line, error)) {
            recording.events.push_back(*event);
        }
        if (!error.empty() && recording.problem.empty()) recording.problem = std::string(line) + ": " + error;
        first = false;
        start = end + 1;
    }
    return recording;
}

// A day of Aldric's with every password prompt: the log-in, then a new password and its retype,
// a walk to the forest and a sleep that ends the day.
::testing::AssertionResult playADayWithPasswords(PlaySession& s) {
    if (auto r = s.press(TITLE_PROMPT, "x"); !r) return r;
    if (auto r = s.answer("Increase day by one?", "no"); !r) return r;
    if (auto r = s.answer("Choose player number", "3"); !r) return r;
    if (auto r = s.answer("Enter password", OLD_PASSWORD); !r) return r;
    if (auto r = s.answer("Do you want to change your password", "yes"); !r) return r;
    if (auto r = s.answer("New password", NEW_PASSWORD); !r) return r;
    if (auto r = s.answer("Retype password:", NEW_PASSWORD); !r) return r;
    if (auto r = s.press("Press any key.", " "); !r) return r;
    if (auto r = s.answer("(N)ew player", "l"); !r) return r;
    if (auto r = s.playUntil(MENU_PROMPT); !r) return r;
    return sleepInTheForest(s);
}

TEST(Recording, ADayReplaysToTheLastScreenThePlayerSawAndKeepsNoPassword) {
    TestWorld world;
    world.writePlayer(3, "Aldric", OLD_PASSWORD);
    PlaySession s(world.path());
    ASSERT_TRUE(playADayWithPasswords(s));
    int status = -1;
    ASSERT_TRUE(s.ends(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const auto recordings = world.recordings();
    ASSERT_EQ(recordings.size(), 1u);
    const std::string& name = recordings.begin()->first;
    EXPECT_EQ(name.substr(0, 3), "day") << name;
    EXPECT_TRUE(name.ends_with("-Aldric.cast")) << name;

    const Recording recording = readRecording(recordings.begin()->second);
    EXPECT_EQ(recording.problem, "") << "every line is asciicast v2";
    EXPECT_EQ(recording.header.width, 80);
    EXPECT_EQ(recording.header.height, 30);
    EXPECT_TRUE(recording.header.timestamp);
    ASSERT_GT(recording.events.size(), 10u);

    // Replayed by a terminal's own reading of the output events, with the passwords looked for
    // in every screen on the way and in the bytes themselves.
    TerminalView replay(80, 30);
    double before = 0;
    std::vector<std::string> markers;
    for (const CastEvent& event : recording.events) {
        EXPECT_GE(event.time, before) << "events in the order of their times";
        before = event.time;
        if (event.code == "m") markers.push_back(event.data);
        if (event.code != "o") continue;
        for (std::string_view password : {OLD_PASSWORD, NEW_PASSWORD}) {
            EXPECT_EQ(event.data.find(password), std::string::npos) << password;
        }
        replay.feed(event.data);
        for (std::string_view password : {OLD_PASSWORD, NEW_PASSWORD}) {
            ASSERT_FALSE(replay.shows(password)) << replay.text();
        }
    }
    EXPECT_TRUE(s.wasShown(NEW_PASSWORD)) << "the player saw the new password as they typed it";
    EXPECT_EQ(replay.unknown(), std::vector<std::string>{}) << "plain ANSI only";
    EXPECT_EQ(markers, (std::vector<std::string>{"Day 1, Aldric", "Ended: went to sleep"}));

    // The last screen of the recording is the one the player's terminal showed last.
    const TerminalView& seen = s.view();
    for (int row = 1; row <= 30; ++row) {
        ASSERT_EQ(replay.rowText(row), seen.rowText(row)) << "row " << row << "\n" << replay.text();
        for (int column = 1; column <= 80; ++column) {
            if (seen.rowText(row).size() < static_cast<std::size_t>(column)) break;
            EXPECT_EQ(replay.colourAt(row, column), seen.colourAt(row, column)) << row << "," << column;
        }
    }
    EXPECT_TRUE(replay.shows("restful sleep")) << replay.text();
}

// A records "folder" that is a file: the day is played and saved all the same, and the program
// says once, at its end, that the run was not recorded.
TEST(Recording, ARecordsFolderThatCannotBeWrittenNeverStopsARun) {
    TestWorld world;
    world.writePlayer(3, "Aldric", OLD_PASSWORD);
    world.write("records", "not a folder");
    const std::string before = world.read("core\\player3.sav");
    PlaySession s(world.path());
    ASSERT_TRUE(playADayWithPasswords(s));
    int status = -1;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string& output = s.game().output();
    const std::string said = "wayfarers: the run was not recorded in full: records/";
    const std::size_t at = output.find(said);
    ASSERT_NE(at, std::string::npos) << output.substr(output.size() > 600 ? output.size() - 600 : 0);
    EXPECT_EQ(output.find(said, at + 1), std::string::npos) << "said once";
    EXPECT_NE(output.find("Not a directory", at), std::string::npos);
    EXPECT_NE(world.read("core\\player3.sav"), before) << "the day was saved";
}

// At one keyboard each run has a recording of its own, and the hand-over between runs is in none.
TEST(Recording, EachRunAtOneKeyboardHasARecordingOfItsOwn) {
    TestWorld world;
    world.writePlayer(3, "Aldric", OLD_PASSWORD);
    PlaySession s(world.path(), {"--hotseat"});
    for (const char* handOver : {"\r", "q"}) {
        ASSERT_TRUE(typeAWrongPassword(s, 3));
        ASSERT_TRUE(s.press("Next player: press Enter (q to stop)", handOver));
    }
    int status = -1;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto recordings = world.recordings();
    ASSERT_EQ(recordings.size(), 2u);
    for (const auto& [name, contents] : recordings) {
        const Recording recording = readRecording(contents);
        EXPECT_EQ(recording.problem, "") << name;
        ASSERT_FALSE(recording.events.empty()) << name;
        EXPECT_EQ(recording.events.back().data, "Ended: a wrong password") << name;
        EXPECT_EQ(contents.find("Next player"), std::string::npos) << name;
        EXPECT_NE(contents.find("Press Z to skip intro"), std::string::npos) << name << ": from its title on";
        EXPECT_EQ(contents.find("Press Z to skip intro"), contents.rfind("Press Z to skip intro")) << "one run only";
    }
}

TEST(Recording, NoRecordMeansNoRecording) {
    TestWorld world;
    world.writePlayer(3, "Aldric", OLD_PASSWORD);
    PlaySession s(world.path(), {"--no-record"});
    ASSERT_TRUE(typeAWrongPassword(s, 3));
    int status = -1;
    ASSERT_TRUE(s.ends(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(world.path() / "records"));
}

}  // namespace
}  // namespace wayfarers::testing
