// The recording format's lines: what is written reads back, and a line that is not what it should
// be is refused with a reason, never read as something else.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Asciicast.h"

using namespace wayfarers;

TEST(Asciicast, TextsAreEscapedAsJsonAndComeBackAsTheyWere) {
    EXPECT_EQ(jsonString("plain"), "\"plain\"");
    EXPECT_EQ(jsonString("\x1b[1;2H"), "\"\\u001b[1;2H\"");
    EXPECT_EQ(jsonString("a \"quote\" and a \\ and\na line"), "\"a \\\"quote\\\" and a \\\\ and\\u000aa line\"");
    EXPECT_EQ(jsonString("\xe2\x96\x88"), "\"\xe2\x96\x88\"") << "UTF-8 passes as it is";

    const std::string text = std::string("\x1b[0;37;40m\x1b[2J \t\r\n\"\\ \xe2\x95\x90 \x01", 25) + "end";
    std::string error;
    // 12.5 is exact in binary, so the time read back can be compared as it was written;
    // CAST_OUTPUT reads back as the code "o".
    const auto event = readCastEvent(castEventLine(12.5, CAST_OUTPUT, text), error);
    ASSERT_TRUE(event) << error;
    EXPECT_DOUBLE_EQ(event->time, 12.5);
    EXPECT_EQ(event->code, "o");
    EXPECT_EQ(event->data, text);
}

// castHeaderLine writes its keys in a fixed order (version, width, height, timestamp, title) and
// ends with a newline. readCastHeader accepts that line, newline included, and the title's escaped
// quotes come back as plain quotes.
TEST(Asciicast, AHeaderReadsBackWithItsSizeStartAndTitle) {
    CastHeader written;
    written.width = 80;
    written.height = 30;
    written.timestamp = 1700000000;
    written.title = "Day \"12\"";
    const std::string line = castHeaderLine(written);
    EXPECT_EQ(
        line,
        "{\"version\": 2, \"width\": 80, \"height\": 30, \"timestamp\": 1700000000, \"title\": \"Day \\\"12\\\"\"}\n");
    std::string error;
    const auto header = readCastHeader(line, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->width, 80);
    EXPECT_EQ(header->height, 30);
    EXPECT_EQ(header->timestamp, 1700000000);
    EXPECT_EQ(header->title, "Day \"12\"");

    // Other recorders' headers: keys in any order, values of any kind that are passed over.
    const auto other = readCastHeader(
        R"( { "env": {"TERM": "xterm", "SHELL": "/bin/sh"}, "height": 24, "theme": {"palette": "#000:#fff"},)"
        R"( "idle_time_limit": 2.5, "width": 100, "version": 2, "tags": [1, [2, {"a": null}], true, false] } )",
        error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->width, 100);
    EXPECT_EQ(other->height, 24);
    EXPECT_FALSE(other->timestamp);
}

