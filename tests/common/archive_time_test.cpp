#include "common/archive_time.h"

#include <gtest/gtest.h>

#include <climits>

namespace voltary {
namespace {

// Stamps are the UTC seconds of the named moment plus 8 hours, so the expected local time
// before daylight saving is the moment itself.
constexpr std::int32_t kOffset = 28800;

TEST(ArchiveTime, ConvertsAroundDaylightSaving) {
    const DaylightSavingTable table;
    const struct {
        std::int32_t stamp;
        CalendarTime local;
    } cases[] = {
        {632404800 + kOffset, {1990, 1, 15, 12, 0, 0}},      // winter
        {646833600 + kOffset, {1990, 7, 1, 13, 0, 0}},       // summer: one hour on
        {638938800 - 1 + kOffset, {1990, 4, 1, 2, 59, 59}},  // just before the start
        {638938800 + kOffset, {1990, 4, 1, 4, 0, 0}},        // the start itself counts
        {657075600 + kOffset, {1990, 10, 28, 2, 0, 0}},      // the end itself counts
        {657075600 + 1 + kOffset, {1990, 10, 28, 1, 0, 1}},  // just after the end
        {323838000 + kOffset, {1980, 4, 6, 4, 0, 0}},        // first year of the table
        {341370000 + 1 + kOffset, {1980, 10, 26, 1, 0, 1}},
        {954644400 + kOffset, {2000, 4, 2, 4, 0, 0}},      // last year of the table
        {993988800 + kOffset, {2001, 7, 1, 12, 0, 0}},     // no daylight saving after 2000
        {299678400 + kOffset, {1979, 7, 1, 12, 0, 0}},     // nor before 1980
        {699407999 + kOffset, {1992, 2, 29, 23, 59, 59}},  // leap day
        {699408000 + kOffset, {1992, 3, 1, 0, 0, 0}},      // midnight is the new day
        {951782400 + kOffset, {2000, 2, 29, 0, 0, 0}},     // 2000 is a leap year
        {kOffset + 1, {1970, 1, 1, 0, 0, 1}},
        {INT32_MAX, {2038, 1, 18, 19, 14, 7}},
        // Before local 1 January 1970 nothing can be expressed: the earliest moment stands in.
        {kOffset, {1970, 1, 1, 0, 0, 0}},
        {0, {1970, 1, 1, 0, 0, 0}},
        {INT32_MIN, {1970, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const CalendarTime t = ArchiveTimeToLocal(c.stamp, table);
        EXPECT_EQ(t, c.local) << c.stamp << " gave " << t.year << "-" << t.month << "-" << t.day
                              << " " << t.hour << ":" << t.minute << ":" << t.second;
    }
}

TEST(ArchiveTime, DayOfWeek) {
    const struct {
        int year, month, day, weekday;
    } cases[] = {
        {1990, 1, 5, 5},  {1980, 1, 1, 2},   {2000, 1, 1, 6},   {2000, 2, 29, 2},
        {1992, 3, 1, 0},  {1990, 4, 15, 0},  {1990, 9, 9, 0},   {1990, 2, 11, 0},
        {1990, 12, 2, 0}, {1980, 10, 26, 0}, {2000, 10, 29, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(ArchiveTime, SecondsSince1970) {
    EXPECT_EQ(SecondsSince1970(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(SecondsSince1970(1990, 4, 1, 3, 0, 0), 638938800);
    EXPECT_EQ(SecondsSince1970(1992, 2, 29, 23, 59, 59), 699407999);
    EXPECT_EQ(SecondsSince1970(2038, 1, 18, 19, 14, 7), INT32_MAX - kOffset);
}

}  // namespace
}  // namespace voltary
