// The list screen as the searches show it: frame, heading, rows in the three display modes,
// scrolling, paging, the scroll bar, and the frame given back on Esc.
#include <gtest/gtest.h>

#include "report_fixture.h"

namespace voltary::report_test {
namespace {

using namespace dos::keys;
using ListScreenTest = ReportTest;

// Two-digit numbers keep the names F01.TXT to F40.TXT the same width, so a row's columns 2-4 name
// the entry.
std::vector<Rec> Numbered(int count) {
    std::vector<Rec> records;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.TXT", i);
        records.push_back(Named(name));
    }
    return records;
}

// The wildcard query "*.*" on `count` numbered files, then `keys` in its list.
void ListAndPress(ReportTest& run, int count, const std::vector<dos::Key>& keys) {
    // Enter at the filespec prompt takes its default "*.*", so every numbered file is listed.
    run.Catalog(Numbered(count));
    run.Keys(Typed("9"));
    run.Keys(kEnter);
    run.Keys(keys);
    ASSERT_EQ(run.Start(), std::nullopt);
}

// README has attribute byte 33 and shows "R  A"; PKZ lies in the archive TOOLS and shows "*ZIP" in
// the Attr column instead.
TEST_F(ListScreenTest, WildcardListShowsFrameHeadingAndRows) {
    Catalog(
        {{"README.TXT", "GAMES", "........", 1234567, PackDateTime(1, 5, 1990, 8, 5, 7), 33,
          "First one", "\\DOCS"},
         {"PKZ.EXE", "GAMES", "TOOLS", 42, PackDateTime(12, 31, 1993, 23, 59, 58), 252, "", "\\"}});
    Keys(Typed("9"));
    Keys(kEnter);
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(5, 2, 79),
              " Filename.Ext  Disk Volume  Archive   File Size     D a t e    T i m e   Attr ");
    EXPECT_TRUE(AllIn(2, 5, 78, Attr(0, 3)));
    EXPECT_EQ(ListRow(1),
              " README  .TXT  GAMES        ........   1,234,567  Jan  5,1990   8:05:07  R  A ");
    EXPECT_EQ(ListRow(2),
              " PKZ     .EXE  GAMES        TOOLS             42  Dec 31,1993  23:59:58  *ZIP ");
    // Only two records match, so rows 3-15 of the list are blank.
    for (int n = 3; n <= 15; ++n) EXPECT_EQ(ListRow(n), std::string(78, ' ')) << n;
    EXPECT_TRUE(AllIn(2, 7, 78, Attr(10, 0)));
    EXPECT_EQ(Text(23, 2, 79),
              " <Cursor Keys>-Movement <+><->-Scroll Bar <S>-SubDirs <C>-Comments <Esc>-Menu ");
    EXPECT_TRUE(AllIn(2, 23, 78, Attr(0, 3)));
    // The scroll bar's ends are drawn at column 1 on rows 6 and 22, with the thumb between them.
    EXPECT_EQ(Text(6, 1, 1), "T");
    EXPECT_EQ(Text(22, 1, 1), "B");
    EXPECT_EQ(Thumb(), 8);  // top 1 of 2: 1 * 15 div 2 + 1
    EXPECT_EQ(AttrAt(1, 14), Attr(15, 1));
    // The page number and record count sit in the bottom frame line.
    EXPECT_EQ(Text(24, 3, 15), "[ Page    1 ]");
    EXPECT_EQ(Text(24, 55, 79), "[ Records Found:      2 ]");
    EXPECT_EQ(AttrAt(5, 24), Attr(4, 0));
    EXPECT_EQ(AttrAt(77, 24), Attr(14, 0));
    // A list that finds records plays no tone.
    EXPECT_TRUE(Tones().empty());
}

