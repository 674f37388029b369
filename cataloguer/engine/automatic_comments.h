#pragma once

#include <functional>
#include <string_view>

#include "cataloguer/engine/member_table.h"
#include "common/lptext.h"
#include "platform/drives/dos.h"

namespace voltary {

// Row 10 of the work window, where the scan says what it is doing; the scan owns the screen.
struct MessageRow {
    std::function<void(int column, std::string_view text)> show;
    std::function<void()> clear;
};

// For a ZIP file that became a scan entry and is not expanded: with zipCommentUnextracted
// on, searches the file (the padded name's base + ".ZIP", in the current directory) for
// its archive comment and, when it can be read, makes it the entry's comment.
void ZipCommentSearch(dos::Dos& dos, std::string_view paddedName, bool zipCommentUnextracted,
                      const MessageRow& row, LpText<30>& entryComment);

// After ZipRead entered at least one member: the ZIP file's own entry (null when its name
// did not match the filespec) gets the main comment, and with mainZipCommentCopy on every
// member without a comment of its own gets it too.
void ZipCommentsApply(const LpText<30>& mainComment, LpText<30>* zipEntryComment,
                      MemberTable& table, bool mainZipCommentCopy);

// For a GIF file that became a scan entry: with zipCommentUnextracted on, the entry's
// comment becomes the picture's resolution ("640x480x16") when the file begins "GIF87a".
void GifResolutionRead(dos::Dos& dos, std::string_view paddedName, bool zipCommentUnextracted,
                       const MessageRow& row, LpText<30>& entryComment);

// The first 8 characters of a padded name without trailing blanks.
std::string BaseNameOf(std::string_view paddedName);

}  // namespace voltary