// Each refusal has one exact reason. The version is checked before the size, so a version 3 header
// without a width reports its version. A version given as the text "2" is refused. Sizes must be
// whole and positive and not too large, so 0, 80.5 and 1e9 are refused. An unclosed object or text
// is not a JSON object. A second value after the header is refused. Nesting 100000 brackets deep
// is refused as malformed.
TEST(Asciicast, WhatIsNotAVersionTwoHeaderIsRefusedWithItsReason) {
    const struct {
        std::string line;
        const char* reason;
    } cases[] = {
        {"", "its first line is not a JSON object"},
        {"hello", "its first line is not a JSON object"},
        {"[0.5, \"o\", \"x\"]", "its first line is not a JSON object"},
        {"{\"version\": 1, \"width\": 80, \"height\": 30}", "its version is 1, not 2"},
        {"{\"version\": 3, \"term\": {\"cols\": 80, \"rows\": 24}}", "its version is 3, not 2"},
        {"{\"version\": \"2\", \"width\": 80, \"height\": 30}", "its header's version is not a number"},
        {"{\"width\": 80, \"height\": 30}", "its header has no version"},
        {"{\"version\": 2, \"height\": 30}", "its header has no width or height"},
        {"{\"version\": 2, \"width\": 0, \"height\": 30}", "its header's width is not a size in characters"},
        {"{\"version\": 2, \"width\": 80.5, \"height\": 30}", "its header's width is not a size in characters"},
        {"{\"version\": 2, \"width\": 80, \"height\": 1e9}", "its header's height is not a size in characters"},
        {"{\"version\": 2, \"width\": 80, \"height\": 30, \"timestamp\": 1.5}",
         "its header's timestamp is not a whole number of seconds"},
        {"{\"version\": 2, \"width\": 80, \"height\": 30", "its first line is not a JSON object"},
        {"{\"version\": 2, \"width\": 80, \"height\": 30, \"title\": \"cut", "its first line is not a JSON object"},
        {"{\"version\": 2, \"width\": 80, \"height\": 30} {}", "its first line holds more than the header"},
        {"{\"version\": 2, \"width\": 80, \"height\": 30, \"x\": " + std::string(100000, '[') + "}",
         "its first line is not a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Printing only the first 80 characters keeps the failure message short for the
        // 100000-bracket line.
        EXPECT_FALSE(readCastHeader(c.line, error)) << c.line.substr(0, 80);
        EXPECT_EQ(error, c.reason) << c.line.substr(0, 80);
    }
}

TEST(Asciicast, WhatIsNotAnEventIsRefused) {
    const std::string cases[] = {
        "",
        "[1.0, \"o\"]",
        "[1.0, \"o\", \"text\", 4]",
        "[\"1.0\", \"o\", \"text\"]",
        "[1.0, \"o\", \"cut short",
        "[1.0, \"o\", \"a raw\ncontrol\"]",
        "[1.0, \"o\", \"bad escape \\q\"]",
        "[1.0, \"o\", \"half a pair \\ud800\"]",
        "[1.0, \"o\", \"\\u12\"]",
        "[nan, \"o\", \"x\"]",
        "[1e999, \"o\", \"x\"]",
        "[-0.5, \"o\", \"x\"]",
        "{\"version\": 2}",
    };
    for (const std::string& line : cases) {
        std::string error;
        EXPECT_FALSE(readCastEvent(line, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    std::string error;
    const auto pair = readCastEvent("[0, \"m\", \"\\ud83d\\ude00 \\u00e9\"]", error);
    ASSERT_TRUE(pair) << error;
    EXPECT_EQ(pair->data, "\xf0\x9f\x98\x80 \xc3\xa9") << "escaped characters, a surrogate pair among them";
}

// A recording read as it grows: a line still being written waits for its end, and reading stops
// for good at the first line that is not a good event, keeping what came before.
TEST(Asciicast, ARecordingIsReadAsItGrowsAndStopsAtItsFirstBadLine) {
    // takeText returns how many characters it used. A final line with no newline yet is left
    // unused, so the caller keeps the rest and puts it in front of the next chunk. Here the rest
    // "[1.0, \"o\", \"b" plus "c\"]\n" completes the event "bc". The empty line after it is passed
    // over without stopping.
    const std::string header = "{\"version\": 2, \"width\": 80, \"height\": 30}\n";
    CastReader growing;
    std::string text = header + "[0.5, \"o\", \"a\"]\n[1.0, \"o\", \"b";
    std::size_t used = growing.takeText(text, false);
    EXPECT_TRUE(growing.hasHeader());
    EXPECT_EQ(growing.events().size(), 1u);
    EXPECT_EQ(text.substr(used), "[1.0, \"o\", \"b") << "the line being written is left for later";
    text = text.substr(used) + "c\"]\n\n[2.0, \"m\", \"Ended: went to sleep\"]\n";
    used = growing.takeText(text, false);
    // The chunk ends with a newline, so nothing is left waiting.
    EXPECT_EQ(used, text.size());
    ASSERT_EQ(growing.events().size(), 3u);
    EXPECT_EQ(growing.events()[1].data, "bc");
    EXPECT_TRUE(growing.events()[2].is(CAST_MARKER));
    EXPECT_FALSE(growing.stopped());

    const struct {
        std::string text;
        std::size_t events;
        const char* problem;
    } cases[] = {
        {header + "[1, \"o\", \"a\"]\n[0.5, \"o\", \"b\"]\n[2, \"o\", \"c\"]\n", 1,
         "line 3: an event comes before the one above it"},
        {header + "[1, \"o\", \"a\"]\n[2, \"o\", \"cut", 1,
         "line 3: a line is not an event (a time, a code and a text) (the last line is cut short)"},
        {header + "[1, \"o\", \"a\"]\nnot json\n[2, \"o\", \"c\"]\n", 1,
         "line 3: a line is not an event (a time, a code and a text)"},
        {"{\"version\": 1}\n[1, \"o\", \"a\"]\n", 0, "it is not an asciicast v2 recording: its version is 1, not 2"},
    };
    for (const auto& c : cases) {
        CastReader reader;
        reader.takeText(c.text, true);
        EXPECT_EQ(reader.events().size(), c.events) << c.text;
        EXPECT_EQ(reader.problem(), c.problem) << c.text;
        // Once stopped, take refuses even a good event line.
        EXPECT_FALSE(reader.take("[9, \"o\", \"more\"]")) << "stopped for good";
    }
}

// Fractions of a second are dropped (59.99 gives 0:59) and negative times show as 0:00. Below an
// hour, minutes are not padded, so 754.2 seconds gives 12:34. From 3600 on, hours lead and minutes
// get two digits, so 3725 gives 1:02:05.
TEST(Asciicast, ATimeInARecordingIsMinutesAndSecondsWithHoursFromAnHourOn) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},       {-3, "0:00"},      {59.99, "0:59"},   {754.2, "12:34"},
        {3599.9, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000 + 61, "10:01:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(recordingTimeText(seconds), text) << seconds;
}

// recordedDay looks only at "m" events. A "Day N, name" marker sets the day and takes as the
// player everything after the first comma and blank, so a later marker replaces an earlier one.
// "Day x" is not a day and changes neither value. "Ended: " gives the ending, and other markers
// and outputs are passed over. An empty list gives day 0 and an empty dayAndPlayer, and negative
// days are kept.
TEST(Asciicast, TheDayThePlayerAndHowItEndedComeFromTheMarkers) {
    const std::vector<CastEvent> events = {{0, "o", "x"},
                                           {1, "m", "Day 12, Aldric"},
                                           {1, "m", "Day 12, Gina, the Bold"},
                                           {2, "m", "Day x, not a day"},
                                           {5, "m", "Ended: went to sleep"},
                                           {5, "m", "a marker of another kind"}};
    const RecordedDay day = recordedDay(events);
    EXPECT_EQ(day.day, 12);
    EXPECT_EQ(day.player, "Gina, the Bold") << "the last name told, whatever it holds";
    EXPECT_EQ(day.dayAndPlayer(), "Day 12, Gina, the Bold");
    EXPECT_EQ(day.ending, "went to sleep");
    EXPECT_FALSE(recordedDay({}).day);
    EXPECT_EQ(recordedDay({}).dayAndPlayer(), "");
    EXPECT_EQ(recordedDay({{0, "m", "Day -3, Ann"}}).day, -3);
}
