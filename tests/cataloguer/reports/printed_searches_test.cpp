// The queries written to a disk file or a printer: the printed file listing with its page
// headers, column header, lines, page breaks, Esc and the empty result.
#include <gtest/gtest.h>

#include "cataloguer/reports/file_searches.h"
#include "report_fixture.h"

namespace voltary::report_test {
namespace {

using namespace dos::keys;
using PrintedSearches = ReportTest;

// The run's clock reads Tue 15 Mar 1994 10:30:45, the same moment the fixture gives records with
// no date.
const std::string kStamp = " on Tue Mar 15,1994 at 10:30:45 AM";
// Each page starts with this line and the page number appended to it.
const std::string kPageLine = " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      ";
// Column header of the printed normal listing: path first, then name, volume, archive, size, date,
// time and attributes.
const std::string kStatsHeader =
    "- P a t h -Filename.ext  Volume ID  Archive   File Size    D a t e    Time Attr";

// Every record gets 5 Jan 1990 8:05:07 and attribute byte 33, so every printed row ends "8:05 R
// A" and only name, place, size and comment differ.
Rec Full(const std::string& name, const std::string& volume, const std::string& archive,
         std::int32_t size, const std::string& comment, const std::string& subdirectory) {
    Rec r = Named(name);
    r.volume = volume;
    r.archive = archive;
    r.size = size;
    r.dateTime = PackDateTime(1, 5, 1990, 8, 5, 7);
    r.attr = 33;
    r.comment = comment;
    r.subdirectory = subdirectory;
    return r;
}

// Two files on DISK1 outside any archive and one on DISK2 inside PACK, so volume, archive and
// comment queries each pick a different subset.
const std::vector<Rec> kCatalog = {
    Full("README.TXT", "DISK1", "........", 1234567, "First one", "\\DOCS"),
    Full("SETUP.EXE", "DISK1", "........", 5, "Installs IT", "\\"),
    Full("TOOL.COM", "DISK2", "PACK", 77, "tool in pack", "\\BIN"),
};

// Keys of the file name dialog that accept VOLTARY.LST.
void AcceptListingFile(ReportTest& run) {
    run.Keys(kEnter);
}

// /R4 writes the listing to VOLTARY.LST; all three rows fit one page, each row starts with its
// path, and the time is printed without seconds.
TEST_F(PrintedSearches, WildcardListingToDisk) {
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    Keys(Typed("9"));
    Keys(kEnter);
    AcceptListingFile(*this);
    // No key after the file name: a waiting key would be taken as Esc or dropped.
    ASSERT_EQ(Start({"/R4"}), std::nullopt);
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");  // ran once
    EXPECT_EQ(ReadFile("VOLTARY.LST"),
              kPageLine + "1\r\n\r\n    Listing of Files Matching *.*" + kStamp + "\r\n\r\n" +
                  kStatsHeader + "\r\n\r\n" +
                  "\\DOCS      README  .TXT DISK1       ........   1,234,567 Jan  5,1990  8:05 "
                  "R  A\r\n"
                  "\\          SETUP   .EXE DISK1       ........           5 Jan  5,1990  8:05 "
                  "R  A\r\n"
                  "\\BIN       TOOL    .COM DISK2       PACK              77 Jan  5,1990  8:05 "
                  "R  A\r\n");
    // A listing that prints records plays no tone.
    EXPECT_TRUE(Tones().empty());
}

// With two lines per page, DISK1's two records fill page 1 and TOOL.COM starts page 2, whose title
// names DISK2, the volume of that page's first record.
TEST_F(PrintedSearches, VolumePagesTakeTheVolumeOfTheirFirstRecord) {
    config.linesPerPage = 2;
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    Keys(Typed("7"));
    Keys(Typed("DISK*"));
    Keys(kEnter);
    AcceptListingFile(*this);
    // With /P1 the rows carry the comment where the normal listing has size, date and time.
    ASSERT_EQ(Start({"/R4", "/P1"}), std::nullopt);
    const std::string header = "-- P a t h --Filename.ext  Volume ID  Archive   Comment";
    EXPECT_EQ(ReadFile("VOLTARY.LST"),
              kPageLine + "1\r\n\r\n    Listing of Files On Volume DISK1      " + kStamp +
                  "\r\n\r\n" + header + "\r\n\r\n" +
                  "\\DOCS        README  .TXT DISK1       ........  First one\r\n"
                  "\\            SETUP   .EXE DISK1       ........  Installs IT\r\n" +
                  std::string(79, '-') + "\r\n" + kPageLine +
                  "2\r\n\r\n    Listing of Files On Volume DISK2      " + kStamp + "\r\n\r\n" +
                  header + "\r\n\r\n" +
                  "\\BIN         TOOL    .COM DISK2       PACK      tool in pack\r\n");
}

// F2 starts the comment search; "in" matches "Installs IT" and "tool in pack" but not "First one",
// the matched comments print upper-cased, and the title carries the date but no time.
TEST_F(PrintedSearches, CommentListingPrintsTheCommentUpperCased) {
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    Keys(Ext(kF2));
    Keys(Typed("in"));
    Keys(kEnter);
    AcceptListingFile(*this);
    ASSERT_EQ(Start({"/R4", "/P1"}), std::nullopt);
    EXPECT_EQ(Text(14, 12, 37), "Enter Comment To Match ==>");  // asked again
    EXPECT_EQ(ReadFile("VOLTARY.LST"),
              kPageLine + "1\r\n\r\nFiles For Comments Containing IN                            " +
                  " on Tue Mar 15,1994\r\n\r\n" +
                  "-- P a t h --Filename.ext  Volume ID  Archive   Comment\r\n\r\n" +
                  "\\            SETUP   .EXE DISK1       ........  INSTALLS IT\r\n"
                  "\\BIN         TOOL    .COM DISK2       PACK      TOOL IN PACK\r\n");
}

// No record is in an archive named NONE: the message shows, the 800 Hz beep sounds, VOLTARY.LST is
// left empty, and the archive prompt returns.
TEST_F(PrintedSearches, NothingPrintedShowsNoRecordsFound) {
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    Keys(Typed("8"));
    Keys(Typed("NONE"));
    Keys(kEnter);
    AcceptListingFile(*this);
    ASSERT_EQ(Start({"/R4"}), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(14, "No Records Found."));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(ReadFile("VOLTARY.LST"), "");
    EXPECT_EQ(Text(14, 24, 48), "Enter Archive To List ==>");  // asked again
}

// /R2 sends the listing to LPT1.PRN; the printout ends with a form feed and the reset string right
// after SETUP.EXE, and the second Esc meets the main menu, so Start returns kExitDone.
TEST_F(PrintedSearches, EscEndsTheListingAtOnce) {
    // Keys other than Esc that wait are dropped, one per record: the third check sees Esc.
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    config.printerSetup = "SET";
    config.printerReset = "RES";
    Keys(Typed("9"));
    Keys(kEnter);
    Keys(Typed("xx"));
    Keys(kEsc);
    Keys(kEsc);
    ASSERT_EQ(Start({"/R2"}), kExitDone);
    EXPECT_EQ(ReadFile("LPT1.PRN"),
              "SET" + kPageLine + "1\r\n\r\n    Listing of Files Matching *.*" + kStamp +
                  "\r\n\r\n" + kStatsHeader + "\r\n\r\n" +
                  "\\DOCS      README  .TXT DISK1       ........   1,234,567 Jan  5,1990  8:05 "
                  "R  A\r\n"
                  "\\          SETUP   .EXE DISK1       ........           5 Jan  5,1990  8:05 "
                  "R  A\r\n\fRES");
}

// Esc in the file name dialog stops before any output, so VOLTARY.LST is never created, and the
// second Esc at the main menu ends the run.
TEST_F(PrintedSearches, EscInTheFileDialogPrintsNothing) {
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    Keys(Typed("9"));
    Keys(kEnter);
    Keys(kEsc);  // the file name dialog
    Keys(kEsc);
    ASSERT_EQ(Start({"/R4"}), kExitDone);
    EXPECT_FALSE(Exists("VOLTARY.LST"));
}

// On the printed path an unknown volume shows its message and returns to the main menu without
// creating VOLTARY.LST.
TEST_F(PrintedSearches, AnUnknownVolumeEndsThePrintedQuery) {
    Catalog(kCatalog, {Volume("DISK1"), Volume("DISK2")});
    Keys(Typed("7"));
    Keys(Typed("DISK3"));
    Keys(kEnter);
    ASSERT_EQ(Start({"/R4"}), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(14, "VOLUME NOT FOUND IN CATALOG"));
    EXPECT_FALSE(Exists("VOLTARY.LST"));
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
}

}  // namespace
}  // namespace voltary::report_test

