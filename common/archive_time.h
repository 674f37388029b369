#pragma once

#include <array>
#include <cstdint>

namespace voltary {

// Archive time stamps of DWC: seconds since 1 January 1970, turned into local time with a
// fixed offset of 8 hours and the daylight-saving periods of 1980-2000, the rule its
// archives were written under. Every year divisible by 4 counts as a leap year.

struct CalendarTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const CalendarTime&) const = default;
};

// Seconds from 1 January 1970 00:00:00 to the given moment; years from 1970 on.
std::int64_t SecondsSince1970(int year, int month, int day, int hour, int minute, int second);
// 0 = Sunday.
int DayOfWeek(int year, int month, int day);

// Start and end of daylight saving for 1980-2000; built once at start-up and passed to the
// archive readers.
class DaylightSavingTable {
  public:
    static constexpr int kFirstYear = 1980, kLastYear = 2000;

    DaylightSavingTable();

    // Whether local standard time s (seconds since 1970) of the given year lies in the
    // year's daylight-saving period, both ends included.
    bool InSummerTime(int year, std::int64_t s) const;

  private:
    struct Period {
        std::int64_t start = 0, end = 0;
    };
    std::array<Period, kLastYear - kFirstYear + 1> periods_;
};

// Local date and time of an archive time stamp. Stamps of 28,800 or less, which fall before
// 1 January 1970 in local time, give 1 January 1970 00:00:00.
CalendarTime ArchiveTimeToLocal(std::int32_t stamp, const DaylightSavingTable& table);

// Local date and time of a Unix time stamp as archivers on Linux write it: seconds since
// 1 January 1970 UTC (LHarc's are unsigned 32-bit, so past 2038 up to 2106; tar's and those
// that libarchive gives may be earlier or much later), converted through the host's time
// zone as archive listers on Linux show it.
CalendarTime UnixTimeToLocal(std::int64_t stamp);

}  // namespace voltary
