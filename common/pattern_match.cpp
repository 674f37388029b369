/*
 * Matches 8.3 file names against wildcard patterns, where '?' stands for any one character and '*'
 * for any run of characters. Texts and patterns are cut to 12 characters.
 */
#include "common/pattern_match.h"

#include <string>

#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::size_t kMaxLength = 12;

// Compares from the start up to the first "*"; without a "*" the lengths must agree.
template <typename It>
bool Scan(It text, It textEnd, It pattern, It patternEnd) {
    for (; pattern != patternEnd; ++pattern, ++text) {
        if (*pattern == '*') return true;
        if (text == textEnd || (*pattern != '?' && *pattern != *text)) return false;
    }
    return text == textEnd;
}

}  // namespace

bool PatternMatch(std::string_view text, std::string_view pattern) {
    text = text.substr(0, kMaxLength);
    pattern = pattern.substr(0, kMaxLength);
    if (pattern.empty()) return text.empty();
    if (pattern.size() > 2 && pattern.front() == '*' && pattern.back() == '*')
        return text.find(pattern.substr(1, pattern.size() - 2)) != std::string_view::npos;
    // The part before the first '*' is checked forward, and the part after the last '*' is checked
    // backward through reverse iterators: "RE*ME" matches "README" with R,E from the front and E,M
    // from the back.
    return Scan(text.begin(), text.end(), pattern.begin(), pattern.end()) &&
           Scan(text.rbegin(), text.rend(), pattern.rbegin(), pattern.rend());
}

bool FileNameMatch(std::string_view fileName, std::string_view filespec) {
    const std::string base = Trim(fileName.substr(0, 8));
    // Characters 9 to 11 form the extension, skipping the dot at 8; min keeps substr from throwing
    // on names shorter than 9 characters.
    const std::string extension =
        Trim(fileName.substr(std::min<std::size_t>(9, fileName.size()), 3));
    const std::size_t dot = filespec.find('.');
    if (dot == std::string_view::npos)
        return PatternMatch(base, filespec) && PatternMatch(extension, filespec);
    return PatternMatch(base, filespec.substr(0, dot)) &&
           PatternMatch(extension, filespec.substr(dot + 1));
}

}  // namespace voltary
