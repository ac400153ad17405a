// The game's arithmetic: 16-bit fields that wrap, real steps carried in long double
// (64-bit significand), single-precision constants, rounding halves to even and rounding down,
// and the way numbers are printed on the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wayfarers {

// Integer arithmetic on 16-bit fields wraps modulo 65536.
constexpr int16_t wrap16(long long value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu));
}

// 32-bit fields wrap modulo 2^32.
constexpr int32_t wrap32(long long value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value) & 0xFFFFFFFFu));
}

// A single-precision constant at its exact single-precision value, widened for real steps.
constexpr long double single(float value) { return static_cast<long double>(value); }

// Rounds to the nearest integer, halves to even. NaN stays NaN, infinities stay.
long double roundHalfEven(long double value);

// A real stored into a 16-bit field: halves to even; out of range or not a number gives -32768.
int16_t toInt16(long double value);

// A real stored into a 32-bit field: halves to even; out of range or not a number gives INT32_MIN.
int32_t toInt32(long double value);

// The rounding down of the formulas (toward minus infinity: -0.5 becomes -1).
long double intFloor(long double value);

// The value rounded down, stored into a 16-bit field (out of range or not a number gives -32768).
int16_t floorToInt16(long double value);

// A gain that must not wrap: value + gain, kept within 16 bits (stops at 32767 and -32768).
int16_t addCapped16(int16_t value, long long gain);

// The decimal value at the start of a text (leading blanks skipped, sign, digits, a fraction,
// an exponent); 0 when the text does not start with a number.
long double numericValue(std::string_view text);

// An integer printed on its own: " 57 " or "-3 " (a blank or a minus sign before, a blank after).
std::string numberText(long long value);

// An integer turned into text for joining: " 57" or "-3" (no trailing blank).
std::string numberAsText(long long value);

// An integer written without blanks: "57" or "-3".
std::string plainNumber(long long value);

// A real printed in a message: a blank or a minus sign, at most `digits` significant digits,
// no trailing decimal point and no trailing blank (" 12", " 2.5", "-0.3333333").
std::string realText(long double value, int digits = 7);

// Right-trims blanks (and the zero padding of fixed texts).
std::string rightTrim(std::string_view text);

// Lower case of ASCII letters; other bytes stay.
std::string lowerCase(std::string_view text);

// A fixed-capacity text field: longer texts are cut to the capacity.
std::string fitText(std::string_view text, std::size_t capacity);

}  // namespace wayfarers
