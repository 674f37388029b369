/*
 * Shapes stored member names into the catalog's form: DosMemberName runs PathName and then
 * UpperCase, and readers use IsUtf8BeyondAscii to decide whether to convert a name with
 * Utf8NameToCp437.
 */
#include "cataloguer/engine/member_names.h"

#include <algorithm>

#include "cataloguer/engine/member_table.h"
#include "common/text_forms.h"
#include "platform/screen/cp437.h"

namespace voltary {

std::string DosMemberName(std::string_view path) {
    std::string name = PathName(path);
    UpperCase(name);
    return name;
}

std::string Utf8NameToCp437(std::string_view name) {
    return dos::Utf8ToCp437(name, '_');
}

bool IsUtf8BeyondAscii(std::string_view name) {
    // An all-ASCII name returns false without decoding, and one failed UTF-8 decode also means
    // false.
    if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) return false;
    while (!name.empty()) {
        char32_t ch = 0;
        const int used = dos::DecodeUtf8(name, ch);
        if (used <= 0) return false;
        name.remove_prefix(static_cast<std::size_t>(used));
    }
    return true;
}

}  // namespace voltary
