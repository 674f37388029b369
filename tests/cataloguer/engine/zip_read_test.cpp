/*
 * Checks ZipRead against archives made by the zip and 7z tools and against central directories
 * built byte by byte with CentralEntry and EndRecord. Each test writes files into an ArchiveDir,
 * runs a shell command there and passes the archive through Read. Read gathers the member table,
 * the returned count and the archive comment. Where unzip is installed, ListedBy turns its listing
 * into DOS member names, so the reader's table can be compared with an independent lister. The
 * cases cover comments and dates, pipe, Zip64 and self-extracting archives, the 512-member limit,
 * cut and hostile directories, and names converted to code page 437.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_readers.h"
#include "cataloguer/engine/member_names.h"
#include "cataloguer/engine/member_table.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Bytes;
using testing::DosDate;
using testing::DosTime;
using testing::Names;

// Everything one ZipRead call yields: the returned member count, the filled table and the archive
// comment as a plain string.
struct ZipResult {
    int count = 0;
    MemberTable table;
    std::string mainComment;
};

// The filespec defaults to "*.*", so every member is offered unless a test narrows it.
ZipResult Read(ArchiveDir& dir, const std::string& name, const std::string& filespec = "*.*") {
    ZipResult r;
    LpText<30> comment;
    // The stale text lets the cut-archive test check that a failed read leaves the archive comment
    // empty rather than untouched.
    comment.assign("stale");
    ArchiveRequest request = testing::Request(dir, name, r.table, filespec);
    request.mainComment = &comment;
    r.count = ZipRead(request);
    r.mainComment = comment.str();
    return r;
}

// Member names as DOS member names from an independent lister's listing.
std::vector<std::string> ListedBy(ArchiveDir& dir, const std::string& command) {
    // unzip -Z1 prints one stored path per line. Entries ending in "/" are directories, which the
    // reader does not enter, so they are dropped here too.
    std::istringstream lines(dir.Output(command));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.back() != '/') names.push_back(DosMemberName(line));
    return names;
}

// A tree with a member comment, paths, the same last component twice and a 4-letter
// extension, all stamped 4 March 2021 05:06:08.
void MakeTree(ArchiveDir& dir) {
    // The two same.dat files differ in size (1 and 5000 bytes), so the order of entries can be
    // told apart by size.
    dir.Write("readme.txt", "hello\n");
    dir.Write("docs/Guide.Text", "a guide\n");
    dir.Write("a/same.dat", "1");
    dir.Write("b/same.dat", std::string(5000, 'x'));
    // 08 seconds is even, so the time fits the two-second resolution of a DOS time exactly.
    ASSERT_EQ(dir.Run("touch -d '2021-03-04 05:06:08' readme.txt docs docs/Guide.Text "
                      "a/same.dat b/same.dat"),
              0);
}

// Includes the directory entry docs/ so the tests can check that it is left out of the member
// list.
constexpr char kFiles[] = "readme.txt docs/ docs/Guide.Text a/same.dat b/same.dat";
// zip -c reads a one-line comment per file from standard input. The first line ends in a carriage
// return, which the reader must cut off; the empty lines give the remaining files empty comments.
constexpr char kComments[] = "printf 'first member\\r\\nmore\\n\\n\\n\\n\\n' | ";
// The first line alone is longer than 30 characters, so the 30-character limit cuts the comment
// before the line end is ever reached.
constexpr char kArchiveComment[] =
    "printf 'An archive comment that is longer than thirty\\nsecond line\\n' | zip -zq ";

TEST(ZipRead, MembersCommentsAndPaths) {
    REQUIRE_TOOL("zip");
    ArchiveDir dir;
    MakeTree(dir);
    ASSERT_EQ(dir.Run(std::string(kComments) + "zip -qc T.ZIP " + kFiles + " >/dev/null"), 0);
    ASSERT_EQ(dir.Run(std::string(kArchiveComment) + "T.ZIP"), 0);

    // The comment "An archive comment that is longer than thirty" is cut to its first 30
    // characters.
    const ZipResult r = Read(dir, "T.ZIP");
    EXPECT_TRUE(r.table.success);
    // The directory entry "docs/" is no member.
    EXPECT_EQ(Names(r.table), (std::vector<std::string>{"README  .TXT", "GUIDE   .TEX",
                                                        "SAME    .DAT", "SAME    .DAT"}));
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.mainComment, "An archive comment that is lon");
    const MemberEntry& first = r.table.members[0];
    EXPECT_EQ(first.comment.str(), "first member");  // cut before the line end
    EXPECT_EQ(first.size, 6);
    EXPECT_EQ(first.date, DosDate(2021, 3, 4));
    EXPECT_EQ(first.time, DosTime(5, 6, 8));
    EXPECT_EQ(r.table.members[1].comment.str(), "");
    EXPECT_EQ(r.table.members[3].size, 5000);

    // Stored as "same.dat", matched as the DOS name the catalog keeps.
    EXPECT_EQ(Names(Read(dir, "T.ZIP", "SAME.*").table),
              (std::vector<std::string>{"SAME    .DAT", "SAME    .DAT"}));
    // Matching is done on the upper-cased DOS name, so a lower-case filespec finds nothing.
    EXPECT_EQ(Names(Read(dir, "T.ZIP", "same.*").table), std::vector<std::string>{});

    if (testing::HaveTool("unzip")) {
        // Both lists keep archive order, so equality also proves the reader enters members in
        // directory order.
        EXPECT_EQ(Names(r.table), ListedBy(dir, "unzip -Z1 T.ZIP"));
    }
}

// Archives the local headers cannot be walked through list the same members: those written
// to a pipe (no sizes in the local headers), Zip64 and self-extractors.
TEST(ZipRead, ArchivesOfEveryWriterListAlike) {
    REQUIRE_TOOL("zip");
    ArchiveDir dir;
    MakeTree(dir);
    // 3000 filler bytes and a false local-header signature shift every real offset. A reader that
    // scanned forward for the first local header would hit the false one.
    dir.Write("stub.bin", std::string(3000, '\x90') + "PK\x03\x04 not a header");
    const struct {
        const char* name;
        std::string make;
        // Run under bash because the proofs use $'...' and arithmetic expansion.
        std::string proof;  // a command that succeeds only if the archive is of that kind
    } variants[] = {
        {"PLAIN.ZIP", std::string("zip -q PLAIN.ZIP ") + kFiles, "true"},
        {"STORED.ZIP", std::string("zip -q0 STORED.ZIP ") + kFiles, "true"},
        {"PIPE.ZIP", std::string("zip -q - ") + kFiles + " | cat > PIPE.ZIP",
         // bit 3 of the first local header: sizes follow the data
         "test $(( $(od -An -tu1 -j6 -N1 PIPE.ZIP) & 8 )) = 8"},
        {"ZIP64.ZIP", std::string("zip -qfz ZIP64.ZIP ") + kFiles,
         "grep -c $'PK\\x06\\x06' ZIP64.ZIP"},
        {"SFX.ZIP",
         std::string("zip -q part.zip ") + kFiles + " && cat stub.bin part.zip > SFX.ZIP", "true"},
        {"SFXA.ZIP", "cp SFX.ZIP SFXA.ZIP && zip -qA SFXA.ZIP", "true"},
    };
    // Each variant must list the same four members in the same order, whichever way it was
    // written.
    const std::vector<std::string> expected = {"README  .TXT", "GUIDE   .TEX", "SAME    .DAT",
                                               "SAME    .DAT"};
    for (const auto& v : variants) {
        ASSERT_EQ(dir.Run(v.make), 0) << v.name;
        ASSERT_EQ(dir.Run("bash -c \"" + v.proof + "\" >/dev/null"), 0) << v.name;
        const ZipResult r = Read(dir, v.name);
        EXPECT_TRUE(r.table.success) << v.name;
        EXPECT_EQ(Names(r.table), expected) << v.name;
        // Guards the indexing: if the count is wrong the names check above has already failed, and
        // members[3] might not exist.
        if (r.count == 4) {
            EXPECT_EQ(r.table.members[3].size, 5000) << v.name;
            EXPECT_EQ(r.table.members[0].date, DosDate(2021, 3, 4)) << v.name;
        }
        if (testing::HaveTool("unzip")) {
            EXPECT_EQ(Names(r.table),
                      ListedBy(dir, std::string("unzip -Z1 ") + v.name + " 2>/dev/null"))
                << v.name;
        }
    }
}

// Builds 600 files, F0000.txt to F0599.txt, zipped in the order zip walks the directory, which
// need not be numeric.
TEST(ZipRead, FirstFiveHundredTwelveMembers) {
    REQUIRE_TOOL("zip");
    ArchiveDir dir;
    ASSERT_EQ(dir.Run("mkdir m && for i in $(seq -w 0 599); do echo $i > m/F0$i.txt; done"), 0);
    ASSERT_EQ(dir.Run("zip -qr MANY.ZIP m"), 0);

    const ZipResult all = Read(dir, "MANY.ZIP");
    EXPECT_TRUE(all.table.success);
    // The reader stops entering members at 512, even with "*.*".
    ASSERT_EQ(all.count, 512);
    if (testing::HaveTool("unzip")) {
        std::vector<std::string> listed = ListedBy(dir, "unzip -Z1 MANY.ZIP");
        // The first 512 listed names are the ones the reader should hold.
        listed.resize(512);
        EXPECT_EQ(Names(all.table), listed);
    }
    // Matching members after the first 512 of the archive are not entered.
    std::vector<std::string> matching;
    // The expected matches are taken from the first 512 members read, because the limit counts
    // members before the filespec is applied.
    for (int i = 0; i < 512; ++i) {
        const std::string name = all.table.members[i].name.str();
        if (name.compare(0, 4, "F059") == 0) matching.push_back(name);
    }
    // The names stored as "F0590.txt" are DOS names now: the upper-case filespec finds them.
    const ZipResult some = Read(dir, "MANY.ZIP", "F059*.TXT");
    EXPECT_EQ(Names(some.table), matching);
    const ZipResult lower = Read(dir, "MANY.ZIP", "F059*.txt");
    EXPECT_EQ(Names(lower.table), std::vector<std::string>{});
    // Fewer than ten of F0590-F0599 fall among the first 512, which shows the limit really hid
    // some matching members.
    EXPECT_LT(matching.size(), 10u);
}

TEST(ZipRead, CutShortIsAFailure) {
    REQUIRE_TOOL("zip");
    ArchiveDir dir;
    MakeTree(dir);
    ASSERT_EQ(dir.Run(std::string("zip -q FULL.ZIP ") + kFiles), 0);
    const std::string full = dir.Output("cat FULL.ZIP");
    // 0 and 3 bytes hold no end record; full.size() - 22 drops exactly the 22-byte end record of
    // an archive without a comment; full.size() - 1 cuts its last byte.
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{200},
                                     full.size() / 2, full.size() - 22, full.size() - 1}) {
        dir.Write("CUT.ZIP", full.substr(0, length));
        const ZipResult r = Read(dir, "CUT.ZIP");
        EXPECT_FALSE(r.table.success) << length;
        EXPECT_EQ(r.count, 0) << length;
        // A failed read leaves no table entries and no archive comment, not even the stale one.
        EXPECT_EQ(r.mainComment, "") << length;
    }
    dir.Write("TEXT.ZIP", "just some text that is no archive at all\n");
    EXPECT_FALSE(Read(dir, "TEXT.ZIP").table.success);
    // A missing file fails like a damaged one.
    EXPECT_FALSE(Read(dir, "NONE.ZIP").table.success);
}

// Central entry and end record written byte by byte.
Bytes& CentralEntry(Bytes& b, const std::string& name, std::uint32_t size, std::uint32_t offset,
                    const std::string& extra = "", const std::string& comment = "",
                    unsigned madeBy = 20, unsigned flags = 0) {
    // Central directory header: signature, version made by, version needed 20, flags, method 0,
    // time 01:02:04.
    b.U32(0x02014b50).U16(madeBy).U16(20).U16(flags).U16(0).U16(DosTime(1, 2, 4));
    b.U16(DosDate(1999, 5, 6));
    // CRC 0, then the same value as compressed and uncompressed size, then the name length at byte
    // 28.
    b.U32(0).U32(size).U32(size).U16(static_cast<unsigned>(name.size()));
    b.U16(static_cast<unsigned>(extra.size())).U16(static_cast<unsigned>(comment.size()));
    // Disk number, internal and external attributes are zero, then the local header offset, name,
    // extra field and comment.
    return b.U16(0).U16(0).U32(0).U32(offset).Raw(name).Raw(extra).Raw(comment);
}

// End of central directory record for a single disk: entries on this disk and in total, directory
// size, directory offset and comment.
Bytes& EndRecord(Bytes& b, unsigned entries, std::uint32_t cdSize, std::uint32_t cdOffset,
                 const std::string& comment = "") {
    b.U32(0x06054b50).U16(0).U16(0).U16(entries).U16(entries).U32(cdSize).U32(cdOffset);
    return b.U16(static_cast<unsigned>(comment.size())).Raw(comment);
}

TEST(ZipRead, SizesAboveTheSignedRangeShowTheLargest) {
    ArchiveDir dir;
    Bytes b;
    // A Zip64 extra field (header id 1, 8 data bytes) holding an uncompressed size of
    // 5,000,000,000.
    const std::string zip64 = Bytes().U16(1).U16(8).U64(5'000'000'000ULL).Str();
    // A 32-bit size of 0xFFFFFFFF sends the reader to the Zip64 field for the real size.
    CentralEntry(b, "huge.bin", 0xFFFFFFFF, 0, zip64);
    // 3,000,000,000 fits 32 bits unsigned but not a signed 32-bit int.
    CentralEntry(b, "big.bin", 3'000'000'000U, 0);
    CentralEntry(b, "small.bin", 7, 0, "", "own");
    const auto cdSize = static_cast<std::uint32_t>(b.Size());
    // The archive comment holds a copy of the end-record signature, so a reader that took the
    // first signature found as the record would read garbage.
    EndRecord(b, 3, cdSize, 0, "PK\x05\x06 inside the comment");
    dir.Write("BIG.ZIP", b.Str());

    const ZipResult r = Read(dir, "BIG.ZIP");
    ASSERT_TRUE(r.table.success);
    ASSERT_EQ(r.count, 3);
    // Both large sizes come out as 2147483647, the largest signed 32-bit value.
    EXPECT_EQ(r.table.members[0].size, 2147483647);
    EXPECT_EQ(r.table.members[1].size, 2147483647);
    EXPECT_EQ(r.table.members[2].size, 7);
    EXPECT_EQ(r.table.members[2].comment.str(), "own");
    EXPECT_EQ(r.table.members[2].time, DosTime(1, 2, 4));
    // The comment is cut at byte 0x05, a control character, leaving "PK".
    EXPECT_EQ(r.mainComment, "PK");  // the signature in the comment is not taken for the record
}

// An archive that is nothing but an end record with the given fields.
std::string EndOnly(unsigned entries, std::uint32_t cdSize, std::uint32_t cdOffset) {
    Bytes b;
    return EndRecord(b, entries, cdSize, cdOffset).Str();
}

TEST(ZipRead, HostileDirectoriesEndCleanly) {
    ArchiveDir dir;
    const struct {
        const char* what;
        std::string bytes;
        bool success;
        int count;
    } cases[] = {
        {"empty archive", EndOnly(0, 0, 0), true, 0},
        {"directory offset past the end", EndOnly(1, 46, 0xFFFFFFF0), false, 0},
        {"directory size near 2^32", EndOnly(1, 0xFFFFFFFF, 0), false, 0},
        {"entry lengths running past the end",
         [] {
             // A one-entry directory whose name length is later patched to 65,535, so the name
             // runs far past the directory and the file.
             Bytes b;
             CentralEntry(b, "a", 1, 0);
             std::string s = b.Str();
             // Bytes 28 and 29 of a central header hold the file name length.
             s[28] = '\xFF', s[29] = '\xFF';  // name length 65,535
             Bytes all;
             all.Raw(s);
             return EndRecord(all, 1, static_cast<std::uint32_t>(s.size()), 0).Str();
         }(),
         false, 0},
    };
    for (const auto& c : cases) {
        dir.Write("H.ZIP", c.bytes);
        const ZipResult r = Read(dir, "H.ZIP");
        EXPECT_EQ(r.table.success, c.success) << c.what;
        EXPECT_EQ(r.count, c.count) << c.what;
    }
}

// Names become DOS names: code page 437, letters a to z upper-cased. UTF-8 is converted
// where the entry says so (flag bit 11, an Info-ZIP Unicode Path that belongs to the stored
// name) and where a name made on Unix is UTF-8 beyond ASCII without saying so.
TEST(ZipRead, NamesInCodePage437AndUpperCase) {
    // Version made by: high byte 3 is Unix and 0 is DOS. Flag bit 11 marks the name and comment as
    // UTF-8.
    constexpr unsigned kUnix = 0x031E, kDos = 20, kUtf8 = 1 << 11;
    const std::string resume = "R\xC3\xA9sum\xC3\xA9.doc";  // é is 0x82 in code page 437
    // Builds an Info-ZIP Unicode Path extra field (id 0x7075): version 1, the CRC-32 of the stored
    // name, then the UTF-8 name. With ours false the CRC is off by one bit, so the field belongs
    // to another name.
    const auto unicodePath = [](const std::string& stored, const std::string& utf8, bool ours) {
        // Standard reflected CRC-32 with polynomial 0xEDB88320, started at all ones and inverted
        // at the end.
        std::uint32_t crc = 0xFFFFFFFF;  // the CRC-32 of the stored name
        for (const char c : stored) {
            crc ^= static_cast<std::uint8_t>(c);
            for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
        }
        const std::string data = Bytes().U8(1).U32(~crc ^ (ours ? 0 : 1)).Raw(utf8).Str();
        return Bytes().U16(0x7075).U16(static_cast<unsigned>(data.size())).Raw(data).Str();
    };
    const struct {
        const char* what;
        std::string name, extra;
        unsigned madeBy, flags;
        std::string expected;
    } cases[] = {
        {"marked UTF-8", "cv/" + resume, "", kDos, kUtf8, "R\x82SUM\x82  .DOC"},
        {"unmarked UTF-8 from Unix", "na\xC3\xAFve\xE2\x82\xAC.c", "", kUnix, 0, "NA\x8BVE_  .C  "},
        {"no code page 437 form", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "", kDos, kUtf8, "__      .TXT"},
        {"Unicode Path of this name", "RESUME~1.DOC", unicodePath("RESUME~1.DOC", resume, true),
         kDos, 0, "R\x82SUM\x82  .DOC"},
        {"Unicode Path of another name", "old.doc", unicodePath("other.doc", resume, false), kDos,
         0, "OLD     .DOC"},
        {"unmarked from Unix, not UTF-8", "\x82t\x82.txt", "", kUnix, 0, "\x82T\x82     .TXT"},
        {"unmarked from DOS, UTF-8 or not", "\xC3\xA9t\xC3\xA9.txt", "", kDos, 0,
         "\xC3\xA9T\xC3\xA9   .TXT"},
        {"plain ASCII from Unix", "src/main.c", "", kUnix, 0, "MAIN    .C  "},
    };
    // All cases go into one directory, so the nth member must match the nth case.
    Bytes b;
    for (const auto& c : cases) CentralEntry(b, c.name, 1, 0, c.extra, "", c.madeBy, c.flags);
    EndRecord(b, std::size(cases), static_cast<std::uint32_t>(b.Size()), 0);
    ArchiveDir dir;
    dir.Write("N.ZIP", b.Str());
    const ZipResult r = Read(dir, "N.ZIP");
    ASSERT_TRUE(r.table.success);
    ASSERT_EQ(r.count, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.table.members[i].name.str(), cases[i].expected) << cases[i].what;
}

// The same from the archivers of today: zip writes UTF-8 names on Linux without a mark,
// 7z marks them with flag bit 11.
TEST(ZipRead, NamesFromTodaysArchivers) {
    REQUIRE_TOOL("zip");
    ArchiveDir dir;
    // The files carry UTF-8 names with characters beyond ASCII, as zip and 7z store them on Linux.
    dir.Write("R\xC3\xA9sum\xC3\xA9.doc", "cv");
    dir.Write("na\xC3\xAFve\xE2\x82\xAC.c", "int x;");
    dir.Write("src/lower.c", "int y;");
    const std::string files = "R\xC3\xA9sum\xC3\xA9.doc na\xC3\xAFve\xE2\x82\xAC.c src/lower.c";
    const std::vector<std::string> expected = {"R\x82SUM\x82  .DOC", "NA\x8BVE_  .C  ",
                                               "LOWER   .C  "};
    ASSERT_EQ(dir.Run("zip -q ZIP.ZIP " + files), 0);
    EXPECT_EQ(Names(Read(dir, "ZIP.ZIP").table), expected);
    if (testing::HaveTool("7z")) {
        // -mcu=on makes 7z write the names as UTF-8 and set flag bit 11.
        ASSERT_EQ(dir.Run("7z a -tzip -mcu=on SEVEN.ZIP " + files + " >/dev/null"), 0);
        EXPECT_EQ(Names(Read(dir, "SEVEN.ZIP").table), expected);
    }
}

}  // namespace
}  // namespace voltary
