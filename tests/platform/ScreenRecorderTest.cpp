// A run's recording file: a valid asciicast v2 recording that grows with every drawing, named for
// the day and the player once they are known, locked while it is written, and never a reason for
// a run to stop.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Asciicast.h"
#include "platform/RecordingFile.h"
#include "platform/RecordingSource.h"
#include "platform/ScreenRecorder.h"
#include "platform/ScriptedDevices.h"
#include "support/TestGame.h"

using namespace wayfarers;
using wayfarers::testing::TemporaryFolder;

namespace {

constexpr std::time_t START = 1700000000;

std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

std::vector<std::filesystem::path> recordingsIn(const std::filesystem::path& world) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(world / "records", error))
        found.push_back(entry.path());
    return found;
}

}  // namespace

TEST(ScreenRecorder, ARecordingIsAHeaderThenTimedEventsOfTheScreensChanges) {
    TemporaryFolder world;
    ManualClock clock;
    Screen screen;
    RecordingFile file(world.path(), START);
    ScreenRecorder recorder(file, clock, START);
    screen.print("Press Z to skip intro");
    clock.advance(0.25);
    recorder.draw(screen);
    clock.advance(1.0);
    recorder.draw(screen);  // nothing changed: no event
    screen.print("!");
    clock.advance(0.5);
    recorder.draw(screen);
    recorder.playerKnown(12, "Aldric");
    recorder.ended("went to sleep");
    file.close();

    const auto found = recordingsIn(world.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].filename().string().substr(0, 9), "day00012-");
    EXPECT_EQ(found[0].extension(), ".cast");
    const std::vector<std::string> lines = linesOf(found[0]);
    ASSERT_EQ(lines.size(), 6u);
    std::string error;
    const auto header = readCastHeader(lines[0], error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->width, 80);
    EXPECT_EQ(header->height, 30);
    EXPECT_EQ(header->timestamp, START);
    const struct {
        double time;
        const char* code;
        std::string data;
    } expected[] = {
        {0.0, "o", AnsiPainter::clearing()}, {0.25, "o", "Press Z to skip intro"}, {1.75, "o", "!"},
        {1.75, "m", "Day 12, Aldric"},       {1.75, "m", "Ended: went to sleep"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto event = readCastEvent(lines[i + 1], error);
        ASSERT_TRUE(event) << lines[i + 1] << ": " << error;
        EXPECT_DOUBLE_EQ(event->time, expected[i].time) << i;
        EXPECT_EQ(event->code, expected[i].code) << i;
        EXPECT_EQ(event->data, expected[i].data) << i;
    }
}

// The file is named by its start until the player is known, then by the day, the start and the
// player; each line is in the file as soon as it is drawn, for a watcher to follow; and it is
// locked until it is closed.
TEST(ScreenRecorder, TheFileIsNamedForTheDayAndPlayerOnceKnownAndLockedWhileWritten) {
    TemporaryFolder world;
    ManualClock clock;
    Screen screen;
    RecordingFile file(world.path(), START);
    ScreenRecorder recorder(file, clock, START);
    ASSERT_EQ(recordingsIn(world.path()).size(), 1u);
    EXPECT_EQ(file.path().filename(), recordingName(START));
    EXPECT_EQ(file.path().filename().string().substr(0, 8), "started-");
    EXPECT_TRUE(recordingIsLive(file.path()));
    screen.print("title");
    recorder.draw(screen);
    EXPECT_EQ(linesOf(file.path()).size(), 3u) << "written at once, not kept in a buffer";

    recorder.playerKnown(3, "EMPTY");
    EXPECT_EQ(file.path().filename(), recordingName(START, 3, "EMPTY"));
    recorder.playerKnown(3, "Sir \"Gin\xa4\" the 2nd");  // a new character's name, with what no file name holds
    EXPECT_EQ(file.path().filename(), recordingName(START, 3, "Sir_Gin_the_2nd"));
    EXPECT_EQ(recordingsIn(world.path()).size(), 1u);
    EXPECT_EQ(linesOf(file.path()).size(), 5u);
    EXPECT_TRUE(recordingIsLive(file.path()));
    file.close();
    EXPECT_FALSE(recordingIsLive(file.path())) << "a closed recording is no longer live";
    EXPECT_EQ(file.failure(), "");

    EXPECT_EQ(recordingName(START, 12, ""), recordingName(START, 12, "someone"));
    EXPECT_EQ(recordingName(START, 12, std::string(40, 'x')).size(),
              recordingName(START, 12, std::string(24, 'x')).size());
    EXPECT_LT(recordingName(START + 60, 9, "Zed"), recordingName(START, 12, "Ann")) << "sorted by day first";
    EXPECT_LT(recordingName(START, 12, "Zed"), recordingName(START + 60, 12, "Ann")) << "then by the start";
}

TEST(ScreenRecorder, TwoRunsStartingInTheSameSecondKeepBothRecordings) {
    TemporaryFolder world;
    ManualClock clock;
    RecordingFile first(world.path(), START);
    ScreenRecorder firstRecorder(first, clock, START);
    firstRecorder.playerKnown(1, "Ann");
    first.close();
    RecordingFile second(world.path(), START);
    ScreenRecorder secondRecorder(second, clock, START);
    secondRecorder.playerKnown(1, "Ann");
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(recordingsIn(world.path()).size(), 2u);
    EXPECT_EQ(second.failure(), "");
}

// A records folder that cannot be made: the recorder goes on without a fault, and the failure is
// there to be said once, naming what failed.
TEST(ScreenRecorder, ARecordingThatCannotBeWrittenIsAFailureToSayNotAStop) {
    TemporaryFolder world;
    std::ofstream(world.path() / "records") << "a file where the folder would be";
    ManualClock clock;
    Screen screen;
    RecordingFile file(world.path(), START);
    ScreenRecorder recorder(file, clock, START);
    screen.print("still playing");
    recorder.draw(screen);
    recorder.playerKnown(1, "Ann");
    recorder.ended("went to sleep");
    EXPECT_EQ(file.failure().substr(0, 8), "records/") << file.failure();
    EXPECT_NE(file.failure().find("Not a directory"), std::string::npos) << file.failure();
}
