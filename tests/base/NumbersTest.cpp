/*
 * Tests the numeric helpers: 16-bit wrapping and capping, round-half-to-even conversions that give
 * the most negative value when out of range or not a number, a floor that matches std::floor with
 * signed zeros, the text forms of integers and reals, exact widening of floats, and reading a
 * leading number from text. A few small text helpers are tested at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Numbers.h"

using namespace wayfarers;

// wrap16 brings any int into -32768..32767 modulo 65536; for example 33000 - 65536 = -32536.
TEST(Wrap16, WrapsModulo65536) {
    EXPECT_EQ(wrap16(32767 + 1), -32768);
    EXPECT_EQ(wrap16(32000 + 1000), -32536);
    EXPECT_EQ(wrap16(-32768 - 1), 32767);
    EXPECT_EQ(wrap16(65536 * 3 + 5), 5);
}

// Ties go to the even neighbour (2.5 gives 2, 17.5 gives 18, -1.5 gives -2). Values a fraction
// past the limits, such as 32767.4, still round back into range.
TEST(ToInt16, RoundsHalvesToEven) {
    struct Case {
        long double in;
        int16_t out;
    };
    const Case cases[] = {{0.5L, 0},    {1.5L, 2},    {2.5L, 2},   {-0.5L, 0},  {-1.5L, -2},       {-2.5L, -2},
                          {2.4999L, 2}, {2.5001L, 3}, {11.4L, 11}, {17.5L, 18}, {32767.4L, 32767}, {-32768.4L, -32768}};
    for (const Case& c : cases) EXPECT_EQ(toInt16(c.in), c.out) << static_cast<double>(c.in);
}

// 32767.5 ties between 32767 and 32768 and goes to the even 32768, one past the range, so it gives
// -32768. toInt32 follows the same rule with the int32 minimum.
TEST(ToInt16, OutOfRangeOrNotANumberGivesMostNegative) {
    EXPECT_EQ(toInt16(32767.5L), -32768);  // rounds to 32768, out of range
    EXPECT_EQ(toInt16(40000.0L), -32768);
    EXPECT_EQ(toInt16(-32768.6L), -32768);
    EXPECT_EQ(toInt16(std::numeric_limits<long double>::quiet_NaN()), -32768);
    EXPECT_EQ(toInt16(std::numeric_limits<long double>::infinity()), -32768);
    EXPECT_EQ(toInt32(3e9L), std::numeric_limits<int32_t>::min());
}

// intFloor returns a long double. floorToInt16 floors first and then converts with the same
// out-of-range result, so 1e9 gives -32768.
TEST(IntFloor, RoundsDown) {
    EXPECT_EQ(intFloor(2.9L), 2.0L);
    EXPECT_EQ(intFloor(-0.1L), -1.0L);
    EXPECT_EQ(floorToInt16(149.999L), 149);
    EXPECT_EQ(floorToInt16(1e9L), -32768);
}

// The floor and the rounding agree with the library's long double floor on both sides of the
// range where they convert through a 64-bit integer, and keep the sign of a zero.
TEST(IntFloor, AgreesWithTheLibraryFloorEverywhere) {
    // Values sit inside and outside the 64-bit integer range (9.1e18 below 2^63, 9.3e18 above),
    // just under 1 and just under 0, and at infinity. -0.0 must floor to -0.0, and NaN must stay
    // NaN.
    const long double values[] = {0.0L,
                                  -0.0L,
                                  0.5L,
                                  -0.5L,
                                  1.0L - 1e-18L,
                                  -1e-18L,
                                  12345.678L,
                                  -12345.678L,
                                  4.5e15L + 0.5L,
                                  -4.5e15L - 0.5L,
                                  9.1e18L + 0.5L,
                                  -9.1e18L - 0.5L,
                                  9.3e18L,
                                  -9.3e18L,
                                  1e30L,
                                  -1e30L,
                                  std::numeric_limits<long double>::infinity()};
    for (long double v : values) {
        EXPECT_EQ(intFloor(v), std::floor(v)) << static_cast<double>(v);
        EXPECT_EQ(std::signbit(intFloor(v)), std::signbit(std::floor(v))) << static_cast<double>(v);
    }
    EXPECT_TRUE(std::isnan(intFloor(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourAtAnySize) {
    struct Case {
        long double in;
        long double out;
    };
    // 4503599627370496 is 2^52. Halves on both sides of it, and their negatives, round to that
    // even neighbour; -7.5 goes to -8, and 1e30 is returned unchanged.
    const Case cases[] = {{4503599627370495.5L, 4503599627370496.0L},
                          {4503599627370496.5L, 4503599627370496.0L},
                          {-4503599627370495.5L, -4503599627370496.0L},
                          {-4503599627370496.5L, -4503599627370496.0L},
                          {1e30L, 1e30L},
                          {-7.5L, -8.0L}};
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << static_cast<double>(c.in);
}

TEST(NumberFormats, WholeRealsPrintTheirDigitsUpToSevenAndAPowerOfTenBeyond) {
    struct Case {
        long double in;
        const char* out;
    };
    // A leading blank marks a value that is not negative, and -0.0 prints as " 0". Whole values up
    // to seven digits print as integers. From 10000000 on the exponent form is used, with seven
    // significant digits rounded, so 12345678 gives 1.234568e+07.
    const Case cases[] = {
        {-0.0L, " 0"},         {9999999, " 9999999"},       {-9999999, "-9999999"}, {10000000, " 1e+07"},
        {-10000000, "-1e+07"}, {12345678, " 1.234568e+07"}, {475, " 475"},          {-3, "-3"},
        {0.5L, " 0.5"},        {-2.25L, "-2.25"},           {1e-3L, " 0.001"}};
    for (const Case& c : cases) EXPECT_EQ(realText(c.in), c.out) << static_cast<double>(c.in);
}

TEST(NumberFormats, ExtremeIntegersKeepEveryDigit) {
    // numberText adds a blank after the digits and numberAsText does not; both keep every digit of
    // the long long limits.
    EXPECT_EQ(numberText(std::numeric_limits<long long>::min()), "-9223372036854775808 ");
    EXPECT_EQ(numberAsText(std::numeric_limits<long long>::max()), " 9223372036854775807");
    EXPECT_EQ(numberText(-32768), "-32768 ");
    EXPECT_EQ(numberAsText(10), " 10");
}

TEST(Single, UsesTheExactSinglePrecisionValue) {
    // The exact float value is widened, not the decimal it was written as: 4.2f is stored as
    // 4.19999980926513671875. 6.5 is exact in a float.
    EXPECT_EQ(single(4.2f), 4.19999980926513671875L);
    EXPECT_EQ(single(0.9f), 0.89999997615814208984375L);
    EXPECT_EQ(single(6.5f), 6.5L);
}

TEST(AddCapped16, StopsAtTheLimitsInsteadOfWrapping) {
    // The sum saturates where wrap16 would wrap: 32000 + 1000 gives 32767, not -32536.
    EXPECT_EQ(addCapped16(32000, 1000), 32767);
    EXPECT_EQ(addCapped16(100, 50), 150);
    EXPECT_EQ(addCapped16(-32000, -1000), -32768);
}

TEST(NumericValue, TakesTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        long double value;
    };
    // numericValue skips leading blanks and tabs and takes an optional sign, digits, a point and
    // an exponent, stopping at the first character that does not continue the number. "1e" gives 1
    // because an exponent with no digits is dropped. "0x10" gives 0, so hex is not read. No number
    // at all gives 0.
    const Case cases[] = {{"12", 12},   {"  7abc", 7}, {"-3", -3},    {"+4", 4},  {"2.5", 2.5L},
                          {".5", 0.5L}, {"abc", 0},    {"", 0},       {"-", 0},   {"1e3", 1000},
                          {"1e", 1},    {"\t9", 9},    {"12 34", 12}, {"0x10", 0}};
    for (const Case& c : cases) EXPECT_EQ(numericValue(c.text), c.value) << c.text;
}

TEST(NumberFormats, BlankOrSignBeforeAndBlankAfter) {
    EXPECT_EQ(numberText(57), " 57 ");
    EXPECT_EQ(numberText(-3), "-3 ");
    EXPECT_EQ(numberText(0), " 0 ");
    EXPECT_EQ(numberAsText(12), " 12");
    EXPECT_EQ(numberAsText(-12), "-12");
    // plainNumber gives neither the leading sign blank nor the trailing blank.
    EXPECT_EQ(plainNumber(12), "12");
}

TEST(NumberFormats, RealsShowAtMostSevenSignificantDigits) {
    EXPECT_EQ(realText(12), " 12");
    EXPECT_EQ(realText(-4), "-4");
    EXPECT_EQ(realText(2.5L), " 2.5");
    // A third shows as seven significant digits.
    EXPECT_EQ(realText(1.0L / 3.0L), " 0.3333333");
    EXPECT_EQ(realText(1234567), " 1234567");
    EXPECT_EQ(realText(0), " 0");
}

TEST(Texts, TrimCaseAndCapacity) {
    // rightTrim only cuts trailing blanks, lowerCase leaves digits and signs as they are, and
    // fitText cuts the text to the given length.
    EXPECT_EQ(rightTrim("Bob   "), "Bob");
    EXPECT_EQ(rightTrim("  Bob"), "  Bob");
    EXPECT_EQ(lowerCase("EmPtY 1!"), "empty 1!");
    EXPECT_EQ(fitText("abcdef", 4), "abcd");
}