namespace voltary::report_test {
namespace {

// PrintWildcardListing is called directly on a ready cataloguer with the file count and the disk
// destination set by hand; the queued Enter accepts the file name.
TEST_F(PrintedSearches, ProgressLinesScrollUnderTheNormalHeading) {
    std::vector<Rec> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(
            Full("F" + std::to_string(10 + i) + ".TXT", "DISK1", "........", 1000 + i, "", "\\"));
    Catalog(many);
    Cataloguer& cataloguer = Ready();
    cataloguer.tables.fileCount = 20;
    cataloguer.settings.reportLocation = kToDisk;
    Keys(kEnter);
    PrintWildcardListing(cataloguer, "*.*");
    EXPECT_EQ(Text(5, 2, 79),
              " Filename.Ext  Disk Volume  Archive   File Size     D a t e    T i m e   Attr ");
    // 20 lines and the empty line after the last in the 17 rows 7-23: the first four have
    // scrolled away.
    EXPECT_EQ(Text(7, 2, 79),
              " F14     .TXT  DISK1        ........       1,004  Jan  5,1990   8:05:07  R  A ");
    // F29, the twentieth record, is the last line written, on row 22.
    EXPECT_EQ(Text(22, 2, 17), " F29     .TXT  D");
    EXPECT_EQ(Text(23, 2, 79), std::string(78, ' '));
    // The check stops one column short of 78; the next test shows when the last column also takes
    // the window colour.
    EXPECT_TRUE(AllIn(2, 7, 77, Attr(10, 0)));
    EXPECT_EQ(Text(6, 2, 79), std::string(78, ' '));
}

}  // namespace
}  // namespace voltary::report_test

