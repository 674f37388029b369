/*
 * Checks the code page 437 mapping and its UTF-8 helpers: each byte to a Unicode character and
 * back again, whole strings in both directions, and the decoding of one UTF-8 character.
 * Cp437ToUnicode and UnicodeToCp437 must stay each other's inverse for bytes 1 to 255, and
 * Utf8Cp437 string conversions build on them.
 */
#include "platform/screen/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dos {
namespace {

// Encodes one code point as UTF-8 through AppendUtf8, so results compare against the UTF-8
// literals in the cases.
std::string Utf8(char32_t ch) {
    std::string out;
    AppendUtf8(out, ch);
    return out;
}

TEST(Cp437, SpotChecks) {
    struct Case {
        std::uint8_t byte;
        const char* shown;
    };
    for (const Case& c :
         {Case{0xB0, "░"}, Case{0xBA, "║"}, Case{0xC9, "╔"}, Case{0xFA, "·"},
          Case{0x10, "►"}, Case{0x11, "◄"}, Case{0x01, "☺"}, Case{0x1F, "▼"},
          Case{0x00, " "}, Case{0x7F, "⌂"}, Case{0x41, "A"}, Case{0x84, "ä"},
          Case{0x86, "å"}, Case{0x8E, "Ä"}, Case{0x8F, "Å"}, Case{0x99, "Ö"},
          Case{0xE1, "ß"}, Case{0xCD, "═"}, Case{0xFE, "■"}, Case{0xFF, "\u00A0"}}) {
        EXPECT_EQ(Utf8(Cp437ToUnicode(c.byte)), c.shown) << int{c.byte};
    }
}

// Byte 0 is left out because it shows as a blank, the same character as 0x20, and a blank maps
// back to 0x20, as checked below.
TEST(Cp437, EveryByteHasItsOwnCharacterAndComesBack) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(ch).second) << "byte " << b << " shares its character";
        EXPECT_EQ(UnicodeToCp437(ch), static_cast<std::uint8_t>(b)) << "byte " << b;
    }
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign is not there
    // No byte shows as β, since 0xE1 shows as ß and every byte has its own character, yet the
    // reverse lookup still accepts β.
    EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);
}

TEST(Cp437, TextConversions) {
    EXPECT_EQ(Utf8ToCp437("Fortsätta. Grafikläge ÅÄÖ"), "Forts\x84tta. Grafikl\x84ge \x8F\x8E\x99");
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\x10"), "╔═╗►");
    // A character with no byte becomes '?', while bytes that are not UTF-8 pass through unchanged.
    EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
    EXPECT_EQ(Utf8ToCp437("x\xFFy"), "x\xFFy");  // not UTF-8: taken as it is
}

// The result is the count of bytes used, 0 when the sequence is cut short and more bytes are
// needed, and -1 when the bytes cannot start a valid character.
TEST(Cp437, DecodeUtf8) {
    char32_t ch = 0;
    EXPECT_EQ(DecodeUtf8("\xC3\xA4", ch), 2);
    EXPECT_EQ(ch, U'ä');
    EXPECT_EQ(DecodeUtf8("\xE2\x95", ch), 0);       // cut short
    EXPECT_EQ(DecodeUtf8("\xE2\x41\x41", ch), -1);  // not a continuation
    EXPECT_EQ(DecodeUtf8("\xC0\x80", ch), -1);      // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80", ch), -1);  // surrogate
}

}  // namespace
}  // namespace dos
