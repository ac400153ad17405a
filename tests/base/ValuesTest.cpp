/*
 * Tests the comma-separated value format. cutAnswer takes the first answer from a typed line.
 * ValueReader reads numbers and texts, separated by commas and by CRLF or LF line ends, and
 * reports the line each value started on. ValueWriter writes numbers bare and texts in double
 * quotes, ending lines with CRLF, and turns inner double quotes into single quotes so a text reads
 * back whole.
 */
#include <gtest/gtest.h>

#include "base/Values.h"

using namespace wayfarers;

TEST(CutAnswer, FollowsTheTypedAnswerRules) {
    struct Case {
        const char* line;
        const char* answer;
    };
    // Leading blanks and tabs are skipped. An unquoted answer ends at the first comma but keeps
    // trailing blanks. A quoted answer ends at its closing quote and may hold commas; an unclosed
    // quote runs to the end of the line. A line that starts with a comma gives an empty answer.
    const Case cases[] = {
        {"yes", "yes"},
        {"   \tyes", "yes"},
        {"yes, please", "yes"},
        {"\"a, b\" and more", "a, b"},
        {"\"unclosed, text", "unclosed, text"},
        {"trailing  ", "trailing  "},
        {"", ""},
        {",x", ""},
        {"  \"\"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cutAnswer(c.line), c.answer) << c.line;
}

TEST(ValueReader, ReadsValuesSeparatedByCommasAndLineEnds) {
    // An unquoted text keeps its trailing blanks but not the CR of the line end. Both \r\n and \n
    // end a value, and atEnd stays false until the last value is read.
    ValueReader reader("12,\"a, b\",  plain text  \r\n-7\n\"last\"\r\n");
    int16_t number = 0;
    std::string text;
    ASSERT_TRUE(reader.read(number));
    EXPECT_EQ(number, 12);
    ASSERT_TRUE(reader.read(text));
    EXPECT_EQ(text, "a, b");
    ASSERT_TRUE(reader.read(text));
    EXPECT_EQ(text, "plain text  ");
    ASSERT_TRUE(reader.read(number));
    EXPECT_EQ(number, -7);
    EXPECT_FALSE(reader.atEnd());
    ASSERT_TRUE(reader.read(text));
    EXPECT_EQ(text, "last");
    EXPECT_TRUE(reader.atEnd());
}

TEST(ValueReader, LeavesTheTargetAloneAtTheEnd) {
    // A final line of blanks counts as the end, and a failed read leaves its target untouched.
    ValueReader reader("5\r\n  \r\n");
    int16_t number = 99;
    EXPECT_TRUE(reader.read(number));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.read(number));
    EXPECT_EQ(number, 5);
}

TEST(ValueReader, NumbersAreRoundedIntoTheirFields) {
    // Numbers round half to even into the field: 2.5 gives 2 and 3.5 gives 4. A non-number gives
    // 0. 99999 does not fit in 16 bits and gives -32768, while the 32-bit field holds -99999.
    ValueReader reader("2.5,3.5,abc,99999,-99999\r\n");
    int16_t a = 0, b = 0, c = 1, d = 0;
    int32_t e = 0;
    reader.read(a);
    reader.read(b);
    reader.read(c);
    reader.read(d);
    reader.read(e);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, -32768);
    EXPECT_EQ(e, -99999);
}

TEST(ValueReader, IgnoresWhatFollowsAClosingQuote) {
    // Anything between a closing quote and the next comma is skipped.
    ValueReader reader("\"name\" junk,7\r\n");
    std::string text;
    int16_t number = 0;
    reader.read(text);
    reader.read(number);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(number, 7);
}

TEST(ValueReader, ReportsTheLineOfEachValue) {
    ValueReader reader("1\r\n2,3\n\n4");
    int16_t n = 0;
    reader.read(n);
    EXPECT_EQ(reader.lastLine(), 1);
    reader.read(n);
    reader.read(n);
    EXPECT_EQ(reader.lastLine(), 2);
    reader.read(n);
    EXPECT_EQ(reader.lastLine(), 4);
}

TEST(ValueWriter, WritesNumbersPlainAndTextsQuotedWithCrLf) {
    ValueWriter writer;
    // real(8) writes a whole real without a point, just as number does.
    writer.number(0).text("Day one").endLine().numberLine(-5).real(8).text("hi").endLine();
    EXPECT_EQ(writer.str(), "0,\"Day one\"\r\n-5\r\n8,\"hi\"\r\n");
}

// A text read from a file or typed by a player may hold a double quote; written as it is, it
// would end the text early when read back (a name ab"c reads back as ab).
TEST(ValueWriter, TextsWithDoubleQuotesReadBackWhole) {
    struct Case {
        std::string text;
        std::string written;
        std::string readBack;
    };
    const Case cases[] = {
        {"ab\"c", "\"ab'c\"\r\n", "ab'c"},
        {"\"", "\"'\"\r\n", "'"},
        {"say \"hi\", friend", "\"say 'hi', friend\"\r\n", "say 'hi', friend"},
        {"plain, with comma", "\"plain, with comma\"\r\n", "plain, with comma"},
    };
    for (const Case& c : cases) {
        ValueWriter writer;
        // The 7 on the next line checks that replacing the quote kept the text inside one quoted
        // value.
        writer.textLine(c.text).numberLine(7);
        EXPECT_EQ(writer.str(), c.written + "7\r\n") << c.text;
        ValueReader reader(writer.str());
        std::string text;
        int16_t after = 0;
        ASSERT_TRUE(reader.readText(text));
        ASSERT_TRUE(reader.read(after));
        EXPECT_EQ(text, c.readBack) << c.text;
        EXPECT_EQ(after, 7) << "the value after the text keeps its place: " << c.text;
    }
}
