// "Show All Files": the sort-report menu, the six sort keys on the screen and in print, the
// unique and duplicate reports, and the empty catalog.
#include <gtest/gtest.h>

#include "report_fixture.h"

namespace voltary::report_test {
namespace {

using namespace dos::keys;
using SortedReports = ReportTest;
using Names = std::vector<std::string>;

// Screen column and row of each item's key box.
constexpr int kItemColumn[10] = {14, 14, 14, 14, 14, 44, 44, 44, 44, 44};
// Item n sits at kItemRow[n-1], kItemColumn[n-1]: items 1 to 5 run down the left column and items
// 6 to 10 down the right one. Rows step by two from 10 to 18, and the arrow of the key box is at
// column 14 or 44.
constexpr int kItemRow[10] = {10, 12, 14, 16, 18, 10, 12, 14, 16, 18};

// Reads the one cell at each item's arrow position. It returns the item number when exactly one
// "►" is found and 0 when none is. A second hit turns found into -1, and -1 stays -1 because it is
// non-zero, so several arrows always give -1.
int Selected(const ReportTest& run) {
    int found = 0;
    for (int i = 0; i < 10; ++i) {
        if (run.Text(kItemRow[i], kItemColumn[i], kItemColumn[i]) == "►")
            found = found ? -1 : i + 1;
    }
    return found;
}

// A record whose name, subdirectory, volume, archive, comment and date each differ from its
// neighbours'. Each sort key therefore gives its own order; the print test shows the date as "Jun
// 1,<year> 12:00".
Rec Sortable(const std::string& name, const std::string& subdirectory, const std::string& volume,
             const std::string& archive, const std::string& comment, int year) {
    Rec r = Named(name);
    r.subdirectory = subdirectory;
    r.volume = volume;
    r.archive = archive;
    r.comment = comment;
    r.dateTime = PackDateTime(6, 1, year, 12, 0, 0);
    return r;
}

// Dates on both sides of 2^31 (2023 on) and of 2^31 + 2^30 (2044 on): the date/time key
// orders them as the unsigned values they are.
const std::vector<Rec> kThree = {
    Sortable("A.TXT", "\\Y", "V2", "........", "b", 2044),
    Sortable("B.DOC", "\\Z", "V1", "PK", "", 2023),
    Sortable("C.BAT", "\\X", "V3", "ARC", "a", 2022),
};

// Typing "0" opens the sort menu and no item is chosen, so the menu is left on screen to be read.
// Text takes (row, first column, last column), while AllIn and Shown take the column first.
TEST_F(SortedReports, MenuScreen) {
    Catalog(kThree);
    Keys(Typed("0"));
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(7, 17, 65), "   * * *   S O R T   R E P O R T   B Y   * * *   ");
    EXPECT_TRUE(AllIn(17, 7, 49, Attr(0, 6)));
    const struct {
        int row;
        const char* left;
        const char* right;
    } rows[] = {
        {10, "► 1 ◄  File Name", "  6    Comment"},
        {12, "  2    File Extention", "  7    Date/Time"},
        {14, "  3    Subdirectory", "  8    Unique Files Only"},
        {16, "  4    Volume ID", "  9    Duplicates Only"},
        {18, "  5    Archive ID", " Esc   Skip This Report"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Shown(14, r.row, r.left), r.left);
        EXPECT_EQ(Shown(44, r.row, r.right), r.right);
        // Checks only the first three cells of each right-hand key box for the key-box colours.
        EXPECT_TRUE(AllIn(45, r.row, 3, Attr(0, 2))) << r.row;
    }
    EXPECT_EQ(Text(21, 3, 78),
              "Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option");
}

// Up and Down step through 1 to 10 and wrap. Right and Left step through the row-major order 1, 6,
// 2, 7, 3, 8, 4, 9, 5, 10, also wrapping. So Right from 6 goes to 2, Left from 2 goes to 6, and
// Left from 1 wraps to 10.
TEST_F(SortedReports, MenuSelectionMoves) {
    const struct {
        std::vector<dos::Key> keys;
        int selected;
    } cases[] = {
        {{}, 1},
        {{Ext(kUp)}, 10},
        {{Ext(kUp), Ext(kDown)}, 1},
        {{Ext(kLeft)}, 10},
        {{Ext(kRight)}, 6},
        {{Ext(kDown), Ext(kLeft)}, 6},                                        // 2 -> 6
        {{Ext(kDown), Ext(kDown), Ext(kDown), Ext(kDown), Ext(kLeft)}, 9},    // 5 -> 9
        {{Ext(kRight), Ext(kLeft)}, 1},                                       // 6 -> 1
        {{Ext(kRight), Ext(kRight)}, 2},                                      // 6 -> 2
        {{Ext(kUp), Ext(kRight)}, 1},                                         // 10 -> 1
        {{Ext(kUp), Ext(kLeft)}, 5},                                          // 10 -> 5
        {{Ext(kRight), Ext(kDown), Ext(kDown), Ext(kDown), Ext(kRight)}, 5},  // 9 -> 5
    };
    for (const auto& test : cases) {
        // Each case gets a new run, so no keys or earlier selection carry over into the next case.
        FreshReportRun run;
        run.Catalog(kThree);
        run.Keys(Typed("0"));
        run.Keys(test.keys);
        ASSERT_EQ(run.Start(), std::nullopt);
        EXPECT_EQ(Selected(run), test.selected) << test.keys.size();
    }
}

// Traced on kThree. Extensions BAT < DOC < TXT give C B A, and subdirectories \X < \Y < \Z give C
// A B. Archives "........" < "ARC" < "PK" give A C B, because '.' sorts below letters. Comments ""
// < "a" < "b" give B C A, and years 2022 < 2023 < 2044 give C B A. In the last case three Downs
// from item 1 reach item 4, Volume ID, so it matches "4".
TEST_F(SortedReports, EachKeyOrdersTheScreenList) {
    const struct {
        std::vector<dos::Key> keys;
        Names names;
    } cases[] = {
        {Typed("1"), {"A       .TXT", "B       .DOC", "C       .BAT"}},
        {Typed("2"), {"C       .BAT", "B       .DOC", "A       .TXT"}},
        {Typed("3"), {"C       .BAT", "A       .TXT", "B       .DOC"}},
        {Typed("4"), {"B       .DOC", "A       .TXT", "C       .BAT"}},
        {Typed("5"), {"A       .TXT", "C       .BAT", "B       .DOC"}},
        {Typed("6"), {"B       .DOC", "C       .BAT", "A       .TXT"}},
        {Typed("7"), {"C       .BAT", "B       .DOC", "A       .TXT"}},
        {{Ext(kDown), Ext(kDown), Ext(kDown), kEnter},
         {"B       .DOC", "A       .TXT", "C       .BAT"}},
    };
    for (const auto& test : cases) {
        FreshReportRun run;
        run.config.defaultExtraction = 0;  // the sorted lists keep archive members all the same
        run.Catalog(kThree);
        run.Keys(Typed("0"));
        run.Keys(test.keys);
        ASSERT_EQ(run.Start(), std::nullopt);
        EXPECT_EQ(run.ListedNames(), test.names) << test.names.front();
        // The status line counts all three records whichever key is used.
        EXPECT_EQ(run.Text(24, 55, 79), "[ Records Found:      3 ]");
    }
}

// Compared field by field, "AB" would sort before "ABC" and put ZZZ ahead of AAA. The expected AAA
// before ZZZ follows if the name is joined onto the archive: "ABCAAA" < "ABZZZ" since 'C' < 'Z'.
// MMM keeps the archive that Named gives it.
TEST_F(SortedReports, ArchiveKeyIsThePlainConcatenation) {
    Rec aaa = Named("AAA"), mmm = Named("MMM"), zzz = Named("ZZZ");
    aaa.archive = "ABC";
    zzz.archive = "AB";
    Catalog({aaa, mmm, zzz});
    Keys(Typed("05"));
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(ListedNames(), (Names{"MMM", "AAA", "ZZZ"}));
}

// Esc on the date report brings the menu back with item 7 still marked. The status line shows
// plain border again, not a record count.
TEST_F(SortedReports, AfterAReportTheMenuComesBackOnIt) {
    Catalog(kThree);
    Keys(Typed("07"));
    Keys(kEsc);
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Selected(*this), 7);
    EXPECT_EQ(Text(24, 55, 79), "═════════════════════════");
}

