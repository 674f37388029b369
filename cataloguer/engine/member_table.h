#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/archive_time.h"
#include "common/lptext.h"

namespace voltary {

inline constexpr int kMemberTableSize = 512;

// One archive member as a reader found it.
struct MemberEntry {
    LpText<12> name;         // padded 8.3 form: "README  .TXT"
    std::int32_t size = 0;   // uncompressed size
    std::uint16_t date = 0;  // DOS packed date, unsigned (1980-2107)
    std::uint16_t time = 0;  // DOS packed time
    LpText<30> comment;
};

// Filled by one archive reader at a time and copied into the scan list afterwards. The
// scan owns it.
struct MemberTable {
    std::array<MemberEntry, kMemberTableSize> members{};
    int count = 0;
    bool success = false;
};

// Called after each member with the number of members now in the table, so the scan can
// refresh its "Files Found" figure.
using FilesFoundUpdate = std::function<void(int membersInTable)>;

// Name of a fixed name field (ARC, PAK, ZOO, DWC): the text up to the first byte 0 (at
// most 12 characters), upper-cased, the part before a "." fitted to 8.
std::string FixedFieldName(std::span<const std::uint8_t> field);
// Name of a stored path (ZIP, LHarc): its last component, base fitted to 8 and the part
// from the first "." on fitted to 4; case stays as stored.
std::string PathName(std::string_view path);
// A member or archive comment cut before its first control character (0-31 or 127).
std::string CleanComment(std::string_view text);

// DOS date ((year - 1980) * 512 + month * 32 + day) and time (hour * 2048 + minute * 32 +
// second / 2) of a local calendar time. A year before 1980 gives 1 January 1980 and one
// after 2107 31 December 2107: the date field holds no other years.
std::uint16_t DosDateOf(const CalendarTime& t);
std::uint16_t DosTimeOf(const CalendarTime& t);

// Sizes are 32-bit signed in the catalog; larger ones show as the largest.
std::int32_t ClampedSize(std::uint64_t size);

// What every reader does with the members it finds: the 512-member limit, the filespec
// filter, the "Files Found" update and, at the end, the success flag.
class MemberCollector {
  public:
    MemberCollector(MemberTable& table, std::string_view filespec,
                    const FilesFoundUpdate& filesFound);

    // Only the first 512 members found are entered; one whose name does not match the
    // filespec is taken out again (it still counts toward the 512).
    void Offer(std::string_view name, std::int32_t size, std::uint16_t date, std::uint16_t time,
               std::string_view comment);
    // Whether 512 members have been found; a reader may then pass further members to Skip
    // without making their names.
    bool Full() const { return entered_ >= kMemberTableSize; }
    void Skip() const;

    // Sets the success flag; a failure empties the table so nothing of a damaged archive is
    // catalogued. Returns the number of members in the table.
    int Finish(bool ok);
    // The same, but a failure keeps the members read before it: the kinds read through
    // libarchive list what precedes a damage, an encrypted part or the end of a volume.
    int FinishKeeping(bool ok);

  private:
    MemberTable& table_;
    std::string filespec_;
    FilesFoundUpdate filesFound_;
    int entered_ = 0;
};

}  // namespace voltary
