/*
 * Encodes one Unicode code point as UTF-8 and appends the bytes to the text, choosing one, two,
 * three or four bytes by the size of the code point.
 */
#include "base/Utf8.h"

namespace wayfarers {

void appendUtf8(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        // The lead byte carries the high bits under its length prefix, and each following byte
        // carries six bits under 0x80. For example, 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 =
        // 0xA9.
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace wayfarers