// With two lines per page, V1 and V2 (B, A) fill page 1. Seventy-nine dashes then separate it from
// page 2, which holds V3 (C). The /R4 argument sends the report to a disk file, and Enter accepts
// the proposed VOLTARY.LST.
TEST_F(SortedReports, SortedListingInPrintBreaksPages) {
    config.linesPerPage = 2;
    Catalog(kThree, {Volume("V1"), Volume("V2"), Volume("V3")});
    Keys(Typed("04"));
    Keys(kEnter);  // VOLTARY.LST
    ASSERT_EQ(Start({"/R4"}), std::nullopt);
    const std::string page = " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      ";
    const std::string title =
        "      Listing of ALL Files By Volume ID on Tue Mar 15,1994 at 10:30:45 AM\r\n\r\n"
        "- P a t h -Filename.ext  Volume ID  Archive   File Size    D a t e    Time Attr\r\n\r\n";
    EXPECT_EQ(ReadFile("VOLTARY.LST"),
              page + "1\r\n\r\n" + title +
                  "\\Z         B       .DOC V1          PK               100 Jun  1,2023 12:00 "
                  "   A\r\n"
                  "\\Y         A       .TXT V2          ........         100 Jun  1,2044 12:00 "
                  "   A\r\n" +
                  std::string(79, '-') + "\r\n" + page + "2\r\n\r\n" + title +
                  "\\X         C       .BAT V3          ARC              100 Jun  1,2022 12:00 "
                  "   A\r\n");
    // The menu returns on the printed report's item.
    EXPECT_EQ(Selected(*this), 4);
}

