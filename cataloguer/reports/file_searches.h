#pragma once

#include <string>

#include "cataloguer/shell/cataloguer.h"
#include "common/unique_duplicate.h"

namespace voltary {

// The main menu's file queries: each asks for a pattern, scans the catalog and shows the
// matches in the list screen, or prints them when `print` is set.
void FilesForVolume(Cataloguer& c, bool print);
void FilesForArchive(Cataloguer& c, bool print);
void FilesByWildcard(Cataloguer& c, bool print);
void FilesByComment(Cataloguer& c, bool print);

// The printed listing of the wildcard query for a filespec given without a prompt.
void PrintWildcardListing(Cataloguer& c, const std::string& filespec);

// Fills the record index table with the unique or the duplicate files, after asking whether
// sizes count; with `show` the list screen shows them.
void FindUniqueOrDuplicates(Cataloguer& c, UniqueDuplicateScan::Find find, bool show);

}  // namespace voltary
