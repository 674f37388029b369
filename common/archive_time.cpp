/*
 * Converts DWC stamps to local calendar time. The DaylightSavingTable constructor finds each
 * year's switch Sundays with DayOfWeek and turns them into seconds with SecondsSince1970.
 * ArchiveTimeToLocal moves a stamp to standard time, looks its year up in that table, adds an hour
 * inside the period and splits the result into fields. UnixTimeToLocal leaves the whole conversion
 * to the host.
 */
#include "common/archive_time.h"

#include "platform/system/clock.h"

namespace voltary {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kLocalOffset = 28800;  // local standard time is 8 hours behind
constexpr int kSummerStartMonth = 4, kSummerEndMonth = 10;

bool IsLeap(int year) {
    return year % 4 == 0;
}

std::int64_t YearSeconds(int year) {
    return (IsLeap(year) ? 366 : 365) * kDay;
}

int MonthDays(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::int64_t SecondsSince1970(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t s = 0;
    for (int y = 1970; y < year; ++y) s += YearSeconds(y);
    for (int m = 1; m < month; ++m) s += MonthDays(year, m) * kDay;
    // 1 January 1971 00:00:00 gives 365 × 86,400 = 31,536,000.
    return s + (day - 1) * kDay + hour * 3600 + minute * 60 + second;
}

int DayOfWeek(int year, int month, int day) {
    int m = month - 2, y = year;
    // January and February count as months 11 and 12 of the year before. 1 January 2000 becomes m
    // 11 of 1999 and gives 118 % 7 = 6, a Saturday.
    if (m < 1 || m > 10) m += 12, y -= 1;
    const int c = y / 100, yy = y % 100;
    // The integer part of 2.6 m - 0.2, in integers so that m = 2, 7, 12 come out exact.
    const int f = (26 * m - 2) / 10;
    int w = (day + f + yy + yy / 4 + c / 4 - 2 * c) % 7;
    // The - 2c term can make the sum negative, and % keeps that sign.
    if (w < 0) w += 7;
    return w;
}

DaylightSavingTable::DaylightSavingTable() {
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        int first = 1;
        while (DayOfWeek(year, kSummerStartMonth, first) != 0) ++first;
        int last = 31;
        while (DayOfWeek(year, kSummerEndMonth, last) != 0) --last;
        // The period runs from the first Sunday of April at 03:00 to the last Sunday of October at
        // 01:00.
        periods_[year - kFirstYear] = {SecondsSince1970(year, kSummerStartMonth, first, 3, 0, 0),
                                       SecondsSince1970(year, kSummerEndMonth, last, 1, 0, 0)};
    }
}

bool DaylightSavingTable::InSummerTime(int year, std::int64_t s) const {
    if (year < kFirstYear || year > kLastYear) return false;
    const Period& p = periods_[year - kFirstYear];
    return s >= p.start && s <= p.end;
}

CalendarTime ArchiveTimeToLocal(std::int32_t stamp, const DaylightSavingTable& table) {
    std::int64_t s = std::int64_t{stamp} - kLocalOffset;
    if (s <= 0) return CalendarTime{};

    int year = 1970;
    // This walk only finds the year for the table lookup. The fields are worked out afresh after
    // the hour is added, since the hour can carry into the next day.
    for (std::int64_t rest = s; rest >= YearSeconds(year); ++year) rest -= YearSeconds(year);
    if (table.InSummerTime(year, s)) s += 3600;

    CalendarTime t;
    t.year = 1970;
    while (s >= YearSeconds(t.year)) s -= YearSeconds(t.year++);
    t.month = 1;
    while (s >= MonthDays(t.year, t.month) * kDay) s -= MonthDays(t.year, t.month++) * kDay;
    t.day = static_cast<int>(s / kDay) + 1;
    s %= kDay;
    t.hour = static_cast<int>(s / 3600);
    t.minute = static_cast<int>(s % 3600 / 60);
    t.second = static_cast<int>(s % 60);
    return t;
}

CalendarTime UnixTimeToLocal(std::int64_t stamp) {
    const dos::DateTime local = dos::HostLocalTime(stamp);
    return CalendarTime{local.year, local.month, local.day, local.hour, local.minute, local.second};
}

}  // namespace voltary
