#pragma once

#include <string>
#include <string_view>

namespace voltary {

// Member names as the catalog keeps them: DOS names, code page 437, the letters a to z in
// upper case, so that a member meets the files of every disk and the members of every
// archive under one spelling (the wildcard query, the unique and duplicate reports and
// the merge compare names byte for byte). Every reader that takes a member's name from a
// stored path goes through here.

// The padded 8.3 form of a stored path (PathName: last component, base fitted to 8 and the
// part from the first "." on to 4) with the letters a to z upper-cased.
std::string DosMemberName(std::string_view path);

// A name stored in UTF-8 as code page 437 bytes. A character that code page 437 lacks
// becomes "_"; bytes that are not UTF-8 are kept as they are.
std::string Utf8NameToCp437(std::string_view name);

// Whether a name is valid UTF-8 and holds characters above 127: the mark of a name that
// an archiver on Linux wrote in UTF-8 without saying so.
bool IsUtf8BeyondAscii(std::string_view name);

}  // namespace voltary
