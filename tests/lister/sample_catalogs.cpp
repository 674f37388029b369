/*
 * Defines the sample data the lister tests share: the records of catalogs VOLTARY and SORTS, their
 * listing lines in each printer format, and builders for the expected report text. Records and
 * lines are parallel, so a MainRecord or SortsRecord index picks the same entry from both. Tests
 * pass index lists through Pick to get the expected lines. WriteSamples stores the records as
 * catalog bytes under the sandbox's C:\CAT, together with a two-volume summary.
 */
#include "sample_catalogs.h"

namespace volview_test {

// The order must match MainRecord, since tests index this by kDoc to kZed. Fields follow Rec:
// name, subdirectory, volume, archive, size, packed date, attribute code and comment. The three
// GAME.EXE records share a name and a date but differ in volume. DISK3's size of 99,999 sets it
// apart once /SIZE joins the duplicate test.
const std::vector<Rec> kMain = {
    {"DOC     .TXT", "\\            ", "DISK1      ", "........", 1234, Packed(1990, 1, 5, 8, 5, 7),
     0x20, "Read me"},
    {"GAME    .EXE", "\\GAMES       ", "DISK1      ", "........", 120000,
     Packed(1991, 3, 15, 14, 30, 0), 0x21, ""},
    {"GAME    .EXE", "\\GAMES       ", "DISK2      ", "........", 120000,
     Packed(1991, 3, 15, 14, 30, 0), 0x21, "the game"},
    {"GAME    .EXE", "\\GAMES       ", "DISK3      ", "........", 99999,
     Packed(1991, 3, 15, 14, 30, 0), 0x21, ""},
    {"NOTES   .DOC", "~WORK        ", "MY DISK    ", "PKZ", 5000, Packed(1995, 12, 31, 23, 59, 58),
     252, "notes on work"},
    {"PKZ     .ZIP", "~WORK        ", "MY DISK    ", "........", 2000000,
     Packed(1995, 12, 31, 23, 0, 0), 0x20, "archive"},
    {"ZED     .   ", "\\            ", "OL2        ", "........", 0, Packed(1980, 1, 1, 0, 0, 0),
     0x07, "zed"},
};

// Indexed [format][record]. Format 0 has an 11-wide path with size, date, time and Attr; format 1
// has a 13-wide path and the comment; format 2 has both. Times drop the seconds: 23:59:58 shows as
// 23:59 and 8:05:07 as 8:05. The Attr texts pair with the codes in kMain, for example 0x21 as "R
// A" and 0x07 as "RHS".
const std::vector<std::string> kMainLines[3] = {
    {
        "\\          DOC     .TXT DISK1       ........       1,234 Jan  5,1990  8:05    A",
        "\\GAMES     GAME    .EXE DISK1       ........     120,000 Mar 15,1991 14:30 R  A",
        "\\GAMES     GAME    .EXE DISK2       ........     120,000 Mar 15,1991 14:30 R  A",
        "\\GAMES     GAME    .EXE DISK3       ........      99,999 Mar 15,1991 14:30 R  A",
        "~WORK      NOTES   .DOC MY DISK     PKZ            5,000 Dec 31,1995 23:59 *ZIP",
        "~WORK      PKZ     .ZIP MY DISK     ........   2,000,000 Dec 31,1995 23:00    A",
        "\\          ZED     .    OL2         ........           0 Jan  1,1980  0:00 RHS ",
    },
    {
        "\\            DOC     .TXT DISK1       ........  Read me",
        "\\GAMES       GAME    .EXE DISK1       ........  ",
        "\\GAMES       GAME    .EXE DISK2       ........  the game",
        "\\GAMES       GAME    .EXE DISK3       ........  ",
        "~WORK        NOTES   .DOC MY DISK     PKZ       notes on work",
        "~WORK        PKZ     .ZIP MY DISK     ........  archive",
        "\\            ZED     .    OL2         ........  zed",
    },
    {
        "\\            DOC     .TXT DISK1       ........        1,234 Jan  5,1990  8:05    A Read "
        "me",
        "\\GAMES       GAME    .EXE DISK1       ........      120,000 Mar 15,1991 14:30 R  A ",
        "\\GAMES       GAME    .EXE DISK2       ........      120,000 Mar 15,1991 14:30 R  A the "
        "game",
        "\\GAMES       GAME    .EXE DISK3       ........       99,999 Mar 15,1991 14:30 R  A ",
        "~WORK        NOTES   .DOC MY DISK     PKZ             5,000 Dec 31,1995 23:59 *ZIP notes "
        "on work",
        "~WORK        PKZ     .ZIP MY DISK     ........    2,000,000 Dec 31,1995 23:00    A "
        "archive",
        "\\            ZED     .    OL2         ........            0 Jan  1,1980  0:00 RHS  zed",
    },
};

// The records are chosen so each sort key gives its own order. Volumes ALPHA and MIKE repeat, the
// two apple comments differ only in case, and archives SRC and SR test how archive and name join.
// The dates straddle a year end and reach 2044.
const std::vector<Rec> kSorts = {
    {"ALPHA   .TXT", "\\DOCS        ", "ZULU       ", "........", 10, Packed(2023, 1, 1, 0, 0, 0),
     0x20, "zebra"},
    {"BRAVO   .C  ", "~SRC         ", "ALPHA      ", "SRC", 20, Packed(1985, 2, 3, 4, 5, 6), 254,
     ""},
    {"CHARLIE .BAT", "\\            ", "MIKE       ", "........", 30,
     Packed(2022, 12, 31, 23, 59, 59), 0x01, "Apple"},
    {"DELTA   .   ", "~DEEP        ", "ALPHA      ", "SR", 40, Packed(1980, 1, 1, 0, 0, 0), 249,
     "lead blank"},
    {"ECHO    .TXT", "\\DOCS        ", "MIKE       ", "........", 50, Packed(2044, 9, 9, 9, 9, 9),
     0x20, "apple"},
};

// Same layout as kMainLines, in the order of SortsRecord.
const std::vector<std::string> kSortsLines[3] = {
    {
        "\\DOCS      ALPHA   .TXT ZULU        ........          10 Jan  1,2023  0:00    A",
        "~SRC       BRAVO   .C   ALPHA       SRC               20 Feb  3,1985  4:05 *ARC",
        "\\          CHARLIE .BAT MIKE        ........          30 Dec 31,2022 23:59 R   ",
        "~DEEP      DELTA   .    ALPHA       SR                40 Jan  1,1980  0:00 *ZOO",
        "\\DOCS      ECHO    .TXT MIKE        ........          50 Sep  9,2044  9:09    A",
    },
    {
        "\\DOCS        ALPHA   .TXT ZULU        ........  zebra",
        "~SRC         BRAVO   .C   ALPHA       SRC       ",
        "\\            CHARLIE .BAT MIKE        ........  Apple",
        "~DEEP        DELTA   .    ALPHA       SR        lead blank",
        "\\DOCS        ECHO    .TXT MIKE        ........  apple",
    },
    {
        "\\DOCS        ALPHA   .TXT ZULU        ........           10 Jan  1,2023  0:00    A zebra",
        "~SRC         BRAVO   .C   ALPHA       SRC                20 Feb  3,1985  4:05 *ARC ",
        "\\            CHARLIE .BAT MIKE        ........           30 Dec 31,2022 23:59 R    Apple",
        "~DEEP        DELTA   .    ALPHA       SR                 40 Jan  1,1980  0:00 *ZOO lead "
        "blank",
        "\\DOCS        ECHO    .TXT MIKE        ........           50 Sep  9,2044  9:09    A apple",
    },
};

// Indexed by printer format, matching the line layouts in the tables above.
const char* const kColumnHeader[3] = {
    "- P a t h -Filename.ext  Volume ID  Archive   File Size    D a t e    Time Attr",
    "-- P a t h --Filename.ext  Volume ID  Archive   Comment",
    "-- P a t h --Filename.ext  Volume ID  Archive    File Size    D a t e    Time Attr Comment",
};

// Builds the banner with the catalog name, which callers pass padded to eight characters as in
// "VOLTARY ", then an empty line, the title and another empty line. The report's leading empty
// line is left to the caller.
std::string Header(const std::string& titleLine, const std::string& catalog) {
    return "        ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: " + catalog + "\n\n" + titleLine +
           "\n\n";
}

std::string FileReport(const std::string& titleLine, int format,
                       const std::vector<std::string>& lines, const std::string& catalog) {
    // Adds the column header of the format, an empty line, and each line with its newline; an
    // empty list gives the headers alone, as for a report that matched nothing.
    std::string text = Header(titleLine, catalog) + kColumnHeader[format] + "\n\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void WriteSamples(const Sandbox& sandbox) {
    sandbox.Write("c/CAT/VOLTARY.DTA", CatalogBytes(kMain));
    sandbox.Write("c/CAT/SORTS.DTA", CatalogBytes(kSorts));
    sandbox.Write(
        "c/CAT/VOLTARY.SUM",
        SummaryBytes({{"DISK1", Packed(1990, 1, 5, 0, 0, 0), 1457664, 200000, 12, 1213952},
                      {"EMPTY", Packed(2001, 11, 30, 0, 0, 0), 362496, 0, 0, 362496}}));
}

}  // namespace volview_test
