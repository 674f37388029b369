/*
 * Checks the LHarc/LArc reader on archives that jlha makes at test time and on level-0 and level-2
 * headers written byte by byte. Where lhasa or lsar is installed, the names are also compared with
 * their listings. Level0 and Level2 build headers field by field, so each case can cut or skew one
 * value. The cases pin down which headers end the listing quietly and which fail, how level-2 Unix
 * stamps become local DOS dates, and what happens when the file changes while it is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_names.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Bytes;
using testing::DosDate;
using testing::DosTime;
using testing::Names;
using testing::TimeZone;

int Read(ArchiveDir& dir, const std::string& name, MemberTable& table,
         const FilesFoundUpdate& update = nullptr) {
    return LharcRead(testing::Request(dir, name, table, "*.*", update));
}

// Names from lhasa's listing (what follows the six columns up to the time stamp) as DOS
// member names, directories left out.
std::vector<std::string> ListedByLhasa(ArchiveDir& dir, const std::string& archive) {
    std::vector<std::string> names;
    for (const std::string& line : testing::Lines(dir, "lhasa l " + archive)) {
        // Only lines that start with "[" list entries, and those ending in "/" are directories.
        // The starts-with test runs first, so back() is never taken on an empty line.
        if (line.rfind("[", 0) != 0 || line.back() == '/') continue;
        std::size_t at = 0;
        // Each pass skips the spaces before a column and then the column itself, leaving at on the
        // space after the sixth column. An npos from either find ends the loop, and that line is
        // dropped.
        for (int column = 0; column < 6 && at != std::string::npos; ++column) {
            at = line.find_first_not_of(' ', at);
            at = line.find(' ', at);
        }
        if (at != std::string::npos) names.push_back(DosMemberName(line.substr(at + 1)));
    }
    return names;
}

TEST(LharcRead, HeaderLevelsOfTodaysTool) {
    REQUIRE_TOOL("jlha");
    ArchiveDir dir;
    dir.Write("readme.txt", "hello\n");
    dir.Write("docs/Guide.Text", "a guide\n");
    dir.Write("b.dat", std::string(5000, 'x'));  // compressed
    // 4 March 2021 05:06:08 UTC.
    ASSERT_EQ(dir.Run("touch -d @1614834368 readme.txt docs docs/Guide.Text b.dat"), 0);
    std::uint16_t localDate = 0, localTime = 0;
    dir.DosStamp("readme.txt", localDate, localTime);

    // The same inputs are archived once per header level, and every level must list the same way.
    for (const int level : {0, 1, 2}) {
        const std::string name = "L" + std::to_string(level) + ".LZH";
        ASSERT_EQ(dir.Run("jlha c" + std::to_string(level) + "q " + name +
                          " readme.txt docs b.dat >/dev/null 2>&1"),
                  0);
        MemberTable table;
        EXPECT_EQ(Read(dir, name, table), 3) << name;
        EXPECT_TRUE(table.success) << name;
        // The directory entry "docs/" is no member.
        EXPECT_EQ(Names(table),
                  (std::vector<std::string>{"README  .TXT", "GUIDE   .TEX", "B       .DAT"}))
            << name;
        // Sizes are the original lengths; b.dat's 5000 bytes are stored compressed.
        EXPECT_EQ(table.members[0].size, 6) << name;
        EXPECT_EQ(table.members[2].size, 5000) << name;
        // Level 2 stores seconds since 1970 UTC; in local time they read as the DOS time
        // stamps of levels 0 and 1 do.
        EXPECT_EQ(table.members[1].date, localDate) << name;
        EXPECT_EQ(table.members[1].time, localTime) << name;
        if (testing::HaveTool("lhasa")) {
            EXPECT_EQ(Names(table), ListedByLhasa(dir, name)) << name;
        }
    }
}

// A level-0 header as LHarc and LArc write it.
Bytes& Level0(Bytes& b, const std::string& name, const std::string& method,
              std::uint32_t compressed, std::uint32_t size, const std::string& data = "") {
    // The size byte counts everything after the size and checksum bytes: method 5, two sizes 4+4,
    // time and date 2+2, attribute, level, name length, name and a 2-byte CRC. That is 22 plus the
    // name, so FIRST.COM gives 31 and a 33-byte header before its data.
    b.U8(22 + static_cast<unsigned>(name.size())).U8(0).Raw(method).U32(compressed).U32(size);
    b.U16(DosTime(10, 20, 30)).U16(DosDate(1991, 7, 8)).U8(0x20).U8(0);
    return b.U8(static_cast<unsigned>(name.size())).Raw(name).U16(0).Raw(data);
}

TEST(LharcRead, LarcAndTheEndOfTheListing) {
    ArchiveDir dir;
    // The lambda builds a fresh Bytes for each case because the cases append to what it returns.
    auto two = [] {
        Bytes b;
        Level0(b, "FIRST.COM", "-lz5-", 3, 10, "abc");
        Level0(b, "SECOND", "-lzs-", 0, 0);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        std::vector<std::string> names;
    } cases[] = {
        {"members up to the end of the file", two().Str(), true, {"FIRST   .COM", "SECOND  .   "}},
        {"end byte 0", two().U8(0).Str(), true, {"FIRST   .COM", "SECOND  .   "}},
        {"header size below 20",
         two().U8(19).Fill(40, 'z').Str(),
         true,
         {"FIRST   .COM", "SECOND  .   "}},
        {"header size 0 first", Bytes().U8(0).Fill(50, 'z').Str(), true, {}},
        {"empty file", "", true, {}},
        {"header cut short", two().U8(30).Fill(10, 'z').Str(), false, {}},
        {"name cut short", two().U8(40).Fill(20, 'z').U8(200).Fill(5, 'n').Str(), false, {}},
        {"directory entry",
         [] {
             Bytes b;
             // An -lhd- entry is a directory and is not entered.
             Level0(b, "DIR", "-lhd-", 0, 0);
             return Level0(b, "A.B", "-lh0-", 1, 1, "x").Str();
         }(),
         true,
         {"A       .B  "}},
        // A size near 2^32 points past the end: the listing ends there with what was read.
        {"compressed size near 2^32",
         [] {
             Bytes b;
             Level0(b, "A.B", "-lh5-", 0xFFFFFFF0, 1);
             return Level0(b, "C.D", "-lh5-", 1, 1, "x").Str();
         }(),
         true,
         {"A       .B  "}},
    };
    // A header size under 20 (0 included), or the end of the file, ends the listing with success.
    // A header or name running past the end fails. In the name case, size byte 40 is followed by
    // 20 filler bytes, which puts 200 on the name-length byte at offset 21.
    for (const auto& c : cases) {
        dir.Write("T.LZS", c.bytes);
        MemberTable table;
        EXPECT_EQ(Read(dir, "T.LZS", table), static_cast<int>(c.names.size())) << c.what;
        EXPECT_EQ(table.success, c.success) << c.what;
        EXPECT_EQ(Names(table), c.names) << c.what;
    }

    dir.Write("T.LZS", two().Str());
    MemberTable table;
    ASSERT_EQ(Read(dir, "T.LZS", table), 2);
    if (testing::HaveTool("lsar")) {
        std::vector<std::string> listed;
        for (const std::string& name : testing::LsarNames(dir, "T.LZS"))
            listed.push_back(DosMemberName(name));
        EXPECT_EQ(Names(table), listed);
    }
    // The size is the original 10 bytes, not the 3 stored.
    EXPECT_EQ(table.members[0].size, 10);
    EXPECT_EQ(table.members[0].date, DosDate(1991, 7, 8));
    EXPECT_EQ(table.members[0].time, DosTime(10, 20, 30));
    EXPECT_EQ(table.members[0].comment.length, 0);
}

// A level-2 header: 16-bit size of the whole header, extensions holding the name.
std::string Level2(const std::vector<std::pair<unsigned, std::string>>& extensions,
                   int sizeAdjust = 0, std::uint32_t stamp = 1614834368) {
    // Each extension is its type byte, its data and a 2-byte placeholder for the next extension's
    // size.
    Bytes ext;
    for (const auto& [type, data] : extensions) ext.U8(type).Raw(data).U16(0);
    // Each extension's size is stored in the field before it.
    std::string e = ext.Str();
    std::vector<unsigned> sizes;
    for (const auto& x : extensions) sizes.push_back(static_cast<unsigned>(x.second.size() + 3));
    sizes.push_back(0);
    // Steps to the end of each extension and writes the next extension's size there, low byte
    // first. The last one gets the 0 pushed above, which ends the chain; for {1, "a.b"} the
    // extension size is 6 and its placeholder holds 0.
    std::size_t at = 0;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        at += sizes[i];
        e[at - 2] = static_cast<char>(sizes[i + 1] & 0xFF);
        e[at - 1] = static_cast<char>(sizes[i + 1] >> 8);
    }
    Bytes b;
    // 26 is the fixed part: 2-byte size, 5-byte method, two 4-byte sizes, 4-byte stamp, attribute,
    // level, 2-byte CRC, one more byte and the first extension's 2-byte size.
    const unsigned total = 26 + static_cast<unsigned>(e.size());
    // sizeAdjust skews only the stored size, so a case can make it disagree with the bytes that
    // follow.
    b.U16(static_cast<unsigned>(static_cast<int>(total) + sizeAdjust)).Raw("-lh0-").U32(1).U32(1);
    b.U32(stamp).U8(0x20).U8(2).U16(0).U8('U');
    b.U16(extensions.empty() ? 0 : sizes[0]);
    return b.Raw(e).Raw("x").Str();
}

TEST(LharcRead, LevelTwoHeadersWrittenByHand) {
    ArchiveDir dir;
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        std::vector<std::string> names;
    } cases[] = {
        {"name and directory",
         Level2({{0, "cc"}, {2, "dir\xFF"}, {1, "File.Name"}}) + std::string(1, 0),
         true,
         {"FILE    .NAM"}},
        {"two headers",
         Level2({{1, "a.b"}}) + Level2({{1, "c.d"}}),
         true,
         {"A       .B  ", "C       .D  "}},
        {"header size below its base", Level2({{1, "a.b"}}, -12), false, {}},
        {"extension past the header", Level2({{1, "a.b"}}, -2), false, {}},
    };
    // With {1, "a.b"} the header is 32 bytes. A size of 20 falls under the 26-byte base, and a
    // size of 30 leaves the 6-byte extension running past the header; both fail. The directory
    // extension does not enter the DOS name, and a trailing 0 byte ends the listing.
    for (const auto& c : cases) {
        dir.Write("T.LZH", c.bytes);
        MemberTable table;
        Read(dir, "T.LZH", table);
        EXPECT_EQ(table.success, c.success) << c.what;
        EXPECT_EQ(Names(table), c.names) << c.what;
    }
}

// Level-2 stamps are unsigned seconds since 1970 UTC (past 2038) shown in the host's local
// time; what lies outside the DOS dates is held to them.
TEST(LharcRead, LevelTwoStampsInTheHostTimeZone) {
    // This value lies above 2^31, so the stamp must be read as unsigned.
    constexpr std::uint32_t kJuly2040 = 2224758896;  // 1 July 2040 12:34:56 UTC
    ArchiveDir dir;
    std::vector<std::string> archives = {"HAND.LZH"};
    dir.Write("HAND.LZH", Level2({{1, "late.txt"}}, 0, kJuly2040) +
                              Level2({{1, "last.txt"}}, 0, 0xFFFFFFFF) +
                              Level2({{1, "first.txt"}}, 0, 0));
    if (testing::HaveTool("jlha")) {
        dir.Write("late.txt", "late\n");
        ASSERT_EQ(dir.Run("touch -d @" + std::to_string(kJuly2040) +
                          " late.txt && jlha c2q TOOL.LZH late.txt >/dev/null 2>&1"),
                  0);
        archives.push_back("TOOL.LZH");
    }
    const struct {
        const char* zone;
        std::uint16_t date, time;          // of 1 July 2040 12:34:56 UTC
        std::uint16_t lastDate, lastTime;  // of 2^32 - 1: 7 February 2106 06:28:15 UTC
        std::uint16_t firstTime;           // of 0: 1970, held to 1 January 1980
    } zones[] = {
        {"UTC0", DosDate(2040, 7, 1), DosTime(12, 34, 56), DosDate(2106, 2, 7), DosTime(6, 28, 14),
         DosTime(0, 0, 0)},
        {"JST-9", DosDate(2040, 7, 1), DosTime(21, 34, 56), DosDate(2106, 2, 7),
         DosTime(15, 28, 14), DosTime(9, 0, 0)},
        // Summer time by the zone's own rule, and the day before in the west.
        {"EST5EDT,M3.2.0,M11.1.0", DosDate(2040, 7, 1), DosTime(8, 34, 56), DosDate(2106, 2, 7),
         DosTime(1, 28, 14), DosTime(19, 0, 0)},
        {"HST10", DosDate(2040, 7, 1), DosTime(2, 34, 56), DosDate(2106, 2, 6), DosTime(20, 28, 14),
         DosTime(14, 0, 0)},
    };
    for (const auto& z : zones) {
        const TimeZone zone(z.zone);
        for (const std::string& archive : archives) {
            SCOPED_TRACE(std::string(z.zone) + " " + archive);
            MemberTable table;
            ASSERT_GE(Read(dir, archive, table), 1);
            EXPECT_EQ(table.members[0].date, z.date);
            EXPECT_EQ(table.members[0].time, z.time);
            // The jlha archive holds one member; the checks below apply only to the three
            // hand-made ones.
            if (archive != "HAND.LZH") continue;
            ASSERT_EQ(table.count, 3);
            EXPECT_EQ(table.members[1].date, z.lastDate);
            EXPECT_EQ(table.members[1].time, z.lastTime);
            // Stamp 0 falls before 1980, so its date is held to 1 January 1980 while its local
            // time of day is kept, such as 19:00 in the Eastern zone.
            EXPECT_EQ(table.members[2].date, DosDate(1980, 1, 1));
            EXPECT_EQ(table.members[2].time, z.firstTime);
        }
    }
}

// The file is cut while it is being read: the reader fails instead of reading stale data.
TEST(LharcRead, FileChangingSizeWhileRead) {
    ArchiveDir dir;
    // Members larger than the reader's block, so that every header is read from the file.
    Bytes b;
    // Each member is a 27-byte header plus 3000 data bytes, 3027 in all.
    const std::string data(3000, 'x');
    for (const char* name : {"A.A", "B.B", "C.C"}) Level0(b, name, "-lh0-", 3000, 3000, data);
    dir.Write("T.LZH", b.Str());
    MemberTable table;
    int calls = 0;
    EXPECT_EQ(Read(dir, "T.LZH", table,
                   [&](int) {
                       // On the first callback the file is cut to 40 bytes, inside the first
                       // member's data, so every later header is gone.
                       if (++calls == 1) std::filesystem::resize_file(dir.Path("T.LZH"), 40);
                   }),
              0);
    EXPECT_FALSE(table.success);

    // Grown: what is appended after opening is not read.
    dir.Write("T.LZH", b.Str());
    calls = 0;
    EXPECT_EQ(Read(dir, "T.LZH", table,
                   [&](int) {
                       // Every callback appends another copy, yet only the three members present
                       // at opening are listed.
                       if (++calls < 100) dir.Write("T.LZH", dir.Output("cat T.LZH") + b.Str());
                   }),
              3);
    EXPECT_TRUE(table.success);
}

}  // namespace
}  // namespace voltary
