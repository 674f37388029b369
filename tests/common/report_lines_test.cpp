/*
 * Checks the header and listing lines of report formats 0, 1 and 2. Each format lays the record
 * out in fixed columns. Format 0 gives path, name, volume, archive, size, date, time and
 * attributes, format 1 swaps the last four for the comment, and format 2 has all of them. Records
 * come from Record with one fixed date.
 */
#include "common/report_lines.h"

#include <gtest/gtest.h>

#include "common/text_forms.h"

namespace voltary {
namespace {

CatalogRecord Record(const char* name, const char* subdirectory, const char* volume,
                     const char* archive, std::int32_t size, std::uint8_t attr,
                     const char* comment) {
    CatalogRecord r;
    r.fileName.assign(name);
    r.subdirectory.assign(subdirectory);
    r.volumeId.assign(volume);
    r.archiveId.assign(archive);
    r.fileSize = size;
    // Arguments are month, day, year, hour, minute, second, so every line shows "Jan  5,1990
    // 8:05"; the seconds are not shown.
    r.dateTime = PackDateTime(1, 5, 1990, 8, 5, 7);
    // Attribute 0x21 shows as "R  A"; the archive kind kKindZip shows as "*ZIP" in the same
    // column.
    r.attr = attr;
    r.comment.assign(comment);
    return r;
}

TEST(ColumnHeaderLine, EachFormat) {
    EXPECT_EQ(ColumnHeaderLine(0),
              "- P a t h -Filename.ext  Volume ID  Archive   File Size    D a t e    Time Attr");
    EXPECT_EQ(ColumnHeaderLine(1), "-- P a t h --Filename.ext  Volume ID  Archive   Comment");
    EXPECT_EQ(ColumnHeaderLine(2),
              "-- P a t h --Filename.ext  Volume ID  Archive    File Size    D a t e    Time "
              "Attr Comment");
}

TEST(ListingLine, EachFormat) {
    // The size 1234567 prints with commas as 1,234,567, one column further right in format 2 than
    // in format 0.
    const CatalogRecord file = Record("README  .TXT", "\\DOCUMENTS   ", "DISK1      ", "........",
                                      1234567, 0x21, "read me first");
    const CatalogRecord member =
        Record("A       .B  ", "~UTIL        ", "GAMES 2    ", "PKZ", 5, kKindZip, "");
    const struct {
        const CatalogRecord& record;
        int format;
        const char* line;
    } cases[] = {
        {file, 0,
         "\\DOCUMENTS README  .TXT DISK1       ........   1,234,567 Jan  5,1990  8:05 R  A"},
        {member, 0,
         "~UTIL      A       .B   GAMES 2     PKZ                5 Jan  5,1990  8:05 *ZIP"},
        {file, 1, "\\DOCUMENTS   README  .TXT DISK1       ........  read me first"},
        {member, 1, "~UTIL        A       .B   GAMES 2     PKZ       "},
        {file, 2,
         "\\DOCUMENTS   README  .TXT DISK1       ........    1,234,567 Jan  5,1990  8:05 R  A "
         "read me first"},
        {member, 2,
         "~UTIL        A       .B   GAMES 2     PKZ                 5 Jan  5,1990  8:05 *ZIP "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListingLine(c.record, c.format), c.line) << "format " << c.format;
}

TEST(ListingLine, CommentImportColumnsOfFormatTwo) {
    const CatalogRecord r =
        Record("LONGNAME.EXE", "\\           ", "VOLUME12345", "ARCHIVE8", 999999999, 0, "X");
    const std::string line = ListingLine(r, 2);
    EXPECT_EQ(line.substr(13, 12), "LONGNAME.EXE");  // columns 14 to 25
    EXPECT_EQ(line.substr(26, 11), "VOLUME12345");   // columns 27 to 37
    EXPECT_EQ(line.substr(83), "X");                 // column 84 on
}

TEST(ListingLine, ShortFieldsArePaddedLongOnesCut) {
    // Short fields are padded with blanks: the path to 11 columns in format 0, "A.B" to 12 plus a
    // separating blank, and so on.
    CatalogRecord r = Record("A.B", "\\", "V", "", 0, 0, "");
    // Date-time 0 gives "  0,1980" with no month name and " 0:00", and attribute 0 gives four
    // blanks.
    r.dateTime = 0;
    EXPECT_EQ(ListingLine(r, 0), "\\" + std::string(10, ' ') + "A.B" + std::string(10, ' ') + "V" +
                                     std::string(11 + 9 + 10, ' ') + "0   0,1980  0:00     ");
    r.subdirectory.assign("\\ABCDEFGHIJKL");
    // A longer path is cut to its first 11 characters in format 0.
    EXPECT_EQ(ListingLine(r, 0).substr(0, 11), "\\ABCDEFGHIJ");
}

}  // namespace
}  // namespace voltary
