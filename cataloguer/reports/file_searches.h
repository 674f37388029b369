#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cataloguer/state/cataloguer.h"
#include "common/unique_duplicate.h"

namespace voltary {

// A prompt of the queries: its text at (column, row) in colourPrompt, the field at
// (fieldColumn, fieldRow), an optional hint below.
struct Prompt {
    std::string_view text;
    int column, row;
    int fieldColumn, fieldRow, length;
    std::string_view hint = {};  // below the prompt, at column 23, row 12
};

// The prompt with the last pattern in its field (typed text upper-cased, trailing blanks
// dropped); false after Esc.
bool AskPattern(Console& console, const Prompt& prompt, std::string& pattern);

// The wildcard query's prompt: empty means "*.*", a name of up to 10 characters without a
// point gets ".*", and the final filespec is shown in the field. False after Esc.
bool AskFilespec(Console& console, std::string& filespec);

// The volume query's prompt, with the volume picker when left blank; false after Esc.
// `pattern` is left empty when a volume without wildcards is not in the catalog (the message
// has been shown).
bool AskVolume(Cataloguer& cataloguer, std::string& entry, std::string& pattern);

// The main menu's file queries: each asks for a pattern, scans the catalog and shows the
// matches in the list screen, or prints them when `print` is set.
void FilesForVolume(Cataloguer& cataloguer, bool print);
void FilesForArchive(Cataloguer& cataloguer, bool print);
void FilesByWildcard(Cataloguer& cataloguer, bool print);
void FilesByComment(Cataloguer& cataloguer, bool print);

// The printed listing of the wildcard query for a filespec given without a prompt.
void PrintWildcardListing(Cataloguer& cataloguer, const std::string& filespec);

// Fills the record index table with the records that pass `test`, showing the running count
// of the file queries; archive members are left out while extraction is off.
void IndexMatchingFiles(Cataloguer& cataloguer, const std::function<bool(CatalogRecord&)>& test);

// Fills the record index table with the unique or the duplicate files, after asking whether
// sizes count; with `show` the list screen shows them.
void FindUniqueOrDuplicates(Cataloguer& cataloguer, UniqueDuplicateScan::Find find, bool show);

}  // namespace voltary
