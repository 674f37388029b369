#pragma once

#include <string_view>

namespace voltary {

// DOS-style pattern: "?" is one character; the part before the first "*" must match the
// start of the text and the part after the last "*" its end. "*X*" (longer than 2) means
// "contains X" literally. Both are cut to 12 characters first.
bool PatternMatch(std::string_view text, std::string_view pattern);

// fileName in the padded 8.3 form ("README  .TXT") against a filespec such as
// "READ*.T?T"; a filespec without "." is used whole for base and extension.
bool FileNameMatch(std::string_view fileName, std::string_view filespec);

}  // namespace voltary
