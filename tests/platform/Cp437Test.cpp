/*
 * Checks the code page 437 mapping both ways. cp437ToUnicode gives each byte a glyph, and
 * unicodeToCp437 turns a typed character back into its byte, or nothing when the page has no such
 * glyph. cp437ToAscii gives a printable ASCII character for plain output. The tests pin sample
 * glyphs, require a one-to-one table over bytes 1 to 255, and allow some look-alike characters to
 * map in one direction only.
 */
#include "platform/Cp437.h"

#include <gtest/gtest.h>

namespace wayfarers {
namespace {

struct Glyph {
    int byte;
    char32_t character;
};

TEST(Cp437, KnownBytesShowTheirGlyphsAndTypedGlyphsGiveTheByteBack) {
    const Glyph glyphs[] = {
        {219, U'\u2588'},  // full block of the bars
        {205, U'\u2550'},  // double line
        {130, U'\u00E9'},  // e acute
        {128, U'\u00C7'}, {154, U'\u00DC'}, {158, U'\u20A7'}, {176, U'\u2591'}, {178, U'\u2593'},
        {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'}, {223, U'\u2580'}, {224, U'\u03B1'},
        {225, U'\u00DF'}, {227, U'\u03C0'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
        {1, U'\u263A'},   {3, U'\u2665'},   {31, U'\u25BC'},  {127, U'\u2302'},
    };
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(g.byte);
        EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(g.byte)), g.character);
        // Each pair is checked both ways, so a glyph that reads correctly but cannot be typed back
        // still fails.
        EXPECT_EQ(unicodeToCp437(g.character), std::optional<uint8_t>(static_cast<uint8_t>(g.byte)));
    }
}

TEST(Cp437, AsciiIsItsOwnGlyph) {
    for (int byte = 32; byte < 127; ++byte) {
        EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(byte)), static_cast<char32_t>(byte));
        EXPECT_EQ(unicodeToCp437(static_cast<char32_t>(byte)), std::optional<uint8_t>(static_cast<uint8_t>(byte)));
    }
}

TEST(Cp437, EveryByteHasItsOwnGlyph) {
    // A glyph used twice would make one of the bytes impossible to tell apart or to type.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        // Byte 0 is left out because it shows as a blank, the glyph of byte 32, and a blank maps
        // back to 32.
        const char32_t glyph = cp437ToUnicode(static_cast<uint8_t>(byte));
        EXPECT_EQ(unicodeToCp437(glyph), std::optional<uint8_t>(static_cast<uint8_t>(byte)));
    }
}

TEST(Cp437, ByteZeroShowsAsABlank) { EXPECT_EQ(cp437ToUnicode(0), U' '); }

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
    for (char32_t character : {U'\u20AC', U'\u0100', U'\u4E2D', U'\U0001F600', U'\u2589', U'\uFFFD'}) {
        EXPECT_EQ(unicodeToCp437(character), std::nullopt) << static_cast<uint32_t>(character);
    }
}

TEST(Cp437, LookAlikeCharactersGiveTheGlyphTheyResemble) {
    // These characters give a byte, but that byte's glyph is a different character, so they do not
    // round-trip.
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), std::optional<uint8_t>(225));  // beta: sharp s
    EXPECT_EQ(unicodeToCp437(U'\u03BC'), std::optional<uint8_t>(230));  // mu: micro sign
    EXPECT_EQ(unicodeToCp437(U'\u2126'), std::optional<uint8_t>(234));  // ohm: omega
}

TEST(Cp437, AsciiStandInsArePrintableAndKeepTheShapeOfTheGlyph) {
    // All 256 bytes, byte 0 included, must give a character between blank and tilde.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = cp437ToAscii(static_cast<uint8_t>(byte));
        EXPECT_GE(c, ' ') << byte;
        EXPECT_LE(c, '~') << byte;
    }
    const std::pair<int, char> standIns[] = {
        {'A', 'A'}, {' ', ' '}, {'~', '~'}, {0, ' '},   {219, '#'}, {205, '='}, {130, 'e'}, {128, 'C'},
        {154, 'U'}, {179, '|'}, {186, '|'}, {196, '-'}, {201, '+'}, {217, '+'}, {176, '.'}, {255, ' '},
    };
    for (const auto& [byte, standIn] : standIns) {
        EXPECT_EQ(cp437ToAscii(static_cast<uint8_t>(byte)), standIn) << byte;
    }
}

}  // namespace
}  // namespace wayfarers