namespace voltary::report_test {
namespace {

// Record i of a long listing and its progress row (screen columns 2-79).
Rec Numbered(int i) {
    // Each record's size equals its number i, so the size column shows which record a row holds.
    return Full("F" + std::to_string(1000 + i) + ".TXT", "DISK1", "........", i, "", "\\");
}
// The screen form of record i, right-aligning its size in eleven columns to match the rows the
// listing draws.
std::string ProgressRow(int i) {
    return " F" + std::to_string(1000 + i) + "   .TXT  DISK1        ........ " +
           RightAligned(i, 11) + "  Jan  5,1990   8:05:07  R  A ";
}

TEST(PrintedListingProgress, TheWindowEndsWithTheLastSixteenRecordsPrinted) {
    // {records in the catalog, x keys before Esc (-1: none)}: a listing ends, or Esc stops
    // it after as many records as keys were dropped.
    const struct {
        int records, keys;
    } kCases[] = {{17, -1}, {18, -1}, {33, -1}, {40, -1}, {300, -1}, {300, 40}, {300, 20}};
    for (const auto& test : kCases) {
        SCOPED_TRACE(std::to_string(test.records) + " records, " + std::to_string(test.keys));
        FreshReportRun run;
        std::vector<Rec> records;
        for (int i = 0; i < test.records; ++i) records.push_back(Numbered(i));
        run.Catalog(records);
        Cataloguer& cataloguer = run.Ready();
        // fileCount is set to the number of records written, as in the test above.
        cataloguer.tables.fileCount = static_cast<std::int16_t>(test.records);
        cataloguer.settings.reportLocation = kToDisk;
        run.Keys(kEnter);
        for (int k = 0; k < test.keys; ++k) run.Keys(Typed("x"));
        if (test.keys >= 0) run.Keys(kEsc);
        PrintWildcardListing(cataloguer, "*.*");
        // Rows 7-22 show the sixteen records before the last: row 22 holds record printed - 1 and
        // row 7 holds printed - 16.
        const int printed = test.keys >= 0 ? test.keys : test.records;
        for (int row = 7; row <= 22; ++row)
            EXPECT_EQ(run.Text(row, 2, 79), ProgressRow(printed - 23 + row)) << "row " << row;
        EXPECT_EQ(run.Text(23, 2, 79), std::string(78, ' '));
        // The last column keeps the cleared window's colour on rows whose record was not
        // written on a row that came in at the bottom, as the first 17 are not.
        const int width = printed >= 33 ? 78 : 77;
        for (int row = 7; row <= 23; ++row)
            EXPECT_TRUE(run.AllIn(2, row, width, Attr(10, 0))) << "row " << row;
        const std::string file = run.ReadFile("VOLTARY.LST");
        // The file holds the last record printed and not the one after it; characters 1-12 of a
        // row are the name.
        EXPECT_NE(file.find(ProgressRow(printed - 1).substr(1, 12)), std::string::npos);
        EXPECT_EQ(file.find(ProgressRow(printed).substr(1, 12)), std::string::npos);
    }
}

}  // namespace
}  // namespace voltary::report_test
