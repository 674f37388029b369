/*
 * Tests single CatalogRecord fields against a caller's pattern or text by handing them to the
 * pattern matchers and the upper-casing helper. Each test reads only its own field and keeps no
 * state, so the queries and the lister may call them in any order.
 */
#include "common/record_filters.h"

#include "common/pattern_match.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool VolumeMatches(const CatalogRecord& record, std::string_view pattern) {
    // Both sides lose their trailing blanks, so a padded volumeId such as "DISK1   " still matches
    // "DISK1"; archiveId below is matched with its blanks kept.
    return PatternMatch(WithoutTrailingBlanks(record.volumeId.view()),
                        WithoutTrailingBlanks(pattern));
}

bool ArchiveMatches(const CatalogRecord& record, std::string_view pattern) {
    return PatternMatch(record.archiveId.view(), pattern);
}

bool WildcardMatches(const CatalogRecord& record, std::string_view filespec) {
    return FileNameMatch(record.fileName.view(), filespec);
}

bool CommentContains(const CatalogRecord& record, std::string_view text) {
    // The empty check must come first, because find of an empty text returns 0 and would report a
    // match. Only the comment is upper-cased, so search text holding a through z never matches.
    return !text.empty() && UpperComment(record).find(text) != std::string::npos;
}

std::string UpperComment(const CatalogRecord& record) {
    std::string comment = record.comment.str();
    UpperCase(comment);
    return comment;
}

}  // namespace voltary
