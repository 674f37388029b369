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

// A character that may stand in an 8.3 name (letters of either case), plain ASCII: a host
// name is taken for a DOS name byte for byte only when it holds no byte above 127.
bool IsDosNameChar(unsigned char c);

// A valid 8.3 name of such characters, case-insensitively: 1-8 name characters, optionally
// "." and 1-3 more.
bool IsValidDosName(std::string_view name);

// A valid search pattern: an 8.3 name that may hold "?" and "*", or "." or "..".
bool IsValidDosPattern(std::string_view pattern);

// The same for names in code page 437, as programs give them and as host names in UTF-8
// show: as on DOS, the characters above 127 may stand in a name too, all but 255 (the
// no-break blank, which catalog texts take for padding).
bool IsCp437NameChar(unsigned char c);
bool IsValidCp437Name(std::string_view name);
bool IsValidCp437Pattern(std::string_view pattern);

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
// From the bytes of a name: every byte above 127 is one "_".
AliasParts AliasPartsOf(std::string_view hostName);
// From a name in code page 437: its characters above 127 stay where a name may hold them.
AliasParts Cp437AliasPartsOf(std::string_view name);

// The alias with number n: "LONGFI~1.TXT"; the base is shortened so that base, "~" and
// the number fit in 8 characters.
std::string AliasName(const AliasParts& parts, int n);

}  // namespace dos
