#include "base/Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wayfarers {

// Floors without the maths library: the game needs no other function of it, and leaving it out
// spares loading it at every start. A value below 2^52 goes through double precision, whose
// conversion to a whole number is the fast one (the fights round on every turn): the conversion
// to double moves a value by less than 1, so the floor found there is the true floor or one above.
// Up to 2^63 a 64-bit integer holds the whole part; at or beyond 2^63 every long double is whole
// already, its significand having 64 bits.
constexpr long double DOUBLE_RANGE = 4503599627370496.0L;    // 2^52
constexpr long double WHOLE_RANGE = 9223372036854775808.0L;  // 2^63

static bool fitsDouble(long double value) { return value > -DOUBLE_RANGE && value < DOUBLE_RANGE; }

// The floor of a double below 2^52 in size.
static double floorOfDouble(double value) {
    const auto whole = static_cast<double>(static_cast<long long>(value));  // towards zero
    return whole > value ? whole - 1.0 : whole;
}

static long double floorOf(long double value) {
    if (value == 0) return value;  // keeps the sign of a zero
    if (fitsDouble(value)) {
        auto lower = static_cast<long double>(floorOfDouble(static_cast<double>(value)));
        if (lower > value) lower -= 1.0L;
        return lower;
    }
    if (!(value > -WHOLE_RANGE && value < WHOLE_RANGE)) return value;  // whole, infinite or NaN
    const auto whole = static_cast<long double>(static_cast<long long>(value));
    return whole > value ? whole - 1.0L : whole;
}

// For a whole number whose fraction part was exactly one half, so below 2^63 in size.
static bool isEven(long double whole) { return (static_cast<long long>(whole) & 1) == 0; }

long double roundHalfEven(long double value) {
    if (!std::isfinite(value)) return value;
    const long double lower = floorOf(value);
    const long double fraction = value - lower;
    if (fraction > 0.5L) return lower + 1.0L;
    if (fraction < 0.5L) return lower;
    return isEven(lower) ? lower : lower + 1.0L;
}

int16_t toInt16(long double value) {
    const long double rounded = roundHalfEven(value);
    if (std::isnan(rounded) || rounded < INT16_MIN || rounded > INT16_MAX) return INT16_MIN;
    // A whole number in range is exact in double precision, whose conversion is the fast one.
    return static_cast<int16_t>(static_cast<double>(rounded));
}

int32_t toInt32(long double value) {
    const long double rounded = roundHalfEven(value);
    if (std::isnan(rounded) || rounded < -2147483648.0L || rounded > 2147483647.0L) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(static_cast<double>(rounded));
}

long double intFloor(long double value) { return floorOf(value); }

int16_t floorToInt16(long double value) { return toInt16(floorOf(value)); }

int16_t addCapped16(int16_t value, long long gain) {
    const long long sum = static_cast<long long>(value) + gain;
    if (sum > INT16_MAX) return INT16_MAX;
    if (sum < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(sum);
}

long double numericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) return 0.0L;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
        bool exponentDigits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && exponent.size() < 8) {
            exponent += text[j++];
            exponentDigits = true;
        }
        if (exponentDigits) number += exponent;
    }
    return std::strtold(number.c_str(), nullptr);
}

// The digits with a blank or a minus sign before them, and a blank after them when asked.
static std::string signedDigits(long long value, bool trailingBlank) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* start = end;
    if (trailingBlank) *--start = ' ';
    // Digits of the magnitude, taken without negating (the most negative value has no opposite).
    long long rest = value;
    do {
        const long long digit = rest % 10;
        *--start = static_cast<char>('0' + (digit < 0 ? -digit : digit));
        rest /= 10;
    } while (rest != 0);
    *--start = value < 0 ? '-' : ' ';
    return std::string(start, end);
}

std::string plainNumber(long long value) { return std::to_string(value); }

std::string numberAsText(long long value) { return signedDigits(value, false); }

std::string numberText(long long value) { return signedDigits(value, true); }

std::string realText(long double value, int digits) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    // A whole number of at most 7 digits prints as its digits: no need for the library's formatting.
    if (value > -1e7L && value < 1e7L && value == floorOf(value)) {
        const auto whole = static_cast<long long>(static_cast<double>(value));
        return signedDigits(whole, false);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, value);
    std::string text = buffer;
    // %g never leaves a trailing decimal point; make sure "-0" reads as " 0".
    if (text == "-0") text = "0";
    return text[0] == '-' ? text : " " + text;
}

std::string rightTrim(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return std::string(text.substr(0, end));
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string fitText(std::string_view text, std::size_t capacity) { return std::string(text.substr(0, capacity)); }

}  // namespace wayfarers
