// The kinds read through libarchive: archives made at test time by tar, gzip, bzip2, xz, 7z
// and gcab, and RAR and CAB files written byte by byte, read as the scan reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive_test_support.h"
#include "cataloguer/engine/archive_kinds.h"
#include "cataloguer/engine/member_names.h"
#include "common/catalog_record.h"
#include "handmade_archives.h"

namespace voltary {
namespace {

using testing::ArchiveDir;
using testing::Cabinet;
using testing::DosStamp;
using testing::HandmadeMember;
using testing::Rar4;
using testing::Rar5;
using testing::TimeZone;

// Central Europe with its summer time: 2020-09-13 12:26:40 UTC is 14:26:40 there.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";
constexpr long kSeptember2020 = 1600000000;  // 2020-09-13 12:26:40 UTC
constexpr long kJuly2017 = 1500000000;       // 2017-07-14 02:40:00 UTC

struct Listing {
    std::unique_ptr<MemberTable> table = std::make_unique<MemberTable>();
    int count = 0;
    bool success = false;
    std::vector<std::string> members;  // "NAME    .EXT size YYYY-MM-DD HH:MM:SS"
};

std::string Describe(const MemberEntry& m) {
    char text[80];
    std::snprintf(text, sizeof text, "%s %d %04d-%02d-%02d %02d:%02d:%02d", m.name.str().c_str(),
                  m.size, 1980 + (m.date >> 9), (m.date >> 5) & 15, m.date & 31, m.time >> 11,
                  (m.time >> 5) & 63, (m.time & 31) * 2);
    return text;
}

// The file `dosName` in the directory, read by the kind its extension names, as the scan
// runs it.
Listing Read(ArchiveDir& dir, const std::string& dosName, const std::string& filespec = "*.*",
             const FilesFoundUpdate& filesFound = nullptr) {
    Listing listing;
    const std::string padded = DosMemberName(dosName);
    const ArchiveKind* kind = ArchiveKindOf(padded);
    EXPECT_NE(kind, nullptr) << dosName;
    if (kind == nullptr) return listing;
    static const DaylightSavingTable summerTime;
    LpText<30> comment;
    comment.assign("stale");
    listing.count = ReadArchive(*kind, dir.Dos(), padded, filespec, summerTime, filesFound,
                                *listing.table, comment);
    EXPECT_EQ(comment.length, 0) << dosName;
    listing.success = listing.table->success;
    for (int i = 0; i < listing.count; ++i)
        listing.members.push_back(Describe(listing.table->members[i]));
    return listing;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(TodaysArchives, KindsByExtension) {
    const struct {
        const char* padded;
        const char* kindName;  // null: no archive
        std::uint8_t code;
    } cases[] = {
        {"A       .TAR", "TAR", kKindTar}, {"A       .TGZ", "TGZ", kKindTgz},
        {"A       .TAZ", "TGZ", kKindTgz}, {"A       .GZ ", "GZ", kKindGz},
        {"A       .BZ2", "BZ2", kKindBz2}, {"A       .TBZ", "BZ2", kKindBz2},
        {"A       .TB2", "BZ2", kKindBz2}, {"A       .XZ ", "XZ", kKindXz},
        {"A       .TXZ", "XZ", kKindXz},   {"A       .7Z ", "7Z", kKind7z},
        {"A       .RAR", "RAR", kKindRar}, {"A       .CAB", "CAB", kKindCab},
        {"A       .ZIP", "ZIP", kKindZip}, {"A       .LZS", "LARC", kKindLzs},
        {"A       .G  ", nullptr, 0},      {"A       .GZI", nullptr, 0},
        {"A       .TA ", nullptr, 0},      {"A       .   ", nullptr, 0},
        {"A       .7  ", nullptr, 0},      {"TAR     .   ", nullptr, 0},
    };
    for (const auto& c : cases) {
        const ArchiveKind* kind = ArchiveKindOf(c.padded);
        if (c.kindName == nullptr) {
            EXPECT_EQ(kind, nullptr) << c.padded;
            continue;
        }
        ASSERT_NE(kind, nullptr) << c.padded;
        EXPECT_EQ(kind->kindName, c.kindName) << c.padded;
        EXPECT_EQ(kind->memberCode, c.code) << c.padded;
    }
}

// The same two files and an empty directory, dated 2020-09-13 12:26:40 UTC, in an archive of
// each kind: the files are members (directories are not), under DOS names, with their sizes
// and their time in the host's zone.
TEST(TodaysArchives, MembersOfEveryKind) {
    const TimeZone zone(kCentralEurope);
    ArchiveDir dir;
    dir.Write("src/readme.txt", "hello\n");
    dir.Write("src/docs/guide.md", "guide text\n");
    ASSERT_EQ(dir.Run("mkdir -p src/empty && touch -d @" + std::to_string(kSeptember2020) +
                      " src/readme.txt src/docs/guide.md"),
              0);
    constexpr const char* kLocal = "2020-09-13 14:26:40";
    // gcab stores the UTC time as the DOS time, which is then kept as stored.
    constexpr const char* kUtc = "2020-09-13 12:26:40";
    const struct {
        const char* archive;
        const char* tool;
        const char* command;
        const char* time;
    } kinds[] = {
        {"PLAIN.TAR", "tar", "tar cf PLAIN.TAR src", kLocal},
        {"GZIPPED.TGZ", "tar", "tar czf GZIPPED.TGZ src", kLocal},
        {"COMPRESS.TAZ", "compress", "tar cZf COMPRESS.TAZ src", kLocal},
        {"TARBALL.GZ", "gzip", "tar czf TARBALL.GZ src", kLocal},
        {"BZIPPED.TBZ", "bzip2", "tar cjf BZIPPED.TBZ src", kLocal},
        {"BZIPPED.TB2", "bzip2", "tar cjf BZIPPED.TB2 src", kLocal},
        {"TARBALL.BZ2", "bzip2", "tar cjf TARBALL.BZ2 src", kLocal},
        {"XZED.TXZ", "xz", "tar cJf XZED.TXZ src", kLocal},
        {"TARBALL.XZ", "xz", "tar cJf TARBALL.XZ src", kLocal},
        {"PAX.TAR", "tar", "tar --format=pax -cf PAX.TAR src", kLocal},
        {"SEVEN.7Z", "7z", "7z a -bd SEVEN.7Z src", kLocal},
        {"SOLID.7Z", "7z", "7z a -bd -ms=on -mx=9 SOLID.7Z src", kLocal},
        {"CABINET.CAB", "gcab", "gcab -c CABINET.CAB src/readme.txt src/docs/guide.md", kUtc},
        {"SQUEEZED.CAB", "gcab", "gcab -cz SQUEEZED.CAB src/readme.txt src/docs/guide.md", kUtc},
    };
    int read = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.archive);
        if (!testing::HaveTool(k.tool)) continue;
        ASSERT_EQ(dir.Run(std::string(k.command) + " >/dev/null 2>&1"), 0);
        const Listing listing = Read(dir, k.archive);
        EXPECT_TRUE(listing.success);
        EXPECT_EQ(Sorted(listing.members),
                  (std::vector<std::string>{"GUIDE   .MD  11 " + std::string(k.time),
                                            "README  .TXT 6 " + std::string(k.time)}));
        ++read;
    }
    EXPECT_GE(read, 12);
}

// A compressed file that holds no tar is one member: named after the name its gzip header
// keeps, else after the archive; dated by the header's time, else by the archive's own.
TEST(TodaysArchives, SingleCompressedFiles) {
    REQUIRE_TOOL("xz");
    const TimeZone zone(kCentralEurope);
    ArchiveDir dir;
    dir.Write("notes.txt", "hello, world\n");
    // Not a tar, though it would pass for an mtree description with every format enabled.
    dir.Write("layout", "#mtree\n./a type=file size=3\n");
    const std::string touch = "touch -d @" + std::to_string(kJuly2017);
    ASSERT_EQ(dir.Run("touch -d @" + std::to_string(kSeptember2020) + " notes.txt layout && " +
                      "gzip -c notes.txt >NOTES.GZ && gzip -cn notes.txt >NONAME.GZ && " +
                      "bzip2 -c notes.txt >NOTES.BZ2 && xz -c notes.txt >NOTES.XZ && " +
                      "gzip -c layout >MTREE.GZ && : | gzip -cn >EMPTY.GZ && " + touch +
                      " NONAME.GZ NOTES.BZ2 NOTES.XZ EMPTY.GZ"),
              0);
    const struct {
        const char* archive;
        const char* member;
    } cases[] = {
        {"NOTES.GZ", "NOTES   .TXT 13 2020-09-13 14:26:40"},
        {"NONAME.GZ", "NONAME  .    13 2017-07-14 04:40:00"},
        {"NOTES.BZ2", "NOTES   .    13 2017-07-14 04:40:00"},
        {"NOTES.XZ", "NOTES   .    13 2017-07-14 04:40:00"},
        {"MTREE.GZ", "LAYOUT  .    28 2020-09-13 14:26:40"},
        {"EMPTY.GZ", "EMPTY   .    0 2017-07-14 04:40:00"},
    };
    for (const auto& c : cases) {
        const Listing listing = Read(dir, c.archive);
        EXPECT_TRUE(listing.success) << c.archive;
        EXPECT_EQ(listing.members, std::vector<std::string>{c.member}) << c.archive;
    }
}

// Names stored in UTF-8 become code page 437; a character it lacks becomes "_".
TEST(TodaysArchives, Utf8NamesInCodePage437) {
    REQUIRE_TOOL("7z");
    REQUIRE_TOOL("gcab");
    ArchiveDir dir;
    const std::vector<std::string> names = {"caf\xC3\xA9.txt", "\xC3\x84rger.doc",
                                            "\xE6\x97\xA5\xE6\x9C\xAC.txt"};
    for (const std::string& name : names) dir.Write("u/" + name, "x");
    ASSERT_EQ(dir.Run("tar cf GNU.TAR u && tar --format=pax -cf PAX.TAR u && "
                      "7z a -bd NAMES.7Z u >/dev/null && cd u && gcab -c ../NAMES.CAB *"),
              0);
    std::vector<HandmadeMember> rar;
    for (const std::string& name : names) rar.push_back({"u/" + name, "x", kSeptember2020});
    dir.Write("NAMES.RAR", Rar5::Make(rar));
    const std::vector<std::string> expected = {"CAF\x82    .TXT", "__      .TXT",
                                               "\x8ERGER   .DOC"};
    for (const char* archive : {"GNU.TAR", "PAX.TAR", "NAMES.7Z", "NAMES.CAB", "NAMES.RAR"}) {
        const Listing listing = Read(dir, archive);
        EXPECT_TRUE(listing.success) << archive;
        EXPECT_EQ(Sorted(testing::Names(*listing.table)), Sorted(expected)) << archive;
    }
}

// Formats that keep Unix or Windows times are shown in the host's zone; CAB and RAR 4 keep
// the DOS date and time they store, whatever the zone.
TEST(TodaysArchives, UnixTimesConvertedDosTimesKept) {
    ArchiveDir dir;
    const std::uint32_t stored = DosStamp(1998, 7, 14, 13, 45, 30);
    dir.Write("OLD.RAR", Rar4::Make({{"README.TXT", "hello\n", stored}}));
    dir.Write("OLD.CAB", Cabinet({{"README.TXT", "hello\n", stored}}));
    dir.Write("NEW.RAR", Rar5::Make({{"readme.txt", "hello\n", kSeptember2020}}));
    dir.Write("readme.txt", "hello\n");
    ASSERT_EQ(dir.Run("touch -d @" + std::to_string(kSeptember2020) +
                      " readme.txt && tar cf NEW.TAR readme.txt"),
              0);
    const struct {
        const char* zone;
        const char* unixTime;  // of 2020-09-13 12:26:40 UTC
    } zones[] = {{kCentralEurope, "2020-09-13 14:26:40"},
                 {kEastern, "2020-09-13 08:26:40"},
                 {"UTC0", "2020-09-13 12:26:40"}};
    for (const auto& z : zones) {
        const TimeZone zone(z.zone);
        SCOPED_TRACE(z.zone);
        for (const char* archive : {"OLD.RAR", "OLD.CAB"})
            EXPECT_EQ(Read(dir, archive).members,
                      std::vector<std::string>{"README  .TXT 6 1998-07-14 13:45:30"})
                << archive;
        for (const char* archive : {"NEW.RAR", "NEW.TAR"})
            EXPECT_EQ(Read(dir, archive).members,
                      std::vector<std::string>{"README  .TXT 6 " + std::string(z.unixTime)})
                << archive;
    }
}

// The RAR and CAB files written byte by byte are what unar's lister takes them for: their
// members and data check out.
TEST(TodaysArchives, HandmadeArchivesCheckedByLsar) {
    REQUIRE_TOOL("lsar");
    ArchiveDir dir;
    const std::vector<HandmadeMember> members = {
        {"README.TXT", "hello\n", DosStamp(1998, 7, 14, 13, 45, 30)},
        {"DOCS\\GUIDE.DOC", "guide text\n", DosStamp(2001, 1, 2, 3, 4, 6)}};
    dir.Write("OLD.RAR", Rar4::Make(members));
    dir.Write("OLD.CAB", Cabinet(members));
    dir.Write("NEW.RAR", Rar5::Make({{"readme.txt", "hello\n", kSeptember2020},
                                     {"docs/guide.md", "guide text\n", kSeptember2020}}));
    // lsar checks the CRC of every RAR member; a cabinet without checksums it can only read.
    const struct {
        const char* archive;
        const char* format;  // as lsar names it
        std::vector<std::string> names;
        const char* tested;
    } cases[] = {
        {"OLD.RAR", "RAR", {"README.TXT", "DOCS/GUIDE.DOC"}, "2 passed, 0 failed."},
        {"OLD.CAB", "CAB", {"README.TXT", "DOCS/GUIDE.DOC"}, "0 passed, 0 failed, 2 unknown."},
        {"NEW.RAR", "RAR 5", {"readme.txt", "docs/guide.md"}, "2 passed, 0 failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::vector<std::string> listed =
            testing::Lines(dir, "lsar " + std::string(c.archive));
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed[0], std::string(c.archive) + ": " + c.format);
        EXPECT_EQ(testing::LsarNames(dir, c.archive), c.names);
        // -t reads every member's data and checks it where the format has a CRC.
        EXPECT_EQ(testing::Lines(dir, "lsar -t " + std::string(c.archive) + " | tail -1"),
                  std::vector<std::string>{c.tested});
        EXPECT_TRUE(Read(dir, c.archive).success);
    }
}

// Only the first 512 members are entered; with a filespec the 512 found before filtering
// are the limit. "Files Found" follows every member.
TEST(TodaysArchives, FirstFiveHundredTwelveMembers) {
    ArchiveDir dir;
    ASSERT_EQ(dir.Run("mkdir many && cd many && for i in $(seq 100 699); do "
                      "if [ $((i % 2)) = 0 ]; then : >m$i.dat; else : >m$i.txt; fi; done && "
                      "tar --sort=name -cf ../MANY.TAR . && tar --sort=name -czf ../MANY.TGZ ."),
              0);
    for (const char* archive : {"MANY.TAR", "MANY.TGZ"}) {
        SCOPED_TRACE(archive);
        int calls = 0, last = -1;
        const Listing all = Read(dir, archive, "*.*", [&](int members) {
            ++calls;
            last = members;
        });
        EXPECT_TRUE(all.success);
        ASSERT_EQ(all.count, 512);
        EXPECT_EQ(all.table->members[0].name.str(), "M100    .DAT");
        EXPECT_EQ(all.table->members[511].name.str(), "M611    .TXT");
        EXPECT_EQ(calls, 600);
        EXPECT_EQ(last, 512);

        const Listing dat = Read(dir, archive, "*.DAT");
        ASSERT_EQ(dat.count, 256);
        EXPECT_EQ(dat.table->members[255].name.str(), "M610    .DAT");
    }
}

// A damaged, truncated or encrypted archive, one volume of a set, or what is not an
// archive of the kind fails; the members read before the failure are kept.
TEST(TodaysArchives, FailuresKeepTheMembersReadBefore) {
    REQUIRE_TOOL("7z");
    ArchiveDir dir;
    // Three members of 1,000 bytes: each a 512-byte header and two blocks of data.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.Write(name, std::string(1000, 'x'));
    ASSERT_EQ(dir.Run("tar cf ABC.TAR a.txt b.txt c.txt && "
                      "head -c 3772 ABC.TAR >DATACUT.TAR && head -c 1636 ABC.TAR >HEADCUT.TAR && "
                      "cp ABC.TAR DAMAGED.TAR && printf 'XXXXXXXX' | "
                      "dd of=DAMAGED.TAR bs=1 seek=1684 conv=notrunc 2>/dev/null && "
                      "for r in r1 r2 r3 r4; do head -c 40000 /dev/urandom >$r; done && "
                      "tar cf - r1 r2 r3 r4 | gzip -n >RANDOM.TGZ && "
                      "head -c 100000 RANDOM.TGZ >CUT.TGZ && gzip -c a.txt >GZIPPED.TAR && "
                      "head -c 3000 /dev/urandom >NOISE.GZ && : >EMPTY.7Z && "
                      "7z a -bd -pSECRET -mhe=on HIDDEN.7Z a.txt b.txt >/dev/null && "
                      "7z a -bd -pSECRET LOCKED.7Z a.txt b.txt >/dev/null && "
                      "head -c $(($(stat -c %s LOCKED.7Z) - 20)) LOCKED.7Z >CUT.7Z"),
              0);
    const std::uint32_t time = DosStamp(2001, 1, 2, 3, 4, 6);
    dir.Write("VOLUME4.RAR", Rar4::Make({{"A.TXT", "aaa", time}, {"B.TXT", "bbb", time, true}},
                                        Rar4::kVolume | Rar4::kFirstVolume | Rar4::kNewNumbering));
    dir.Write("VOLUME5.RAR",
              Rar5::Make({{"a.txt", "aaa", kSeptember2020}, {"b.txt", "bbb", kSeptember2020, true}},
                         true));
    dir.Write("SECRET4.RAR", Rar4::EncryptedHeaders());
    dir.Write("SECRET5.RAR", Rar5::EncryptedHeaders());
    const std::string a(3000, 'a'), b(3000, 'b');
    dir.Write("SET.CAB", Cabinet({{"A.TXT", a, time}, {"B.TXT", b, time}}, true));
    // Cut inside the second member's data.
    const std::string rar4 = Rar4::Make({{"A.TXT", a, time}, {"B.TXT", b, time}});
    dir.Write("CUT4.RAR", rar4.substr(0, rar4.size() - 1000));
    const std::string rar5 =
        Rar5::Make({{"a.txt", a, kSeptember2020}, {"b.txt", b, kSeptember2020}});
    dir.Write("CUT5.RAR", rar5.substr(0, rar5.size() - 1000));

    using Names = std::vector<std::string>;
    const struct {
        const char* archive;
        bool success;
        Names names;
    } cases[] = {
        {"ABC.TAR", true, {"A       .TXT", "B       .TXT", "C       .TXT"}},
        {"DATACUT.TAR", false, {"A       .TXT", "B       .TXT", "C       .TXT"}},
        {"HEADCUT.TAR", false, {"A       .TXT"}},
        {"DAMAGED.TAR", false, {"A       .TXT"}},
        {"RANDOM.TGZ", true, {"R1      .   ", "R2      .   ", "R3      .   ", "R4      .   "}},
        // Cut inside r3: the decompressor fails on the block that holds r3's header.
        {"CUT.TGZ", false, {"R1      .   ", "R2      .   "}},
        {"GZIPPED.TAR", false, {}},
        {"NOISE.GZ", false, {}},
        {"EMPTY.7Z", false, {}},
        {"HIDDEN.7Z", false, {}},
        {"LOCKED.7Z", true, {"A       .TXT", "B       .TXT"}},  // only the data is encrypted
        {"CUT.7Z", false, {}},
        {"VOLUME4.RAR", false, {"A       .TXT", "B       .TXT"}},
        {"VOLUME5.RAR", false, {"A       .TXT", "B       .TXT"}},
        {"SECRET4.RAR", false, {}},
        {"SECRET5.RAR", false, {}},
        {"CUT4.RAR", false, {"A       .TXT", "B       .TXT"}},
        {"CUT5.RAR", false, {"A       .TXT", "B       .TXT"}},
        {"SET.CAB", false, {"A       .TXT", "B       .TXT"}},
    };
    for (const auto& c : cases) {
        const Listing listing = Read(dir, c.archive);
        EXPECT_EQ(listing.success, c.success) << c.archive;
        EXPECT_EQ(testing::Names(*listing.table), c.names) << c.archive;
    }
}

// A compressed tar that expands far beyond what its size allows is stopped after the member
// it was walking; gzip, which cannot expand that far, is read through.
TEST(TodaysArchives, DecompressionBombIsStopped) {
    REQUIRE_TOOL("bzip2");
    ArchiveDir dir;
    dir.Write("after.txt", "after\n");
    ASSERT_EQ(dir.Run("head -c 40M /dev/zero >zeros && "
                      "tar cf - zeros after.txt | bzip2 -1 >BOMB.TBZ && "
                      "tar cf - zeros after.txt | gzip -1 >ZEROS.TGZ"),
              0);
    const Listing bomb = Read(dir, "BOMB.TBZ");
    EXPECT_FALSE(bomb.success);
    ASSERT_EQ(testing::Names(*bomb.table), std::vector<std::string>{"ZEROS   .   "});
    EXPECT_EQ(bomb.table->members[0].size, 40 << 20);

    const Listing gzip = Read(dir, "ZEROS.TGZ");
    EXPECT_TRUE(gzip.success);
    EXPECT_EQ(testing::Names(*gzip.table),
              (std::vector<std::string>{"ZEROS   .   ", "AFTER   .TXT"}));
}

}  // namespace
}  // namespace voltary
