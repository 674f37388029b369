#pragma once

#include <string>
#include <string_view>

#include "common/catalog_record.h"

namespace voltary {

// The tests of the file searches, shared by the cataloguer's queries and the lister.

// volumeId without trailing blanks matches the pattern without trailing blanks.
bool VolumeMatches(const CatalogRecord& record, std::string_view pattern);
// archiveId matches the pattern ("........" selects the files that lie in no archive).
bool ArchiveMatches(const CatalogRecord& record, std::string_view pattern);
// fileName matches the filespec (the file-name matcher).
bool WildcardMatches(const CatalogRecord& record, std::string_view filespec);
// comment, upper-cased (a to z only), contains the text; an empty text is never contained.
bool CommentContains(const CatalogRecord& record, std::string_view text);

// comment with the letters a to z upper-cased, as the comment search lists it.
std::string UpperComment(const CatalogRecord& record);

}  // namespace voltary
