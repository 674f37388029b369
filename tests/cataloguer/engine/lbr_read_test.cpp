/*
 * Checks the LBR reader against libraries built byte by byte. Record writes one 32-byte directory
 * entry. Lbr puts the directory's own entry before the members and can pad the rest of the
 * directory with 0xFF bytes. Read runs LbrRead on T.LBR with a filespec. The tests cover member
 * sizes and dates, the rules the first entry must meet, and the 512-member cap.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

struct LbrEntry {
    LbrEntry(std::string name, unsigned sectors = 1, unsigned pad = 0, unsigned day = 0,
             std::uint8_t status = 0)
        : name(std::move(name)), sectors(sectors), pad(pad), day(day), status(status) {}
    std::string name;  // 8 + 3 characters as stored
    unsigned sectors;
    unsigned pad;
    unsigned day;
    std::uint8_t status;
};

// Writes 32 bytes, so four entries fit in a 128-byte sector: status, the space-padded 11-character
// name, index, sector count, a zero, the day count, a zero, a fixed 08:30:00 time, a zero, the pad
// count and five zero bytes.
Bytes& Record(Bytes& b, std::uint8_t status, const std::string& name, unsigned index,
              unsigned sectors, unsigned day, unsigned pad) {
    b.U8(status).Field(name, 11, ' ').U16(index).U16(sectors).U16(0).U16(day).U16(0);
    return b.U16(DosTime(8, 30, 0)).U16(0).U8(pad).Fill(5);
}

// The directory's own entry, the members, unused entries up to the directory's end.
std::string Lbr(const std::vector<LbrEntry>& entries, unsigned directorySectors = 0,
                bool fillDirectory = true) {
    // Gives enough sectors for the members plus the directory's own entry, at four entries per
    // sector: 3 members need 1 sector, 4 need 2.
    if (directorySectors == 0) directorySectors = static_cast<unsigned>(entries.size()) / 4 + 1;
    Bytes b;
    Record(b, 0, "", 0, directorySectors, 0, 0);
    for (const LbrEntry& e : entries) Record(b, e.status, e.name, 9, e.sectors, e.day, e.pad);
    // When this is turned off, the directory ends at the last record and its own entry can claim
    // more sectors than the file holds.
    if (fillDirectory) b.Fill(directorySectors * 128 - b.Size(), '\xFF');
    return b.Str();
}

int Read(ArchiveDir& dir, MemberTable& table, const std::string& filespec = "*.*") {
    return LbrRead(testing::Request(dir, "T.LBR", table, filespec));
}

TEST(LbrRead, MembersSizesAndDates) {
    ArchiveDir dir;
    dir.Write("T.LBR", Lbr({{"BIG     DAT", 300, 10, 1096},
                            {"GONE    TXT", 1, 0, 800, 0xFE},
                            {"LEAP    COM", 1, 127, 1156},
                            {"OLD     ASM", 2, 0, 100},
                            {"NONAME     ", 1, 0, 0}}));
    MemberTable table;
    EXPECT_EQ(Read(dir, table), 4);
    EXPECT_TRUE(table.success);
    // Names as stored; deleted entries are no members.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"BIG     .DAT", "LEAP    .COM",
                                                      "OLD     .ASM", "NONAME  .   "}));
    // 300 sectors of 128 bytes is 38400; less the 10 pad bytes that leaves 38390.
    EXPECT_EQ(table.members[0].size, 38390);  // 300 sectors, pad count 10
    // Day 1096 reads as 31 December 1980, and day 1156, 60 days later, as 1 March 1981. LEAP's pad
    // of 127 leaves 1 byte of its single sector.
    EXPECT_EQ(table.members[0].date, DosDate(1980, 12, 31));
    EXPECT_EQ(table.members[0].time, DosTime(8, 30, 0));
    EXPECT_EQ(table.members[1].size, 1);
    EXPECT_EQ(table.members[1].date, DosDate(1981, 3, 1));  // after a leap-year date
    EXPECT_EQ(table.members[2].date, DosDate(1980, 1, 1));  // 1978, held to the DOS range
    EXPECT_EQ(table.members[2].comment.length, 0);

    if (testing::HaveTool("lsar")) {
        std::vector<std::string> listed;
        for (const std::string& name : testing::LsarNames(dir, "T.LBR")) {
            const std::size_t dot = std::min(name.find('.'), name.size());
            listed.push_back(Fit(name.substr(0, dot), 8) + "." +
                             Fit(name.substr(std::min(dot + 1, name.size())), 3));
        }
        EXPECT_EQ(Names(table), listed);
    }

    EXPECT_EQ(Read(dir, table, "*.COM"), 1);
}

TEST(LbrRead, DirectoryEntryDecidesEverything) {
    ArchiveDir dir;
    const std::string good = Lbr({{"A       A  "}});
    // Copies the valid library with one byte changed, so each case breaks one field of the
    // directory's own entry: byte 0 is its status, bytes 1 to 11 its name, 12 and 13 its index, 14
    // and 15 its sector count with the high byte last.
    auto with = [&](std::size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        int count;
    } cases[] = {
        {"valid", good, true, 1},
        {"first record not active", with(0, 1), true, 0},
        {"first record named", with(3, 'X'), true, 0},
        {"first record with an index", with(12, 1), true, 0},
        {"directory of 0 sectors", with(14, 0), true, 0},
        {"directory length negative", with(15, '\x80'), true, 0},
        {"empty file", "", false, 0},
        {"shorter than a record", good.substr(0, 20), false, 0},
        {"directory cut short", good.substr(0, 100), false, 0},
        {"directory longer than the file", Lbr({{"A       A  "}}, 32767, false), false, 0},
    };
    // A bad directory entry is read as no library, with success and no members. Only a file too
    // short for the entry or its directory fails.
    for (const auto& c : cases) {
        dir.Write("T.LBR", c.bytes);
        MemberTable table;
        EXPECT_EQ(Read(dir, table), c.count) << c.what;
        EXPECT_EQ(table.success, c.success) << c.what;
    }
}

// 600 members: only the first 512 of the directory are considered, before and after the
// filespec.
TEST(LbrRead, FiveHundredTwelveMemberLimit) {
    ArchiveDir dir;
    std::vector<LbrEntry> entries;
    for (int i = 0; i < 600; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "M%04d   DAT", i);
        entries.push_back({name});
    }
    dir.Write("T.LBR", Lbr(entries));
    MemberTable table;
    // 600 entries need 151 directory sectors. M0500 to M0511 lie within the first 512 entries and
    // M0512 onward lie past the cap, so the filespec finds 12.
    EXPECT_EQ(Read(dir, table), 512);
    EXPECT_EQ(table.members[511].name.str(), "M0511   .DAT");
    EXPECT_EQ(Read(dir, table, "M05*.*"), 12);
    EXPECT_EQ(table.members[11].name.str(), "M0511   .DAT");
    EXPECT_TRUE(table.success);
}

}  // namespace
}  // namespace voltary