// In print, the message is "No Records Found." and the printer file gets only the set-up text. On
// the screen, the same empty catalog gives "NO FILES FOUND" and no error text.
TEST_F(SortedReports, AnEmptyCatalog) {
    Catalog({});
    config.printerSetup = "SET";
    Keys(Typed("02"));
    ASSERT_EQ(Start({"/R2"}), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(14, "No Records Found."));
    EXPECT_EQ(ReadFile("LPT1.PRN"), "SET");

    FreshReportRun screen;
    screen.Catalog({});
    screen.Keys(Typed("02"));
    ASSERT_EQ(screen.Start(), std::nullopt);
    EXPECT_TRUE(screen.ShownDuringWait(14, "NO FILES FOUND"));
    EXPECT_FALSE(screen.ShownDuringWait(14, "Error "));
}

// Under /R5 the destination menu comes before the sort menu. Esc there returns straight to the
// main menu, and the ASK ME setting is kept.
TEST_F(SortedReports, CancelledDestinationSkipsTheMenu) {
    Catalog(kThree);
    Keys(Typed("0"));
    Keys(kEsc);  // the destination menu of ASK ME
    ASSERT_EQ(Start({"/R5"}), std::nullopt);
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
    EXPECT_EQ(cataloguer->settings.reportLocation, kAskMe);
}

// The record numbers that a unique (8) or duplicate (9) report lists.
std::vector<int> Found(const std::vector<Rec>& records, const char* choice, const char* useSize,
                       int extraction = 1) {
    // Types "0", the report choice ("8" or "9") and the answer to the file-size question. It
    // returns the first indexCount entries of recordIndex, the record numbers that the report
    // listed.
    FreshReportRun run;
    run.config.defaultExtraction = static_cast<std::uint8_t>(extraction);
    run.Catalog(records);
    run.Keys(Typed(std::string("0") + choice + useSize));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value.
    EXPECT_EQ(run.Start(), std::nullopt);
    const CatalogTables& tables = run.cataloguer->tables;
    return std::vector<int>(tables.recordIndex.begin(),
                            tables.recordIndex.begin() + tables.indexCount);
}

Rec Sized(const std::string& name, std::int32_t size, const std::string& archive = "........") {
    Rec r = Named(name);
    r.size = size;
    r.archive = archive;
    return r;
}

