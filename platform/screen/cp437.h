#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The Unicode character that shows a code page 437 byte on a terminal. Control bytes
// 0x01-0x1F and 0x7F show as the PC's glyphs; 0x00 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a Unicode character, if it has one. ASCII maps to itself
// (so a blank is 0x20, never 0x00); a few look-alikes (Greek beta, micro) map as well.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// Code page 437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes; characters without a byte become `unmappable`, and
// bytes that are not valid UTF-8 are taken as they are.
std::string Utf8ToCp437(std::string_view text, char unmappable = '?');

// Appends one character as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// Decodes one UTF-8 character at the start of `text`. Returns the number of bytes it
// takes, 0 when `text` ends inside the character, or -1 when the bytes are not UTF-8.
int DecodeUtf8(std::string_view text, char32_t& ch);

}  // namespace dos
