/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8. Cp437ToUnicode and
 * UnicodeToCp437 map single characters through the two tables, and AppendUtf8 and DecodeUtf8
 * encode and decode one UTF-8 character. Cp437ToUtf8 and Utf8ToCp437 run these over whole strings.
 * The tables are the only mapping data, so the reverse lookup searches them one entry at a time.
 */
#include "platform/screen/cp437.h"

#include <array>

namespace dos {
namespace {

// Bytes 0x00-0x1F: the glyphs of the PC character generator (0x00 as a blank).
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Bytes 0x80-0xFF.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    // 0x7F is checked before the ASCII pass-through, which would otherwise return it unchanged.
    if (byte == 0x7F) return 0x2302;
    if (byte < 0x80) return byte;
    // kHigh starts at byte 0x80, so byte 0xB3 reads kHigh[0x33].
    return kHigh[byte - 0x80];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
    // All ASCII maps to itself, including 0x00-0x1F and 0x7F, so the control glyphs are found only
    // for characters at 0x80 and above.
    if (ch < 0x80) return static_cast<std::uint8_t>(ch);
    switch (ch) {
        case 0x03B2:
            return 0xE1;  // Greek beta, drawn like the sharp s
        case 0x03BC:
            return 0xE6;  // Greek mu
        case 0x2126:
            return 0xEA;  // ohm sign
        case 0x2302:
            return 0x7F;
        default:
            break;
    }
    // kHigh is searched before kLow, so a character in both tables would get its high byte.
    for (int i = 0; i < 128; ++i) {
        if (kHigh[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
    }
    // Index 0 is skipped because it holds the blank 0x20, which the ASCII case already gave, so a
    // blank never becomes 0x00.
    for (int i = 1; i < 32; ++i) {
        if (kLow[i] == ch) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

// Picks 1 to 4 bytes by the value; for example 0xE9 is below 0x800 and gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

int DecodeUtf8(std::string_view text, char32_t& ch) {
    if (text.empty()) return 0;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ch = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        // The end of the text is checked before each continuation byte, so "E2" alone gives 0
        // while "E2 41" gives -1.
        if (i >= static_cast<int>(text.size())) return 0;
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) return -1;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        // For example, E0 80 80 builds the value 0 with length 3, an overlong form.
        return -1;
    }
    ch = value;
    return length;
}

std::string Cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Each byte becomes one character, so the output is always valid UTF-8. The reserve is only a
    // lower bound, since bytes from 0x80 up take two or three bytes.
    for (char b : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    return out;
}

std::string Utf8ToCp437(std::string_view text, char unmappable) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t ch = 0;
        const int used = DecodeUtf8(text, ch);
        // An invalid or cut-off sequence copies only its first byte and goes on one byte later, so
        // "E2 41" gives 0xE2 then 'A'.
        if (used <= 0) {
            out += text[0];
            text.remove_prefix(1);
            continue;
        }
        out += static_cast<char>(UnicodeToCp437(ch).value_or(unmappable));
        text.remove_prefix(static_cast<std::size_t>(used));
    }
    return out;
}

}  // namespace dos
