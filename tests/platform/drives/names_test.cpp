#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drives/disk_space.h"
#include "platform/drives/dos_names.h"
#include "platform/drives/short_names.h"

namespace dos {
namespace {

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::string alias = AliasName(AliasPartsOf(c.host), c.n);
        EXPECT_EQ(alias, c.alias);
        EXPECT_TRUE(IsValidDosName(alias));
    }
}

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