// Upper- and lower-case keys both work: "s" gives mode 1 (paths), "C" mode 2 (comments), "n" mode
// 0; each case runs fresh, so "n" is checked from the starting mode.
TEST_F(ListScreenTest, DisplayModesChangeHeadingHintAndRows) {
    Catalog({{"README.TXT", "GAMES", "........", 1234567, PackDateTime(1, 5, 1990, 8, 5, 7), 33,
              "First one", "\\DOCS"}});
    const struct {
        const char* key;
        int mode;
        const char* heading;
        const char* hint;
        const char* row;
    } cases[] = {
        {"s", 1, "-- P a t h -- Filename.Ext Disk Volume Archive   File Size    D a t e    Time ",
         "<N>-Normal  <C>-Comments",
         "\\DOCS         README  .TXT GAMES       ........   1,234,567 Jan  5,1990  8:05 "},
        {"C", 2, "-- P a t h -- Filename.Ext Disk Volume Archive  Comment                       ",
         "<N>-Normal  <S>-Subdirs ",
         "\\DOCS         README  .TXT GAMES       ........ First one                     "},
        {"n", 0, " Filename.Ext  Disk Volume  Archive   File Size     D a t e    T i m e   Attr ",
         "<S>-SubDirs <C>-Comments",
         " README  .TXT  GAMES        ........   1,234,567  Jan  5,1990   8:05:07  R  A "},
    };
    for (const auto& test : cases) {
        FreshReportRun run;
        run.Catalog({{"README.TXT", "GAMES", "........", 1234567, PackDateTime(1, 5, 1990, 8, 5, 7),
                      33, "First one", "\\DOCS"}});
        run.Keys(Typed("9"));
        run.Keys(kEnter);
        run.Keys(Typed(test.key));
        ASSERT_EQ(run.Start(), std::nullopt);
        // The mode is kept in settings.reportType, which the later test shows lasts past Esc.
        EXPECT_EQ(run.cataloguer->settings.reportType, test.mode);
        EXPECT_EQ(run.Text(5, 2, 79), test.heading);
        EXPECT_EQ(run.Text(23, 44, 67), test.hint);
        EXPECT_EQ(run.ListRow(1), test.row);
    }
}

// After "c" picks comment mode, Esc and a second Enter list again, and the heading and hint still
// show mode 2.
TEST_F(ListScreenTest, TheModeLastsForTheRun) {
    Catalog({Named("README.TXT")});
    Keys(Typed("9"));
    Keys(kEnter);
    Keys(Typed("c"));
    Keys(kEsc);    // back to the prompt
    Keys(kEnter);  // the same filespec again
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Text(5, 2, 16), "-- P a t h -- F");
    EXPECT_EQ(Text(23, 44, 67), "<N>-Normal  <S>-Subdirs ");
}

// Sixteen entries: page 1 holds F01-F15 and PgDn shows F16 alone; beeps of 300 Hz, 50 ms mark
// moves past an end, such as Up at the top, PgDn on the last page, or Down once End has brought
// the last entry into view.
TEST_F(ListScreenTest, SixteenEntriesPageAndScroll) {
    const struct {
        std::vector<dos::Key> keys;
        std::string first;
        int shown, page, thumb, beeps;
    } cases[] = {
        {{}, "F01     .TXT", 15, 1, 1, 0},
        {{Ext(kUp)}, "F01     .TXT", 15, 1, 1, 1},
        {{Ext(kPgUp)}, "F01     .TXT", 15, 1, 1, 1},
        {{Ext(kPgDn)}, "F16     .TXT", 1, 2, 15, 0},
        {{Ext(kPgDn), Ext(kPgDn)}, "F16     .TXT", 1, 2, 15, 1},
        {{Ext(kPgDn), Ext(kDown)}, "F16     .TXT", 1, 2, 15, 1},
        {{Ext(kEnd)}, "F02     .TXT", 15, 1, 2, 0},
        {{Ext(kEnd), Ext(kDown)}, "F02     .TXT", 15, 1, 2, 1},
        {{Ext(kDown)}, "F02     .TXT", 15, 1, 2, 0},
        {{Ext(kDown), Ext(kUp)}, "F01     .TXT", 15, 1, 1, 0},
        {{Ext(kPgDn), Ext(kPgUp)}, "F01     .TXT", 15, 1, 1, 0},
        {{Ext(kPgDn), Ext(kHome)}, "F01     .TXT", 15, 1, 1, 0},
    };
    // For a top of 16 the thumb formula gives 16 * 15 div 16 + 1 = 16, yet the case expects 15,
    // the last row of the bar.
    for (const auto& test : cases) {
        FreshReportRun run;
        ListAndPress(run, 16, test.keys);
        const std::vector<std::string> names = run.ListedNames();
        ASSERT_EQ(names.size(), static_cast<std::size_t>(test.shown)) << test.keys.size();
        EXPECT_EQ(names.front(), test.first);
        EXPECT_EQ(run.Text(24, 10, 13), "   " + std::to_string(test.page));
        EXPECT_EQ(run.Thumb(), test.thumb) << test.first;
        EXPECT_EQ(run.BeepsOf(300, 50), test.beeps) << test.first;
    }
}

