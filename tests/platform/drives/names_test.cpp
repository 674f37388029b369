/*
 * These are table-driven tests of the pure name and space helpers. They cover which strings are
 * valid 8.3 names or search patterns, in ASCII and in code page 437, and how patterns match once
 * both sides are put in FCB form. They also check how VFAT-style ~n aliases are built and assigned
 * over a directory listing in byte order, how new DOS names become host names and back, and how
 * host disk sizes are cut to 16-bit cluster counts below 2 GiB.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drives/disk_space.h"
#include "platform/drives/dos_names.h"
#include "platform/drives/short_names.h"

namespace dos {
namespace {

// Lower case passes as a name. Wildcards, "." and ".." pass only as patterns, and an empty string
// passes as neither.
TEST(DosNames, ValidNamesAndPatterns) {
    const struct {
        const char* name;
        bool name83;
        bool pattern;
    } cases[] = {
        {"README.TXT", true, true},   {"readme.txt", true, true},  {"A", true, true},
        {"ABCDEFGH.XYZ", true, true}, {"ABCDEFGHI", false, false}, {"A.XYZW", false, false},
        {"A.B.C", false, false},      {".PROFILE", false, false},  {"NAME.", false, false},
        {"A B", false, false},        {"A+B", false, false},       {"A;B", false, false},
        {"~$!#%&'(", true, true},     {"A\x01", false, false},     {"CAF\xC3\xA9", false, false},
        {"*.*", false, true},         {"?????.?", false, true},    {"ABCDEFG*.T?T", false, true},
        {".", false, true},           {"..", false, true},         {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidDosName(c.name), c.name83);
        EXPECT_EQ(IsValidDosPattern(c.name), c.pattern);
    }
}

// In FCB form, a missing extension is blank. So "*" matches MAKEFILE but not README.TXT, and "?"
// also matches a blank pad, so "A?.TXT" matches "A.TXT". "?*.*" matches ".." but "A*.*" does not.
TEST(DosNames, PatternsMatchAsFcbNames) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "MAKEFILE", true},
        {"*", "MAKEFILE", true},
        {"*", "README.TXT", false},
        {"*.TXT", "A.TXT", true},
        {"R*E.TXT", "RX.TXT", true},
        {"A?.TXT", "A.TXT", true},
        {"A?.TXT", "AB.TXT", true},
        {"A?.TXT", "ABC.TXT", false},
        {"A.*", "A", true},
        {"*.", "MAKEFILE", true},
        {"*.", "A.B", false},
        {"readme.txt", "README.TXT", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"?*.*", "..", true},
        {"A*.*", "..", false},
        {"..", "..", true},
        {"????????.???", "X.Y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        EXPECT_EQ(FcbMatch(FcbForm(c.pattern), FcbForm(c.name)), c.match);
    }
}

// The ~n suffix takes room from the base within 8 characters: n=1 keeps 6 base characters, n=10
// keeps 5 ("LONGF~10"), and n=123456 keeps 1. The extension is the first 3 characters after the
// last dot, leading dots are dropped, and disallowed bytes become "_".
TEST(DosNames, AliasesFollowVfat) {
    const struct {
        const char* host;
        int n;
        const char* alias;
    } cases[] = {
        {"longfilename.txt", 1, "LONGFI~1.TXT"},
        {"Long File Name.text", 2, "LONGFI~2.TEX"},
        {"archive.tar.gz", 1, "ARCHIV~1.GZ"},
        {".bashrc", 1, "BASHRC~1"},
        {"..hidden.cfg", 1, "HIDDEN~1.CFG"},
        {"a+b=c.txt", 1, "A_B_C~1.TXT"},
        {"caf\xC3\xA9.txt", 1, "CAF__~1.TXT"},
        {"tab\there\nnew", 1, "TAB_HE~1"},
        {"\xFF\xFE\xFD", 1, "___~1"},
        {"...", 1, "_~1"},
        {"readme.", 1, "README~1"},
        {"longfilename.txt", 10, "LONGF~10.TXT"},
        {"longfilename.txt", 123456, "L~123456.TXT"},
        {"ab.longext", 1, "AB~1.LON"},
    };
    // Each alias must itself pass as a valid DOS name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::string alias = AliasName(AliasPartsOf(c.host), c.n);
        EXPECT_EQ(alias, c.alias);
        EXPECT_TRUE(IsValidDosName(alias));
    }
}

// Names are handled in list order. A name equal to an earlier one except for case gets an alias,
// and alias numbers skip any taken name, so "longfilename.txt" gets ~2 because the real
// LONGFI~1.TXT already holds ~1.
TEST(DosNames, ShortNamesInByteOrderWithCaseCollisions) {
    // Already sorted by bytes, as the directory reader hands them over.
    const std::vector<std::string> host = {
        "LONGFI~1.TXT",  // a real 8.3 name: keeps it, the aliases skip it
        "README.TXT",    // keeps its name
        "ReadMe.txt",    // same name in another case: alias
        "longfilename.txt", "longfilename2.txt", "readme.txt", std::string(255, 'x'),
    };
    const std::vector<std::string> expected = {
        "LONGFI~1.TXT", "README.TXT",   "README~1.TXT", "LONGFI~2.TXT",
        "LONGFI~3.TXT", "README~2.TXT", "XXXXXX~1",
    };
    EXPECT_EQ(AssignShortNames(host), expected);
}

// Host names in UTF-8 are seen in code page 437; other names byte for byte, as before.
TEST(DosNames, HostNamesInUtf8TakeTheirCodePage437Form) {
    const struct {
        std::string host;
        std::string dos;
    } cases[] = {
        {"R\xC3\xA9sum\xC3\xA9.txt", "R\x82SUM\x82.TXT"},  // é is 82h: only a to z are raised
        {"Bj\xC3\xB6rk.c", "BJ\x94RK.C"},
        {"na\xC3\xAFve.h", "NA\x8BVE.H"},
        {"\xC3\x85\xC3\x84\xC3\x96.\xCE\xA9", "\x8F\x8E\x99.\xEA"},  // ÅÄÖ.Ω
        {"Sm\xC3\xB6rg\xC3\xA5sbord.txt", "SM\x94RG\x86~1.TXT"},     // too long: alias in 437
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT"},                // 日本: one "_" a character
        {"\xE2\x82\xACuro.txt", "_URO~1.TXT"},                       // € is not in 437
        {"e\xCC\x81t\xC3\xA9", "E_T\x82~1"},                         // a combining accent
        {"\xE2\x99\xA5.txt", "_~1.TXT"},  // ♥ is byte 3 in 437, which no name holds
        {"a\xC2\xA0"
         "b.txt",
         "A_B~1.TXT"},                            // the no-break blank, 255
        {"r\xE9sum\xE9.txt", "R_SUM_~1.TXT"},     // Latin-1, no UTF-8: bytes as before
        {"caf\xC3\xA9\xFF.txt", "CAF___~1.TXT"},  // not UTF-8 as a whole: bytes as before
        {"readme.txt", "README.TXT"},
    };
    // Each host name is checked alone, so it cannot collide with any other name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(AssignShortNames({c.host}), std::vector<std::string>{c.dos});
        EXPECT_TRUE(IsValidCp437Name(c.dos));
    }
    // Names equal in code page 437 but for the case of a to z collide like ASCII names.
    const std::vector<std::string> host = {"R\xC3\xA9SUM\xC3\xA9.TXT", "R\xC3\xA9sum\xC3\xA9.txt",
                                           "longfilename.txt", "r\xC3\xA9sum\xC3\xA9.txt",
                                           "r\xE9sum\xE9.txt"};
    // The first name keeps its plain form, and the next two like it differ only in the case of a
    // to z, so they take ~1 and ~2. The Latin-1 name is not UTF-8, so its bytes become "_" and it
    // gets a base of its own.
    const std::vector<std::string> expected = {"R\x82SUM\x82.TXT", "R\x82SUM\x82~1.TXT",
                                               "LONGFI~1.TXT", "R\x82SUM\x82~2.TXT",
                                               "R_SUM_~1.TXT"};
    EXPECT_EQ(AssignShortNames(host), expected);
}

// Bytes from 80h up pass in 437 names, but FFh and control bytes do not. Nine characters in the
// base is still too long.
TEST(DosNames, CodePage437NamesAndPatterns) {
    const struct {
        std::string name;
        bool name83;
        bool pattern;
    } cases[] = {
        {"R\x82SUM\x82.TXT", true, true},
        {"CAF\xC3\xA9", true, true},
        {"\x80\xFE", true, true},
        {"A\xFF", false, false},
        {"A\x01", false, false},
        {"A B", false, false},
        {"\x82\x82\x82\x82\x82\x82\x82\x82\x82", false, false},
        {"\x82*.?", false, true},
        {"README.TXT", true, true},
        {"*.*", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidCp437Name(c.name), c.name83);
        EXPECT_EQ(IsValidCp437Pattern(c.name), c.pattern);
    }
}

// What a DOS name makes on the host lists back as that DOS name, for every byte a name
// may hold above 127; plain ASCII names are made as they are.
TEST(DosNames, NewHostNamesListBackAsTheirDosName) {
    // The loop stops before FFh, which is not valid in a name, as the table above shows.
    for (int byte = 0x80; byte < 0xFF; ++byte) {
        const std::string dos =
            std::string("A") + static_cast<char>(byte) + ".T" + static_cast<char>(byte);
        SCOPED_TRACE(byte);
        EXPECT_EQ(PlainDosName(NewHostName(dos)), dos);
    }
    EXPECT_EQ(NewHostName("README.TXT"), "README.TXT");
    // A code page 437 byte becomes its UTF-8 form on the host.
    EXPECT_EQ(NewHostName("BJ\x94RK.C"), "BJ\xC3\xB6RK.C");
}

// Sectors are always 512 bytes. Sectors per cluster grows until the count fits: 100 MiB with 4 per
// cluster is 51200 clusters. Larger drives cap at 65535 clusters of 64 sectors, which is 2 GiB
// less 32 KiB. 1 MiB free on that scale is 32 clusters.
TEST(DosNames, FreeSpaceStaysBelowTwoGigabytes) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    const struct {
        std::uint64_t total;
        std::uint64_t free;
        std::uint16_t perCluster;
        std::uint16_t totalClusters;
        std::uint16_t freeClusters;
    } cases[] = {
        {1440 * 1024, 720 * 1024, 1, 2880, 1440},
        {100 * kMiB, 50 * kMiB, 4, 51200, 25600},
        {2047 * kMiB, 2047 * kMiB, 64, 65504, 65504},
        {4ULL << 40, 3ULL << 40, 64, 65535, 65535},  // 4 TiB drive, 3 TiB free
        {4ULL << 40, 1 * kMiB, 64, 65535, 32},
        {0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        const DiskSpace space = CapDiskSpace(c.total, c.free);
        EXPECT_EQ(space.bytesPerSector, 512);
        EXPECT_EQ(space.sectorsPerCluster, c.perCluster);
        EXPECT_EQ(space.totalClusters, c.totalClusters);
        EXPECT_EQ(space.freeClusters, c.freeClusters);
        const std::uint64_t bytes =
            std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector * space.totalClusters;
        EXPECT_LT(bytes, 1ULL << 31);
    }
}

}  // namespace
}  // namespace dos