// The records are A at 0, B at 1 and 2, C at 3 to 5, and D at 6 to 9. By name alone only A is
// unique, and records 1 to 9 are duplicates.
TEST_F(SortedReports, UniqueAndDuplicateRuns) {
    std::vector<Rec> runs;
    for (const auto& [name, count] :
         std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}) {
        for (int i = 0; i < count; ++i) runs.push_back(Sized(name, 100 + i));
    }
    EXPECT_EQ(Found(runs, "8", "n"), (std::vector<int>{0}));
    EXPECT_EQ(Found(runs, "9", "n"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // With sizes every record differs from its neighbours.
    EXPECT_EQ(Found(runs, "8", "y"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Records 0 and 2 match in name and size but are not neighbours, since record 1 (size 200)
    // lies between them. With sizes none is a duplicate; by name alone all three are A, so none is
    // unique.
    const std::vector<Rec> sizes = {Sized("A", 100), Sized("A", 200), Sized("A", 100)};
    EXPECT_EQ(Found(sizes, "8", "y"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Found(sizes, "9", "y"), (std::vector<int>{}));
    EXPECT_EQ(Found(sizes, "8", "n"), (std::vector<int>{}));

    // Records 1 and 3 are archive members. With extraction 0 they drop out of both reports: 0 and
    // 2 become neighbours and duplicates, and no record is unique. With extraction 1 records 0, 1
    // and 2 match despite their different archives, and Y alone is unique.
    const std::vector<Rec> members = {Sized("X", 1), Sized("X", 1, "PK"), Sized("X", 1),
                                      Sized("Y", 1, "PK")};
    EXPECT_EQ(Found(members, "9", "y", 0), (std::vector<int>{0, 2}));
    EXPECT_EQ(Found(members, "9", "y", 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Found(members, "8", "y", 0), (std::vector<int>{}));
    EXPECT_EQ(Found(members, "8", "y", 1), (std::vector<int>{3}));
}

// The file-size question waits on row 14. Esc answers no, so the two B records are duplicates by
// name.
TEST_F(SortedReports, UniqueAndDuplicateScreens) {
    Catalog({Sized("A", 1), Sized("B", 1), Sized("B", 1)});
    Keys(Typed("08"));
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(14, 12, 68), "Use Filesize In Determining Duplicate/Unique Files? <Y/N>");
    EXPECT_TRUE(AllIn(12, 14, 52, Attr(2, 0)));

    FreshReportRun duplicates;
    duplicates.Catalog({Sized("A", 1), Sized("B", 1), Sized("B", 1)});
    duplicates.Keys(Typed("09"));
    duplicates.Keys(kEsc);  // Esc means no
    ASSERT_EQ(duplicates.Start(), std::nullopt);
    EXPECT_EQ(duplicates.ListedNames(), (Names{"B", "B"}));
}

// Answering "n" ignores size, so the B records of size 1 and 2 are both listed.
TEST_F(SortedReports, DuplicatesInPrint) {
    Catalog({Sized("A", 1), Sized("B", 1), Sized("B", 2)});
    Keys(Typed("09n"));
    Keys(kEnter);
    ASSERT_EQ(Start({"/R4"}), std::nullopt);
    EXPECT_EQ(
        ReadFile("VOLTARY.LST"),
        " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      1\r\n\r\n"
        "Listing of ALL Duplicate Files In The Catalog on Tue Mar 15,1994 at 10:30:45 AM"
        "\r\n\r\n"
        "- P a t h -Filename.ext  Volume ID  Archive   File Size    D a t e    Time Attr"
        "\r\n\r\n"
        "\\          B            DISK1       ........           1 Mar 15,1994 10:30    A\r\n"
        "\\          B            DISK1       ........           2 Mar 15,1994 10:30    A\r\n");

    // With no duplicates the message appears before the file dialog, so no Enter is scripted and
    // no listing file is made.
    FreshReportRun none;
    none.Catalog({Sized("A", 1), Sized("B", 1)});
    none.Keys(Typed("09n"));
    ASSERT_EQ(none.Start({"/R4"}), std::nullopt);
    EXPECT_TRUE(none.ShownDuringWait(14, "NO FILES FOUND"));
    EXPECT_FALSE(none.Exists("VOLTARY.LST"));  // the listing never started
}

}  // namespace
}  // namespace voltary::report_test
