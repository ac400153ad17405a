// The PC character set (code page 437) that the game's screen holds, and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>

namespace wayfarers {

// The glyph a code-page-437 byte shows as (219 is the full block U+2588, 205 the double line
// U+2550). Byte 0 shows as a blank; bytes 1..31 and 127 show their PC pictures.
char32_t cp437ToUnicode(uint8_t byte);

// The byte that shows a Unicode character, if code page 437 has it (a few look-alikes such as
// Greek beta for the German sharp s are accepted too). The blank and every other character
// below 128 map to themselves.
std::optional<uint8_t> unicodeToCp437(char32_t character);

// A plain ASCII stand-in for a byte, for terminals that cannot show Unicode: letters lose their
// accents, lines become - | + =, shades and blocks become . : #.
char cp437ToAscii(uint8_t byte);

}  // namespace wayfarers
