#pragma once

#include <cstdint>
#include <string_view>

#include "cataloguer/engine/member_table.h"
#include "common/archive_time.h"
#include "common/lptext.h"
#include "platform/drives/dos.h"

namespace voltary {

// What the scan hands an archive reader: the archive, a file in the DOS current directory
// (the directory being scanned), and where its members go.
struct ArchiveRequest {
    dos::Dos& dos;
    std::string_view fileName;  // "GAMES.ZIP"
    std::string_view filespec;  // only members whose names match it are entered
    MemberTable& table;
    FilesFoundUpdate filesFound;            // after each member; may be empty
    const DaylightSavingTable& summerTime;  // for time stamps in the DWC rule
    LpText<30>* mainComment = nullptr;      // ZIP leaves its own comment here
};

// Every reader has this form: it fills `table` with the members whose names match the
// filespec, calls `filesFound` after each member, and returns the number of members in the
// table. On failure the success flag is clear: the scan shows "Problem Reading". No member
// is ever decompressed.
using ArchiveReader = int (*)(const ArchiveRequest& request);

// The readers of the kinds that list nothing of an archive they cannot read through: on
// failure the table is empty.

// ZIP. Also leaves the archive's own comment (at most 30 characters, cleaned) in
// `mainComment`, empty when there is none.
int ZipRead(const ArchiveRequest& request);

// LHarc (LZH) and LArc (LZS). Header level 2 stores unsigned seconds since 1970 UTC,
// converted to local time through the host's time zone.
int LharcRead(const ArchiveRequest& request);

// ARC and PAK.
int ArcRead(const ArchiveRequest& request);

// ZOO.
int ZooRead(const ArchiveRequest& request);

// DWC: its time stamps are seconds since 1970, converted with `summerTime`.
int DwcRead(const ArchiveRequest& request);

// LBR (library), read as 32-byte directory records.
int LbrRead(const ArchiveRequest& request);

// The kinds read through libarchive (libarchive_read.cpp, in the frame of
// libarchive_frame.h): a failure keeps the members read before it. Times are converted to
// local time through the host's time zone; the DOS times of CAB and RAR 4 come back as
// stored.
int TarRead(const ArchiveRequest& request);       // .TAR
int TgzRead(const ArchiveRequest& request);       // .TGZ, .TAZ: tar through gzip or compress
int GzRead(const ArchiveRequest& request);        // .GZ: a tar, or a single file
int Bz2Read(const ArchiveRequest& request);       // .BZ2, .TBZ, .TB2
int XzRead(const ArchiveRequest& request);        // .XZ, .TXZ
int SevenZipRead(const ArchiveRequest& request);  // .7Z
int RarRead(const ArchiveRequest& request);       // .RAR, versions 4 and 5
int CabRead(const ArchiveRequest& request);       // .CAB

// LBR day number (1 = 1 January 1978) as a DOS date: the calendar year first, then held
// to the DOS range, so 1978 and 1979 give 1 January 1980. Days past the end of 2099 give 0
// (no date), which the scan also takes as 1 January 1980.
std::uint16_t LbrDosDate(std::uint16_t dayNumber);

}  // namespace voltary
