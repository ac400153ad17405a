/*
 * Converts and formats numbers for the game. Rounding sends ties to the even neighbour, and
 * narrowing to 16 or 32 bits maps NaN and out-of-range values to the type's lowest value. Another
 * routine reads the leading number of a text. The text forms put a space where a minus sign would
 * go, and a few small helpers trim, lower-case and cut text.
 */
#include "app/Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wayfarers {

// Ties go to the even neighbour: 2.5 floors to 2 with fraction 0.5 and stays 2; 3.5 goes to 4;
// -2.5 floors to -3, which is odd, so it becomes -2.
long double roundHalfEven(long double value) {
    if (!std::isfinite(value)) return value;
    const long double lower = std::floor(value);
    const long double fraction = value - lower;
    if (fraction > 0.5L) return lower + 1.0L;
    if (fraction < 0.5L) return lower;
    return std::fmod(lower, 2.0L) == 0.0L ? lower : lower + 1.0L;
}

int16_t toInt16(long double value) {
    const long double rounded = roundHalfEven(value);
    // The range is checked after rounding, so 32767.6 rounds to 32768 and gives -32768, the same
    // as NaN.
    if (std::isnan(rounded) || rounded < -32768.0L || rounded > 32767.0L) return -32768;
    return static_cast<int16_t>(rounded);
}

int32_t toInt32(long double value) {
    const long double rounded = roundHalfEven(value);
    if (std::isnan(rounded) || rounded < -2147483648.0L || rounded > 2147483647.0L) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(rounded);
}

long double intFloor(long double value) { return std::floor(value); }

int16_t floorToInt16(long double value) { return toInt16(std::floor(value)); }

// The sum clamps instead of wrapping: 32000 plus 1000 gives 32767.
int16_t addCapped16(int16_t value, long long gain) {
    const long long sum = static_cast<long long>(value) + gain;
    if (sum > 32767) return 32767;
    if (sum < -32768) return -32768;
    return static_cast<int16_t>(sum);
}

// The text is read from its start: spaces and tabs, a sign, digits and a fraction, then an
// exponent marked e, E, d or D, which is rewritten as e. Anything after that is ignored, so "
// -1.5D2xyz" reads as -150.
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
    // A sign or a point with no digits, such as "-." or "", reads as 0.
    if (!digits) return 0.0L;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
        bool exponentDigits = false;
        // The exponent text stops at 8 characters, counting the e and any sign, so further
        // exponent digits are dropped.
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && exponent.size() < 8) {
            exponent += text[j++];
            exponentDigits = true;
        }
        // A marker with no digits after it is left out, so "5e" reads as 5.
        if (exponentDigits) number += exponent;
    }
    return std::strtold(number.c_str(), nullptr);
}

std::string plainNumber(long long value) { return std::to_string(value); }

std::string numberAsText(long long value) {
    // 7 becomes " 7" and -7 becomes "-7", so signed columns line up.
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string numberText(long long value) { return numberAsText(value) + " "; }

std::string realText(long double value, int digits) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
    char buffer[64];
    // `digits` is the number of significant digits for %Lg: 0.5 with 6 digits gives "0.5", which
    // becomes " 0.5" below.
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

std::string fitText(std::string_view text, std::size_t capacity) {
    // The capacity is counted in bytes.
    return std::string(text.substr(0, capacity));
}

}  // namespace wayfarers