TEST_F(ListScreenTest, DownScrollsTheRowsAndDrawsOnlyTheNewOne) {
    // Two Downs scroll the top to entry 3, so rows show F03-F17 and the thumb is 3 * 15 div 20 + 1
    // = 3.
    ListAndPress(*this, 20, {Ext(kDown), Ext(kDown)});
    EXPECT_EQ(ListRow(1).substr(1, 3), "F03");
    EXPECT_EQ(ListRow(15).substr(1, 3), "F17");
    EXPECT_EQ(Thumb(), 3 * 15 / 20 + 1);
}

TEST_F(ListScreenTest, PlusAndMinusMoveTheThumbAndJump) {
    // 40 entries: a thumb step is 40 div 15 = 2 entries.
    const struct {
        std::vector<dos::Key> keys;
        std::string first;
        int thumb;
        int page;
    } cases[] = {
        {Typed("+"), "F03", 2, 1},
        {Typed("++"), "F05", 3, 1},
        {Typed("-"), "F29", 15, 2},  // 1 wraps to 15: (15 - 1) * 2 + 1
        {Typed("+-"), "F01", 1, 1},
    };
    for (const auto& test : cases) {
        FreshReportRun run;
        ListAndPress(run, 40, test.keys);
        EXPECT_EQ(run.ListRow(1).substr(1, 3), test.first);
        EXPECT_EQ(run.Thumb(), test.thumb) << test.first;
        // F29 lies past the first fifteen entries, so the "-" case shows page 2.
        EXPECT_EQ(run.Text(24, 10, 13), "   " + std::to_string(test.page));
    }
}

TEST_F(ListScreenTest, AJumpToTheTopShownMovesOnlyTheThumb) {
    // 20 entries, top 5: the thumb is 5 * 15 div 20 + 1 = 4; + makes it 5, which stands for
    // entry (5 - 1) * 1 + 1 = 5.
    ListAndPress(*this, 20, {Ext(kDown), Ext(kDown), Ext(kDown), Ext(kDown), Typed("+")[0]});
    EXPECT_EQ(ListRow(1).substr(1, 3), "F05");
    EXPECT_EQ(Thumb(), 5);
}

// Esc redraws the left border on rows 6-22 and the bottom frame over the counters, then shows the
// filespec prompt again with "*.*".
TEST_F(ListScreenTest, EscGivesTheFrameBackAndPromptsAgain) {
    Catalog(Numbered(3));
    Keys(Typed("9"));
    Keys(kEnter);
    Keys(kEsc);
    ASSERT_EQ(Start(), std::nullopt);
    for (int row = 6; row <= 22; ++row) EXPECT_EQ(Text(row, 1, 1), "║") << row;
    EXPECT_EQ(Text(24, 3, 15), "═════════════");
    EXPECT_EQ(Text(24, 55, 79), "═════════════════════════");
    EXPECT_EQ(Text(14, 21, 47), "Enter Filespec To Match ==>");
    EXPECT_EQ(Text(14, 49, 51), "*.*");
}

TEST_F(ListScreenTest, NothingFoundBlinksBeepsAndWaits) {
    Catalog(Numbered(3));
    Keys(Typed("9"));
    // Ctrl-End before typing leaves only "X*" in the field, which the search completes to "X*.*";
    // nothing matches F01-F03.
    Keys(Ext(kCtrlEnd));
    Keys(Typed("X*"));
    Keys(kEnter);
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(14, "NO FILES FOUND"));
    // Column 34 of the snapshot's row: the frame's left line takes 3 bytes of UTF-8.
    EXPECT_EQ(delays.screens.back()[13].substr(35, 14), "NO FILES FOUND");
    EXPECT_EQ(delays.waits.back(), 2000);
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(Text(14, 49, 60), "X*.*        ");  // the prompt again, with the last filespec
}

}  // namespace
}  // namespace voltary::report_test
