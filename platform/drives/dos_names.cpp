/*
 * Checks and converts DOS 8.3 names. The character tests feed ValidParts, which splits a name at
 * its dot and checks the length and characters of each part. FcbForm pads a name or pattern into
 * the 11-character form, and FcbMatch compares two such forms position by position. Aliases are
 * built in two steps: AliasPartsOf or Cp437AliasPartsOf makes the pieces, then AliasName adds the
 * numbered tail.
 */
#include "platform/drives/dos_names.h"

#include <algorithm>
#include <cstring>

namespace dos {

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

bool IsDosNameChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    // The test for 0 is needed because strchr also finds the terminating null, so a zero byte
    // would otherwise count as a name character.
    return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool IsCp437NameChar(unsigned char c) {
    // Bytes 80h to FEh count in addition to the ASCII set.
    return IsDosNameChar(c) || (c >= 0x80 && c != 0xFF);
}

namespace {

using NameCharTest = bool (*)(unsigned char);

// Splits "NAME.EXT" at its only dot; false when there is more than one dot.
bool SplitName(std::string_view name, std::string_view& base, std::string_view& ext) {
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) {
        base = name;
        ext = {};
        return true;
    }
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
    // An empty extension fails too, so "NAME." is rejected, while "NAME" with no dot passes with
    // an empty ext.
    return ext.find('.') == std::string_view::npos && !ext.empty();
}

bool AllOf(std::string_view part, NameCharTest nameChar, bool wildcards) {
    return std::all_of(part.begin(), part.end(), [nameChar, wildcards](char c) {
        return nameChar(static_cast<unsigned char>(c)) || (wildcards && (c == '?' || c == '*'));
    });
}

bool ValidParts(std::string_view name, NameCharTest nameChar, bool wildcards) {
    std::string_view base;
    std::string_view ext;
    if (!SplitName(name, base, ext)) return false;
    // A "*" counts as one character against these limits.
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    return AllOf(base, nameChar, wildcards) && AllOf(ext, nameChar, wildcards);
}

void FillPart(std::string_view part, char* out, std::size_t width) {
    std::size_t i = 0;
    for (; i < part.size() && i < width; ++i) {
        if (part[i] == '*') {
            std::fill(out + i, out + width, '?');
            return;
        }
        out[i] = part[i];
    }
}

}  // namespace

bool IsValidDosName(std::string_view name) {
    return ValidParts(name, IsDosNameChar, false);
}

bool IsValidDosPattern(std::string_view pattern) {
    return pattern == "." || pattern == ".." || ValidParts(pattern, IsDosNameChar, true);
}

bool IsValidCp437Name(std::string_view name) {
    return ValidParts(name, IsCp437NameChar, false);
}

bool IsValidCp437Pattern(std::string_view pattern) {
    return pattern == "." || pattern == ".." || ValidParts(pattern, IsCp437NameChar, true);
}

FcbName FcbForm(std::string_view name) {
    FcbName fcb;
    fcb.fill(' ');
    if (name == "." || name == "..") {
        std::copy(name.begin(), name.end(), fcb.begin());
        return fcb;
    }
    // With no dot, substr(0, npos) takes the whole name as base and the extension stays blank.
    // "*.*" becomes eleven "?", and "FOO.TXT" becomes "FOO     TXT".
    const auto dot = name.find('.');
    FillPart(name.substr(0, dot), fcb.data(), 8);
    if (dot != std::string_view::npos) FillPart(name.substr(dot + 1), fcb.data() + 8, 3);
    for (char& c : fcb) c = UpperAscii(c);
    return fcb;
}

bool FcbMatch(const FcbName& pattern, const FcbName& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Every position other than "?" must be equal byte for byte, so case and padding must
        // already agree, as FcbForm ensures.
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    }
    return true;
}

namespace {

// The alias form of a name's characters: blanks and dots vanish, letters are raised,
// anything a DOS name cannot hold (controls; by the byte rule, bytes above 127) becomes "_".
std::string AliasChars(std::string_view text, std::size_t limit, NameCharTest nameChar) {
    std::string out;
    for (char c : text) {
        // The limit counts output characters, so skipped blanks and dots do not use it up.
        if (out.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        out += nameChar(static_cast<unsigned char>(c)) ? UpperAscii(c) : '_';
    }
    return out;
}

AliasParts AliasPartsBy(std::string_view hostName, NameCharTest nameChar) {
    // Leading dots are dropped first, so ".profile" gives base "PROFIL" and no extension.
    const auto first = hostName.find_first_not_of('.');
    hostName = first == std::string_view::npos ? std::string_view{} : hostName.substr(first);
    AliasParts parts;
    // The last dot separates the extension, and earlier dots vanish in AliasChars:
    // "archive.tar.gz" gives base "ARCHIV" and ext "GZ".
    const auto dot = hostName.rfind('.');
    if (dot == std::string_view::npos) {
        parts.base = AliasChars(hostName, 6, nameChar);
    } else {
        parts.base = AliasChars(hostName.substr(0, dot), 6, nameChar);
        parts.ext = AliasChars(hostName.substr(dot + 1), 3, nameChar);
    }
    // A name of only dots, such as "...", gets base "_".
    if (parts.base.empty()) parts.base = "_";
    return parts;
}

}  // namespace

AliasParts AliasPartsOf(std::string_view hostName) {
    return AliasPartsBy(hostName, IsDosNameChar);
}

AliasParts Cp437AliasPartsOf(std::string_view name) {
    return AliasPartsBy(name, IsCp437NameChar);
}

std::string AliasName(const AliasParts& parts, int n) {
    const std::string tail = "~" + std::to_string(n);
    // Example: n = 1 gives tail "~1" and room 6, so "LONGFI" makes "LONGFI~1". n = 12345 leaves
    // room 2, and a tail of 8 or more characters leaves none.
    const std::size_t room = tail.size() < 8 ? 8 - tail.size() : 0;
    std::string name = parts.base.substr(0, std::min(room, parts.base.size())) + tail;
    if (!parts.ext.empty()) name += "." + parts.ext;
    return name;
}

}  // namespace dos
