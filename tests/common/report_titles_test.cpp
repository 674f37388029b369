/*
 * Tests DateTimeStamp and ReportTitleLine against fixed times built by At. The stamp gives the
 * weekday, a blank-padded day, the year and, if asked, a 12-hour time. ReportTitleLine picks a
 * title by an integer kind from 0 to 12 and adds the stamp; any other kind gives the stamp alone.
 */
#include "common/report_titles.h"

#include <gtest/gtest.h>

namespace voltary {
namespace {

// Every field is set; in these cases dayOfWeek 0 is Sunday, 1 Monday, 3 Wednesday and 6 Saturday.
dos::DateTime At(int year, int month, int day, int dayOfWeek, int hour, int minute, int second) {
    dos::DateTime t;
    t.year = year, t.month = month, t.day = day, t.dayOfWeek = dayOfWeek;
    t.hour = hour, t.minute = minute, t.second = second;
    return t;
}

TEST(DateTimeStamp, DayMonthAndTwelveHourClock) {
    const struct {
        dos::DateTime now;
        bool withTime;
        const char* stamp;
    } cases[] = {
        {At(1990, 1, 5, 1, 8, 5, 7), true, " on Mon Jan  5,1990 at 08:05:07 AM"},
        {At(1990, 1, 5, 1, 8, 5, 7), false, " on Mon Jan  5,1990"},
        {At(2021, 12, 25, 6, 12, 30, 0), true, " on Sat Dec 25,2021 at 12:30:00 PM"},
        {At(2021, 7, 4, 0, 0, 15, 0), true, " on Sun Jul  4,2021 at 00:15:00 AM"},
        {At(2021, 7, 4, 0, 11, 59, 59), true, " on Sun Jul  4,2021 at 11:59:59 AM"},
        {At(2021, 7, 4, 0, 13, 0, 0), true, " on Sun Jul  4,2021 at 01:00:00 PM"},
        {At(2021, 7, 4, 0, 23, 59, 59), true, " on Sun Jul  4,2021 at 11:59:59 PM"},
        {At(1999, 2, 10, 3, 9, 0, 9), true, " on Wed Feb 10,1999 at 09:00:09 AM"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTimeStamp(c.now, c.withTime), c.stamp);
}

TEST(ReportTitleLine, EveryKind) {
    const dos::DateTime now = At(1990, 1, 5, 1, 8, 5, 7);
    const std::string stamp = " on Mon Jan  5,1990 at 08:05:07 AM";
    const struct {
        int kind;
        const char* context;
        std::string line;
    } cases[] = {
        {0, "", "              Disk Summary Report" + stamp},
        {1, "DISK1", "    Listing of Files On Volume DISK1      " + stamp},
        {1, "A VERY LONG NAME", "    Listing of Files On Volume A VERY LONG" + stamp},
        {2, "PKZ", "     Listing of Files In Archive PKZ     " + stamp},
        {3, "*.TXT", "    Listing of Files Matching *.TXT" + stamp},
        {3, "*.*         ", "    Listing of Files Matching *.*         " + stamp},
        {4, "ignored", "    Listing of ALL Files By File Extension" + stamp},
        {5, "", "     Listing of ALL Files By Subdirectory" + stamp},
        {6, "", "      Listing of ALL Files By Volume ID" + stamp},
        {7, "", "       Listing of ALL Files By Archive ID" + stamp},
        {8, "", "        Listing of ALL Files By Comment" + stamp},
        {9, "", "       Listing of ALL Files By Date/Time" + stamp},
        // Only the comment report leaves out the time.
        {10, "GAME",
         "Files For Comments Containing GAME                           on Mon Jan  5,1990"},
        {11, "", "  Listing of ALL Unique Files In The Catalog" + stamp},
        {12, "", "Listing of ALL Duplicate Files In The Catalog" + stamp},
        {13, "X", stamp},
        {-1, "X", stamp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportTitleLine(c.kind, c.context, now), c.line) << "kind " << c.kind;
}

}  // namespace
}  // namespace voltary
