/*
 * Checks ArcRead, the reader for ARC and PAK archives, against archives made by the arc tool and
 * against archives built byte by byte. Each check compares the returned count, table.success and
 * the member names in the fixed "NAME    .EXT" form. Where nomarch or lsar is installed, their
 * listings are compared with the same names.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_readers.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Bytes;
using testing::DosDate;
using testing::DosTime;
using testing::Names;

// Returns ArcRead's count of members matching `filespec`; the default "*.*" takes every member.
int Read(ArchiveDir& dir, const std::string& name, MemberTable& table,
         const std::string& filespec = "*.*") {
    return ArcRead(testing::Request(dir, name, table, filespec));
}

TEST(ArcRead, ArchiveOfTheArcTool) {
    // The test is skipped when arc is absent.
    REQUIRE_TOOL("arc");
    ArchiveDir dir;
    dir.Write("readme.txt", "hello\n");
    dir.Write("Guide.Text", "a guide\n");
    dir.Write("big.dat", std::string(20000, 'x'));  // crunched or squashed
    dir.Write("noext", "1234567");
    // A fixed modification time lets the members' DOS date and time be compared exactly.
    ASSERT_EQ(dir.Run("touch -d '2021-03-04 05:06:08' readme.txt Guide.Text big.dat noext"), 0);
    ASSERT_EQ(dir.Run("arc a T.ARC readme.txt Guide.Text big.dat noext >/dev/null"), 0);

    MemberTable table;
    EXPECT_EQ(Read(dir, "T.ARC", table), 4);
    EXPECT_TRUE(table.success);
    // arc keeps its members sorted by the names as given, upper case first.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"GUIDE   .TEX", "BIG     .DAT",
                                                      "NOEXT   .   ", "README  .TXT"}));
    // After sorting, index 1 is BIG.DAT and index 2 is NOEXT.
    EXPECT_EQ(table.members[1].size, 20000);
    EXPECT_EQ(table.members[2].size, 7);
    EXPECT_EQ(table.members[3].date, DosDate(2021, 3, 4));
    EXPECT_EQ(table.members[3].time, DosTime(5, 6, 8));

    if (testing::HaveTool("nomarch")) {
        std::vector<std::string> listed;
        for (const std::string& line : testing::Lines(dir, "nomarch -l T.ARC")) {
            const std::string name = line.substr(0, line.find_first_of(" \t"));
            // The first word of each nomarch line is brought to the fixed field form, and blank
            // lines are skipped.
            if (!name.empty()) listed.push_back(FixedFieldName(testing::NameField(name)));
        }
        EXPECT_EQ(Names(table), listed);
    }
    // "*.T*" matches GUIDE.TEX and README.TXT only, so the count is 2.
    EXPECT_EQ(Read(dir, "T.ARC", table, "*.T*"), 2);
}

// An entry: mark, method, 13-byte name, sizes, date, time, CRC; method 1 has no
// uncompressed size of its own.
Bytes& Entry(Bytes& b, unsigned method, const std::string& name, std::uint32_t compressed,
             std::uint32_t size, const std::string& data) {
    // The CRC is written as 0. The header is 1+1+13+4+2+2+2 = 25 bytes, and a method other than 1
    // adds a 4-byte size, making 29.
    b.U8(26).U8(method).Field(name, 13).U32(compressed).U16(DosDate(1989, 12, 31));
    b.U16(DosTime(23, 59, 58)).U16(0);
    if (method != 1) b.U32(size);
    return b.Raw(data);
}

TEST(ArcRead, PakAndHandWrittenArchives) {
    ArchiveDir dir;
    // Builds two entries with no closing mark, and each case appends its own ending.
    auto two = [] {
        Bytes b;
        Entry(b, 11, "crushed.exe", 4, 1000, "dddd");  // PAK's crushing
        return Entry(b, 1, "OLD.TXT", 5, 0, "stord");  // the old stored form, 25-byte header
    };
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        std::vector<std::string> names;
    } cases[] = {
        {"ends with mark and method 0",
         two().U8(26).U8(0).Str(),
         true,
         {"CRUSHED .EXE", "OLD     .TXT"}},
        {"mark and method at the very end",
         two().U8(26).U8(8).Str(),
         true,
         {"CRUSHED .EXE", "OLD     .TXT"}},
        {"no closing mark", two().Str(), false, {}},
        {"mark without method", two().U8(26).Str(), false, {}},
        {"something else after the data", two().U8(27).U8(0).Str(), false, {}},
        {"header cut short", two().U8(26).U8(2).Fill(10, 'n').Str(), false, {}},
        {"compressed size near 2^32",
         [] {
             Bytes b;
             // A compressed size of 0xFFFFFFFF points far past the end of the file, and the read
             // must fail.
             Entry(b, 2, "A", 0xFFFFFFFF, 1, "");
             return b.U8(26).U8(0).Str();
         }(),
         false,
         {}},
        {"only the end mark", Bytes().U8(26).U8(0).Str(), true, {}},
        {"empty file", "", false, {}},
        {"not an archive", "PK\x03\x04", false, {}},
    };
    // Every failing case expects a count of 0 and no names, even where both entries precede the
    // fault. Each case rewrites T.PAK and reads it into a fresh table.
    for (const auto& c : cases) {
        dir.Write("T.PAK", c.bytes);
        MemberTable table;
        EXPECT_EQ(Read(dir, "T.PAK", table), static_cast<int>(c.names.size())) << c.what;
        EXPECT_EQ(table.success, c.success) << c.what;
        EXPECT_EQ(Names(table), c.names) << c.what;
    }

    // The archive is rebuilt in its well-formed form for the size, stamp and lsar checks.
    dir.Write("T.PAK", two().U8(26).U8(0).Str());
    MemberTable table;
    ASSERT_EQ(Read(dir, "T.PAK", table), 2);
    if (testing::HaveTool("lsar")) {
        std::vector<std::string> listed;
        for (const std::string& name : testing::LsarNames(dir, "T.PAK"))
            listed.push_back(FixedFieldName(testing::NameField(name)));
        EXPECT_EQ(Names(table), listed);
    }
    EXPECT_EQ(table.members[0].size, 1000);
    EXPECT_EQ(table.members[1].size, 5);  // method 1: the compressed size is the size
    EXPECT_EQ(table.members[1].date, DosDate(1989, 12, 31));
    EXPECT_EQ(table.members[1].time, DosTime(23, 59, 58));
}

}  // namespace
}  // namespace voltary
