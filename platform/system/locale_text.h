#pragma once

#include <string>
#include <string_view>

namespace dos {

// Text that leaves the DOS world for Linux is converted from code page 437 to the character
// set of the user's locale, as the environment (LC_ALL, LC_CTYPE, LANG) names it, whatever
// the program has since chosen for itself.

// The locale's character set ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" for C).
std::string LocaleCharset();
bool LocaleIsUtf8();

// Code page 437 text in the locale's character set; a character the set lacks becomes
// '?'. ASCII stays as it is.
std::string ToLocaleText(std::string_view cp437);

// Code page 437 text as UTF-8, one character for each byte, for a text stream: line
// feed, carriage return, tab and form feed stay controls, every other byte shows as its
// glyph.
std::string Cp437TextToUtf8(std::string_view cp437);

}  // namespace dos
