#pragma once

#include <cstdint>
#include <string_view>

#include "cataloguer/engine/member_table.h"
#include "common/archive_time.h"
#include "common/lptext.h"
#include "platform/drives/dos.h"

namespace voltary {

enum class ArchiveReader { kZip, kLharc, kArc, kZoo, kDwc, kLbr };

// An archive kind, recognised by the extension of a file's name.
struct ArchiveKind {
    std::string_view extension;  // "ZIP"
    std::string_view kindName;   // shown in messages: "LHARC", "LIBRARY"
    std::uint8_t memberCode;     // attribute of its members in the catalog
    ArchiveReader reader;
};

// The kind whose extension equals characters 10 to 12 of a padded 8.3 name exactly, or
// null for a file that is no archive.
const ArchiveKind* ArchiveKindOf(std::string_view paddedName);

// Runs the kind's reader on baseName + "." + extension in the current directory. For ZIP
// the archive's own comment is left in mainZipComment (emptied for the other kinds).
int ReadArchive(const ArchiveKind& kind, dos::Dos& dos, std::string_view baseName,
                std::string_view filespec, const DaylightSavingTable& summerTime,
                const FilesFoundUpdate& filesFound, MemberTable& table, LpText<30>& mainZipComment);

}  // namespace voltary
