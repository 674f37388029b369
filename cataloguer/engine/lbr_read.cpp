/*
 * Lists the members of an LBR archive. The first 32-byte record must be the directory entry, and
 * its length in sectors says how many further records follow. ReadLbr passes each active record to
 * the MemberCollector with a name, a size, a DOS date and a time. LbrDosDate turns the stored day
 * number into a DOS date through a calendar walk from 1978. LbrRead hands ReadLbr to
 * ReadArchiveFile with 64 KiB blocks.
 */
#include <array>
#include <string>

#include "cataloguer/engine/archive_file.h"
#include "cataloguer/engine/archive_readers.h"
#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::int64_t kRecordSize = 32;
constexpr std::int64_t kSectorSize = 128;
constexpr std::uint8_t kActive = 0;
constexpr int kFirstYear = 1978, kLastYear = 2099;
constexpr std::int32_t kBlockSize = 65536;

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The first record describes the directory itself: active, blank name, index 0 and a
// positive length in sectors.
bool IsDirectoryEntry(std::span<const std::uint8_t> record) {
    if (record[0] != kActive || GetUint16(record, 12) != 0 || GetInt16(record, 14) <= 0)
        return false;
    for (std::size_t i = 1; i <= 11; ++i)
        if (record[i] != ' ') return false;
    return true;
}

// Returns false on a read error; an invalid directory entry ends without members.
bool ReadLbr(ArchiveFile& file, MemberCollector& members) {
    std::array<std::uint8_t, kRecordSize> record{};
    if (!file.ReadExact(0, record)) return false;
    // A missing directory entry is not a read error, so it gives success with no members.
    if (!IsDirectoryEntry(record)) return true;

    // A 128-byte sector holds four records, and the directory entry itself takes one: 2 sectors
    // give 8 records, 7 of them members.
    const std::int64_t entries = 4 * std::int64_t{GetInt16(record, 14)} - 1;
    for (std::int64_t k = 1; k <= entries; ++k) {
        if (!file.ReadExact(k * kRecordSize, record)) return false;
        if (record[0] != kActive) continue;
        const std::string_view stored(reinterpret_cast<const char*>(record.data()) + 1, 11);
        // The sector count less the pad byte at 26: 3 sectors with 28 gives 356 bytes.
        const std::int64_t size = GetUint16(record, 14) * kSectorSize - record[26];
        // The 11 stored bytes split as 8 + 3 with padding kept, so "README  TXT" becomes "README
        // .TXT" before DosMemberName.
        members.Offer(std::string(stored.substr(0, 8)) + "." + std::string(stored.substr(8)),
                      static_cast<std::int32_t>(size), LbrDosDate(GetUint16(record, 18)),
                      GetUint16(record, 22), "");
    }
    return true;
}

}  // namespace

std::uint16_t LbrDosDate(std::uint16_t dayNumber) {
    int d = dayNumber;
    int year = kFirstYear;
    // Day 400 drops 365 for 1978, then 31 for January 1979, leaving 4 February 1979.
    while (d > (IsLeap(year) ? 366 : 365)) {
        d -= IsLeap(year) ? 366 : 365;
        // A day number past the end of 2099 gives date 0.
        if (++year > kLastYear) return 0;
    }
    int month = 1;
    while (month < 12 && d > MonthLength(year, month)) d -= MonthLength(year, month++);
    CalendarTime date;
    date.year = year, date.month = month, date.day = d;
    return DosDateOf(date);
}

int LbrRead(const ArchiveRequest& request) {
    // An empty file fails with its first record.
    return ReadArchiveFile(request, kBlockSize, ReadLbr);
}

}  // namespace voltary
