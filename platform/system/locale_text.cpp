/*
 * Converts code page 437 text for output, either to the user's locale charset or to UTF-8. The
 * charset comes from the C library's locale data, or from the locale name in the environment when
 * that locale cannot be loaded. ToLocaleText passes pure ASCII unchanged and converts every other
 * byte through its Unicode character. Cp437TextToUtf8 writes UTF-8 whatever the locale.
 */
#include "platform/system/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/screen/cp437.h"

namespace dos {
namespace {

// The set a locale name carries ("sv_SE.UTF-8@euro" -> "UTF-8"), for a locale the
// system has not got installed.
std::string CharsetOfName(std::string_view name) {
    const std::size_t dot = name.find('.');
    // A name with no dot carries no set and is taken as ASCII.
    if (dot == std::string_view::npos) return "ANSI_X3.4-1968";
    // Without "@" the search gives npos and the name runs to the end: "de_DE.ISO-8859-1" gives
    // "ISO-8859-1".
    return std::string(name.substr(dot + 1, name.find('@', dot) - dot - 1));
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string LocaleCharset() {
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        std::string charset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
        return charset;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return CharsetOfName(value);
    }
    return "ANSI_X3.4-1968";
}

bool LocaleIsUtf8() {
    std::string name;
    for (char c : LocaleCharset()) {
        // Dashes and underscores are dropped and case is folded, so "utf-8", "UTF_8" and "utf8"
        // all match.
        if (c != '-' && c != '_')
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name == "UTF8";
}

std::string ToLocaleText(std::string_view cp437) {
    if (IsAscii(cp437)) return std::string(cp437);
    const bool utf8 = LocaleIsUtf8();
    const iconv_t none = reinterpret_cast<iconv_t>(-1);
    // One converter serves the whole call; when it cannot be opened, every non-ASCII byte becomes
    // "?".
    const iconv_t convert = utf8 ? none : iconv_open(LocaleCharset().c_str(), "UTF-8");
    std::string text;
    for (const char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
            continue;
        }
        std::string one;
        AppendUtf8(one, Cp437ToUnicode(byte));
        if (utf8) {
            text += one;
            continue;
        }
        char out[16];
        char* in = one.data();
        std::size_t inLeft = one.size();
        char* outPointer = out;
        std::size_t outLeft = sizeof out;
        // A character the locale's set cannot hold makes iconv fail and is written as "?".
        if (convert == none ||
            iconv(convert, &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
            text += '?';
        } else {
            text.append(out, static_cast<std::size_t>(outPointer - out));
        }
    }
    if (convert != none) iconv_close(convert);
    return text;
}

std::string Cp437TextToUtf8(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size() + cp437.size() / 4);
    // Runs of bytes that pass as they are go in whole: a report is mostly ASCII.
    std::size_t run = 0;
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(cp437[i]);
        // Printable ASCII and the newline, carriage-return, tab and form-feed controls pass
        // through; every other byte, other controls included, is converted.
        if ((byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t' ||
            byte == '\f') {
            continue;
        }
        // run marks the first byte not yet copied, so pass-through bytes go in as one block before
        // each converted byte and at the end.
        text.append(cp437.data() + run, i - run);
        AppendUtf8(text, Cp437ToUnicode(byte));
        run = i + 1;
    }
    text.append(cp437.data() + run, cp437.size() - run);
    return text;
}

}  // namespace dos
