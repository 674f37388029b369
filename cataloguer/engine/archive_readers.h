#pragma once

#include <cstdint>
#include <string_view>

#include "cataloguer/engine/member_table.h"
#include "common/archive_time.h"
#include "common/lptext.h"
#include "platform/drives/dos.h"

namespace voltary {

// The archive member readers. Each opens `fileName` in the DOS current directory (the
// directory being scanned), fills `table` with the members whose names match `filespec`,
// calls `filesFound` after each member, and returns the number of members in the table.
// On failure the table is empty and its success flag clear: the scan shows "Problem
// Reading" and catalogues no member of that archive. No member is ever decompressed.

// ZIP. Also leaves the archive's own comment (at most 30 characters, cleaned) in
// `mainComment`, empty when there is none.
int ZipRead(dos::Dos& dos, std::string_view fileName, std::string_view filespec, MemberTable& table,
            LpText<30>& mainComment, const FilesFoundUpdate& filesFound);

// LHarc (LZH) and LArc (LZS). Header level 2 stores unsigned seconds since 1970 UTC,
// converted to local time through the host's time zone.
int LharcRead(dos::Dos& dos, std::string_view fileName, std::string_view filespec,
              MemberTable& table, const FilesFoundUpdate& filesFound);

// ARC and PAK.
int ArcRead(dos::Dos& dos, std::string_view fileName, std::string_view filespec, MemberTable& table,
            const FilesFoundUpdate& filesFound);

// ZOO.
int ZooRead(dos::Dos& dos, std::string_view fileName, std::string_view filespec, MemberTable& table,
            const FilesFoundUpdate& filesFound);

// DWC: its time stamps are seconds since 1970, converted with `summerTime`.
int DwcRead(dos::Dos& dos, std::string_view fileName, std::string_view filespec, MemberTable& table,
            const DaylightSavingTable& summerTime, const FilesFoundUpdate& filesFound);

// LBR (library), read as 32-byte directory records.
int LbrRead(dos::Dos& dos, std::string_view fileName, std::string_view filespec, MemberTable& table,
            const FilesFoundUpdate& filesFound);

// LBR day number (1 = 1 January 1978) as a DOS date: the calendar year first, then held
// to the DOS range, so 1978 and 1979 give 1 January 1980. Days past the end of 2099 give 0
// (no date), which the scan also takes as 1 January 1980.
std::uint16_t LbrDosDate(std::uint16_t dayNumber);

}  // namespace voltary
