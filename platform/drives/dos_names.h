#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dos {

// The 11-character form of a name as a file control block holds it: base name padded
// with blanks to 8, extension padded to 3, no dot.
using FcbName = std::array<char, 11>;

// Upper-casing as DOS does it for names: only the letters a to z.
char UpperAscii(char c);
std::string UpperAscii(std::string_view text);

// A character that may stand in an 8.3 name (letters of either case). DOS names in this
// system are plain ASCII: bytes above 127 are never part of a valid name.
bool IsDosNameChar(unsigned char c);

// A valid 8.3 name, case-insensitively: 1-8 name characters, optionally "." and 1-3 more.
bool IsValidDosName(std::string_view name);

// A valid search pattern: an 8.3 name that may hold "?" and "*", or "." or "..".
bool IsValidDosPattern(std::string_view pattern);

// The FCB form of a name or pattern: "*" fills the rest of its part with "?", characters
// behind a "*" in the same part are ignored. "." and ".." keep their dots.
FcbName FcbForm(std::string_view name);

// DOS matching of FCB forms: "?" matches any character, the blank padding included.
bool FcbMatch(const FcbName& pattern, const FcbName& name);

// The pieces a VFAT-style alias is built from: up to 6 base characters and up to 3 of
// the last extension, upper case, blanks and extra dots dropped, others made "_".
struct AliasParts {
    std::string base;
    std::string ext;
};
AliasParts AliasPartsOf(std::string_view hostName);

// The alias with number n: "LONGFI~1.TXT"; the base is shortened so that base, "~" and
// the number fit in 8 characters.
std::string AliasName(const AliasParts& parts, int n);

}  // namespace dos
