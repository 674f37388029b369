#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_table.h"
#include "common/archive_time.h"
#include "common/lptext.h"
#include "platform/drives/dos.h"

namespace voltary {

// An archive kind, recognised by the extension of a file's name. Every kind is one row of
// the table in archive_kinds.cpp; the text that lists show for its member code is in
// common/text_forms.cpp, where the lister, which has no readers, finds it too.
struct ArchiveKind {
    std::array<std::string_view, 3> extensions;  // as DOS names show them: "ZIP"; unused ones empty
    std::string_view kindName;                   // shown in messages: "LHARC", "LIBRARY"
    std::uint8_t memberCode;                     // attribute of its members in the catalog
    ArchiveReader reader;
};

// The kind one of whose extensions equals the extension of a padded 8.3 name (characters
// 10 to 12, blanks after it dropped) exactly, or null for a file that is no archive.
const ArchiveKind* ArchiveKindOf(std::string_view paddedName);

// Runs the kind's reader on the file of that padded name in the current directory. For ZIP
// the archive's own comment is left in mainZipComment (emptied for the other kinds).
int ReadArchive(const ArchiveKind& kind, dos::Dos& dos, std::string_view paddedName,
                std::string_view filespec, const DaylightSavingTable& summerTime,
                const FilesFoundUpdate& filesFound, MemberTable& table, LpText<30>& mainZipComment);

}  // namespace voltary
