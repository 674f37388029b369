/*
 * Tests DwcRead on archives that Dwc builds. Member data come first, then a 34-byte directory
 * entry per member, then the 27-byte trailer that ends in "DWC" and gives the entry count. The
 * checks cover names, sizes, stamps turned into DOS date and time, and comments read from the data
 * area. They also show how damaged files set table.success and the returned count.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_readers.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Bytes;
using testing::DosDate;
using testing::DosTime;
using testing::Names;

// Stamps count 8 hours ahead of local standard time.
constexpr std::uint32_t kSummer1990 = 646833600 + 28800;  // 1 July 1990 13:00:00 local
constexpr std::uint32_t kMid1979 = 299678400 + 28800;     // 1 July 1979 12:00:00

// Describes one member to be written. The stamp defaults to summer 1990, with no directory name,
// comment or damage.
struct DwcMember {
    DwcMember(std::string name, std::uint32_t size, std::uint32_t stamp = kSummer1990,
              std::string directory = "", std::string comment = "", std::uint32_t shift = 0)
        : name(std::move(name)),
          size(size),
          stamp(stamp),
          directory(std::move(directory)),
          comment(std::move(comment)),
          commentShift(shift) {}
    std::string name;
    std::uint32_t size;
    std::uint32_t stamp;
    std::string directory;       // stored after the data
    std::string comment;         // stored after the directory name
    std::uint32_t commentShift;  // moves the data position (damage)
};

// Member data, then the directory, then the 27-byte trailer ending in "DWC".
std::string Dwc(const std::vector<DwcMember>& members, int countOverride = -1) {
    Bytes data, directory;
    for (const DwcMember& m : members) {
        // `pos` is where this member's three filler bytes begin. The entry's data position points
        // there, plus any shift.
        const auto pos = static_cast<std::uint32_t>(data.Size());
        data.Fill(3, 'z').Raw(m.directory).Raw(m.comment);
        // Each entry is 13 + 16 + 5 = 34 bytes. The compressed size is always 3, covering only the
        // filler before the directory name and comment.
        directory.Field(m.name, 13).U32(m.size).U32(m.stamp).U32(3).U32(pos + m.commentShift);
        directory.U8(2).U8(static_cast<unsigned>(m.comment.size()));
        directory.U8(static_cast<unsigned>(m.directory.size())).U16(0);
    }
    // A count override lets the trailer claim a count that differs from the entries written.
    const std::uint32_t count = countOverride >= 0 ? static_cast<std::uint32_t>(countOverride)
                                                   : static_cast<std::uint32_t>(members.size());
    Bytes trailer;
    // The trailer's leading fields 27 and 34 match the trailer and entry sizes built here.
    trailer.U16(27).U8(34).Field("ARCHIVE.DWC", 13).U32(kSummer1990).U32(count).Raw("DWC");
    return data.Str() + directory.Str() + trailer.Str();
}

int Read(ArchiveDir& dir, MemberTable& table) {
    return DwcRead(testing::Request(dir, "T.DWC", table));
}

TEST(DwcRead, MembersTimesAndComments) {
    ArchiveDir dir;
    dir.Write("T.DWC", Dwc({{"readme.txt", 4321, kSummer1990, "", "A comment\r\n"},
                            {"DWCTOOL.DWC", 10, kMid1979, "SUBDIR", "after the dir name"},
                            {"nocomm", 1, kSummer1990 + 3}}));
    MemberTable table;
    EXPECT_EQ(Read(dir, table), 3);
    EXPECT_TRUE(table.success);
    // The trailer is the last "DWC", although a member name in the directory holds one too.
    EXPECT_EQ(Names(table),
              (std::vector<std::string>{"README  .TXT", "DWCTOOL .DWC", "NOCOMM  .   "}));
    EXPECT_EQ(table.members[0].size, 4321);
    EXPECT_EQ(table.members[0].date, DosDate(1990, 7, 1));
    EXPECT_EQ(table.members[0].time, DosTime(13, 0, 0));
    // The comment ends at its line end, so "\r\n" is not kept.
    EXPECT_EQ(table.members[0].comment.str(), "A comment");
    EXPECT_EQ(table.members[1].comment.str(), "after the dir name");
    EXPECT_EQ(table.members[1].date, DosDate(1980, 1, 1));  // 1979, held to the DOS range
    EXPECT_EQ(table.members[1].time, DosTime(12, 0, 0));    // with its time of day
    EXPECT_EQ(table.members[2].time, DosTime(13, 0, 2));    // seconds in steps of two
    EXPECT_EQ(table.members[2].comment.str(), "");
}

TEST(DwcRead, DamagedArchives) {
    ArchiveDir dir;
    const std::string one = Dwc({{"a.a", 1}});
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        int count;
    } cases[] = {
        {"one member", one, true, 1},
        {"bytes after the trailer", one + "xyz", true, 1},
        {"no DWC anywhere", std::string(3000, 'q'), false, 0},
        {"DWC too near the start for a trailer", "xxDWC" + std::string(600, 'q'), false, 0},
        {"two bytes", "DW", false, 0},
        {"empty", "", false, 0},
        {"no entries", Dwc({}, 0), true, 0},
        {"count negative as 16 bits", Dwc({{"a.a", 1}}, 0x8001), true, 0},
        {"count of 32,767", Dwc({{"a.a", 1}}, 32767), false, 0},
        {"more entries than the file holds", Dwc({{"a.a", 1}}, 5), false, 0},
        {"comment past the end", Dwc({{"a.a", 1, kSummer1990, "", "c", 0x7FFFFF00}}), false, 0},
    };
    // Every failing case expects a count of 0. Each case rewrites T.DWC and reads it into a fresh
    // table.
    for (const auto& c : cases) {
        dir.Write("T.DWC", c.bytes);
        MemberTable table;
        EXPECT_EQ(Read(dir, table), c.count) << c.what;
        EXPECT_EQ(table.success, c.success) << c.what;
    }
}

}  // namespace
}  // namespace voltary
