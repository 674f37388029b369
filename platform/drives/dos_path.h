#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace dos {

// An absolute DOS path: the drive (0 = A:) and its upper-case 8.3 names from the root.
using DosParts = std::vector<std::string>;

struct DosPath {
    int drive = 0;
    DosParts parts;
};

// Splits an optional "X:" off the front. A character before ":" that is not a letter is
// an invalid drive (15); without a prefix the drive is `currentDrive`.
Error SplitDrive(std::string_view& text, int currentDrive, int& drive);

// Makes `text` (what follows the drive) absolute against `currentDir`, folds "." and "..",
// and checks every name: a bad directory name is 3 ("path not found"); a bad last name is
// `badLastName` (2 for a lookup, which cannot find it; 5 for a name to be made, which DOS
// refuses). ".." above the root and empty names between separators are 3. A trailing
// separator is allowed and changes nothing.
Error ResolveParts(std::string_view text, const DosParts& currentDir, Error badLastName,
                   DosParts& parts);

// Like ResolveParts for the directory part of a search pattern; the last name comes back
// upper-cased but unchecked (it may hold wildcards, or be empty).
Error ResolvePattern(std::string_view text, const DosParts& currentDir, DosParts& dir,
                     std::string& pattern);

// "DOS\UTIL": the names joined with "\" (no drive, no leading "\").
std::string JoinParts(const DosParts& parts);

}  // namespace dos
