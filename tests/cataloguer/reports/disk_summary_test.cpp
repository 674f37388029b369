// "Show Disk Summary": the browse of the summary table and the printed summary report.
#include <gtest/gtest.h>

#include "report_fixture.h"

namespace voltary::report_test {
namespace {

using namespace dos::keys;
using DiskSummaryTest = ReportTest;

// Builds a summary volume from Volume(label) with its sizes and file count replaced; the date
// stays 0, which SummaryBytes writes as 15 Mar 1994, so every expected row ends "Mar 15,1994".
Vol Sized(const std::string& label, std::int32_t size, std::int32_t used, std::int16_t files,
          std::int32_t freeBytes) {
    Vol v = Volume(label);
    v.diskSize = size;
    v.spaceUsed = used;
    v.files = files;
    v.freeBytes = freeBytes;
    return v;
}

// Three volumes: a part-used disk, an empty one with no files, and a full one with no free bytes;
// SummaryBytes writes them to VOLTARY.SUM in this order, and the rows below expect that order.
const std::vector<Vol> kVolumes = {
    Sized("DISK1", 1457664, 200000, 12, 1213952),
    Sized("EMPTY", 362496, 0, 0, 362496),
    Sized("GAMES", 730112, 700000, 250, 0),
};

// Expected table rows for screen columns 2-79; sizes carry thousands separators and right-align,
// and the printed report uses the same text behind one leading space.
const std::string kRow1 =
    "DISK1          1,457,664      12      200,000    1,213,952  17.94  Mar 15,1994";
const std::string kRow2 =
    "EMPTY            362,496       0            0      362,496   0.00  Mar 15,1994";
const std::string kRow3 =
    "GAMES            730,112     250      700,000            0   4.12  Mar 15,1994";

// Key "6" at the main menu opens the summary browse, and Start returns nullopt once the queued
// keys run out, leaving the screen as the browse drew it.
TEST_F(DiskSummaryTest, ScreenShowsOneRowPerVolume) {
    Catalog({}, kVolumes);
    Keys(Typed("6"));
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(5, 2, 79),
              "Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On");
    EXPECT_TRUE(AllIn(2, 5, 78, Attr(0, 3)));
    EXPECT_EQ(Text(23, 2, 79),
              "  <Cursor Keys> Movement   <+> <-> Move On Scroll Bar   <Esc> Return To Menu  ");
    EXPECT_TRUE(AllIn(2, 23, 78, Attr(0, 3)));
    EXPECT_EQ(Text(7, 2, 79), kRow1);
    EXPECT_EQ(Text(8, 2, 79), kRow2);
    EXPECT_EQ(Text(9, 2, 79), kRow3);
    // Only three volumes exist, so the fourth row of the window is blank.
    EXPECT_EQ(Text(10, 2, 79), std::string(78, ' '));
    EXPECT_TRUE(AllIn(2, 7, 78, Attr(10, 0)));
    EXPECT_EQ(Text(24, 55, 79), "[ Records Found:      3 ]");
    EXPECT_EQ(Text(24, 3, 15), "[ Page    1 ]");
    // The browse indexes one entry per volume, so three volumes give an index count of 3.
    EXPECT_EQ(cataloguer->tables.indexCount, 3);
}

// Twenty volumes fill page 1 with fifteen rows; PgDn starts page 2 at the sixteenth, VOL116, so
// only five rows (7-11) are filled and row 12 is blank.
TEST_F(DiskSummaryTest, ScreenKeysAreThoseOfTheListWithoutModes) {
    std::vector<Vol> many;
    for (int i = 1; i <= 20; ++i) many.push_back(Volume("VOL" + std::to_string(100 + i)));
    Catalog({}, many);
    Keys(Typed("6"));
    Keys(Ext(kPgDn));
    Keys(Typed("s"));  // no display modes here
    Keys(Ext(kDown));  // the last page: a beep
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(7, 2, 8), "VOL116 ");
    EXPECT_EQ(Text(12, 2, 79), std::string(78, ' '));
    EXPECT_EQ(Text(5, 2, 12), "Disk Volume");
    EXPECT_EQ(Text(24, 10, 13), "   2");
    EXPECT_EQ(BeepsOf(300, 50), 1);
    // The "s" key changes no display mode here, so reportType stays 0.
    EXPECT_EQ(cataloguer->settings.reportType, 0);
}

// Esc returns to the main menu and redraws the frame line over the page and record counters.
TEST_F(DiskSummaryTest, EscRestoresTheFrame) {
    Catalog({}, kVolumes);
    Keys(Typed("6"));
    Keys(kEsc);
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
    EXPECT_EQ(Text(24, 55, 79), "═════════════════════════");
    EXPECT_EQ(Text(7, 1, 1), "║");
}

// Each destination gets its own FreshReportRun; with no volumes both give the message during one
// 2000 ms wait and an 800 Hz, 250 ms beep, and no listing file is written.
TEST_F(DiskSummaryTest, NoVolumes) {
    for (const char* destination : {"/R1", "/R4"}) {
        FreshReportRun run;
        run.Catalog({}, {});
        run.Keys(Typed("6"));
        ASSERT_EQ(run.Start({destination}), std::nullopt);
        EXPECT_TRUE(run.ShownDuringWait(14, "No Diskettes Cataloged")) << destination;
        EXPECT_EQ(run.delays.waits, (std::vector<int>{2000}));
        EXPECT_TRUE(run.Beeped(800, 250));
        EXPECT_FALSE(run.Exists("VOLTARY.LST"));
    }
}

// With two lines per page, rows 1 and 2 fill page 1, then a 79-dash line and a new page line,
// title and column header come before row 3.
TEST_F(DiskSummaryTest, PrintedReportRepeatsItsHeadersPerPage) {
    config.linesPerPage = 2;
    Catalog({}, kVolumes);
    Keys(Typed("6"));
    Keys(kEnter);
    ASSERT_EQ(Start({"/R4"}), std::nullopt);
    // The page number is appended to this line, and the head that follows starts with two blank
    // lines.
    const std::string page = " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      ";
    const std::string head =
        "\r\n\r\n              Disk Summary Report on Tue Mar 15,1994 at 10:30:45 AM\r\n\r\n"
        " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On\r\n\r\n";
    EXPECT_EQ(ReadFile("VOLTARY.LST"), page + "1" + head + " " + kRow1 + "\r\n " + kRow2 + "\r\n" +
                                           std::string(79, '-') + "\r\n" + page + "2" + head + " " +
                                           kRow3 + "\r\n");
}

// /R3 sends the report to LPT2.PRN; the printer setup string comes first, and after Esc a form
// feed and the reset string follow the last row printed, so the third row is never written.
TEST_F(DiskSummaryTest, PrintedReportEndsOnEsc) {
    config.printerSetup = "SET";
    config.printerReset = "RES";
    Catalog({}, kVolumes);
    Keys(Typed("6"));
    Keys(Typed("x"));  // dropped after the first row
    Keys(kEsc);        // seen after the second
    ASSERT_EQ(Start({"/R3"}), std::nullopt);
    const std::string printed = ReadFile("LPT2.PRN");
    EXPECT_EQ(printed.substr(0, 3), "SET");
    EXPECT_NE(printed.find(" " + kRow2 + "\r\n\fRES"), std::string::npos);
    EXPECT_EQ(printed.find(kRow3), std::string::npos);
}

}  // namespace
}  // namespace voltary::report_test
