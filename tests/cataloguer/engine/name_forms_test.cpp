#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_names.h"
#include "cataloguer/engine/member_table.h"

namespace voltary {
namespace {

using testing::DosDate;

std::vector<std::uint8_t> FieldOf(const std::string& text, std::size_t width = 13) {
    std::vector<std::uint8_t> field(text.begin(), text.end());
    field.resize(width, 0);
    return field;
}

TEST(NameForms, FixedField) {
    const struct {
        std::string field;
        std::string name;
    } cases[] = {
        {"readme.txt", "README  .TXT"},
        {"MAKEFILE", "MAKEFILE.   "},
        {"LONGERNAME.C", "LONGERNA.C  "},  // base cut to 8 at the "."
        {"A.B.C", "A       .C  "},         // every "." fits what came before to 8 again
        {"ab", "AB      .   "},
        {"", "        .   "},
        {std::string("AB\0CD.TXT", 9), "AB      .   "},  // ends at the first byte 0
        {"ABCDEFGHIJKLM", "ABCDEFGHIJKL"},               // no 0 in the field: 12 characters
        {"x.toolong", "X       .TOO"},
    };
    for (const auto& c : cases) EXPECT_EQ(FixedFieldName(FieldOf(c.field)), c.name) << c.field;
}

TEST(NameForms, PathName) {
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {"readme.txt", "readme  .txt"},  // case stays
        {"docs/Guide.Text", "Guide   .Tex"},
        {"a\\b\\c.d", "c       .d  "},
        {"noext", "noext   .   "},
        {"averyverylongname.x", "averyver.x  "},
        {"archive.tar.gz", "archive .tar"},  // from the first "."
        {".profile", "        .pro"},
        {"dir/", "        .   "},
        // Only the first 255 characters count, so a long path loses its tail.
        {std::string(250, 'd') + "/abcdefghij.k", "abcd    .   "},
    };
    for (const auto& c : cases) EXPECT_EQ(PathName(c.path), c.name) << c.path;
}

// The DOS member names that every path-name reader makes, and the UTF-8 tests they rest on.
TEST(NameForms, DosMemberNames) {
    EXPECT_EQ(DosMemberName("docs/Guide.Text"), "GUIDE   .TEX");
    EXPECT_EQ(DosMemberName("r\x82sum\x82.doc"), "R\x82SUM\x82  .DOC");  // only a to z change
    const struct {
        std::string utf8, cp437;
        bool beyondAscii;
    } cases[] = {
        {"plain.txt", "plain.txt", false},
        {"R\xC3\xA9sum\xC3\xA9", "R\x82sum\x82", true},
        {"\xE2\x82\xAC\xCE\xB2\xE2\x95\x94", "_\xE1\xC9", true},  // euro sign, beta, box corner
        {"\xF0\x9F\x98\x80.png", "_.png", true},                  // outside the BMP
        {"\x82t\x82", "\x82t\x82", false},                        // not UTF-8: kept
        {"\xC3\xA9\xC3", "\x82\xC3", false},                      // cut inside a character
        {"\xC0\xAF", "\xC0\xAF", false},                          // overlong form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8NameToCp437(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(IsUtf8BeyondAscii(c.utf8), c.beyondAscii) << c.utf8;
    }
}

TEST(NameForms, CommentCleanUp) {
    EXPECT_EQ(CleanComment("plain text"), "plain text");
    EXPECT_EQ(CleanComment("line one\r\nline two"), "line one");
    EXPECT_EQ(CleanComment("\nstarts with a line end"), "");
    EXPECT_EQ(CleanComment("tab\there"), "tab");
    EXPECT_EQ(CleanComment("del\x7Fhere"), "del");
    EXPECT_EQ(CleanComment("high \x80\xFF kept"), "high \x80\xFF kept");
}

TEST(NameForms, LbrDayNumbers) {
    const struct {
        unsigned day;
        int year, month, dayOfMonth;
    } cases[] = {
        // 1978 and 1979 are held to the first DOS day (the scan keeps the time).
        {1, 1980, 1, 1},
        {365, 1980, 1, 1},
        {366, 1980, 1, 1},
        {730, 1980, 1, 1},
        {731, 1980, 1, 1},
        {732, 1980, 1, 2},
        {790, 1980, 2, 29},
        {730 + 366, 1980, 12, 31},       // day 366 of a leap year
        {1156, 1981, 3, 1},              // February 1981 has 28 days again
        {731 + 7305 + 59, 2000, 2, 29},  // 2000 is divisible by 400: a leap year
    };
    for (const auto& c : cases)
        EXPECT_EQ(LbrDosDate(static_cast<std::uint16_t>(c.day)),
                  DosDate(c.year, c.month, c.dayOfMonth))
            << c.day;

    // Day 0 (no date) is no later than the first DOS day either.
    EXPECT_LE(LbrDosDate(0), DosDate(1980, 1, 1));
    // 2100 is no leap year; past 2099 there is no date.
    int lastDay = 0;
    for (int y = 1978; y <= 2099; ++y)
        lastDay += (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366 : 365;
    EXPECT_EQ(LbrDosDate(static_cast<std::uint16_t>(lastDay)), DosDate(2099, 12, 31));
    EXPECT_EQ(LbrDosDate(static_cast<std::uint16_t>(lastDay + 1)), 0);
    EXPECT_EQ(LbrDosDate(65535), 0);
}

TEST(MemberFrame, LimitCountsMembersBeforeTheFilespec) {
    MemberTable table;
    std::vector<int> figures;
    const FilesFoundUpdate update = [&](int n) { figures.push_back(n); };
    MemberCollector members(table, "M05*.*", update);
    for (int i = 0; i < 600; ++i) {
        char name[13];
        std::snprintf(name, sizeof name, "M%04d   .DAT", i);
        members.Offer(name, i, 0, 0, "");
    }
    EXPECT_EQ(members.Finish(true), 12);  // M0500-M0511: the members after the 512th are skipped
    EXPECT_TRUE(table.success);
    EXPECT_EQ(table.members[0].name.str(), "M0500   .DAT");
    EXPECT_EQ(table.members[11].size, 511);
    ASSERT_EQ(figures.size(), 600u);  // after each member, filtered or skipped
    EXPECT_EQ(figures[499], 0);
    EXPECT_EQ(figures[500], 1);
    EXPECT_EQ(figures.back(), 12);

    MemberCollector all(table, "*.*", nullptr);
    for (int i = 0; i < 600; ++i) all.Offer("A       .B  ", i, 0, 0, "");
    EXPECT_EQ(all.Finish(true), 512);
    EXPECT_EQ(table.members[511].size, 511);

    MemberCollector failed(table, "*.*", nullptr);
    failed.Offer("A       .B  ", 1, 0, 0, "");
    EXPECT_EQ(failed.Finish(false), 0);
    EXPECT_EQ(table.count, 0);
    EXPECT_FALSE(table.success);
}

}  // namespace
}  // namespace voltary
