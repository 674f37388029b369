#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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

const DaylightSavingTable& SummerTime() {
    static const DaylightSavingTable table;
    return table;
}

int Read(ArchiveDir& dir, const std::string& name, MemberTable& table,
         const FilesFoundUpdate& update = nullptr) {
    return LharcRead(dir.Dos(), name, "*.*", table, SummerTime(), update);
}

// Names from lhasa's listing (what follows the six columns up to the time stamp),
// directories left out.
std::vector<std::string> ListedByLhasa(ArchiveDir& dir, const std::string& archive) {
    std::vector<std::string> names;
    for (const std::string& line : testing::Lines(dir, "lhasa l " + archive)) {
        if (line.rfind("[", 0) != 0 || line.back() == '/') continue;
        std::size_t at = 0;
        for (int column = 0; column < 6 && at != std::string::npos; ++column) {
            at = line.find_first_not_of(' ', at);
            at = line.find(' ', at);
        }
        if (at != std::string::npos) names.push_back(PathName(line.substr(at + 1)));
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
                  (std::vector<std::string>{"readme  .txt", "Guide   .Tex", "b       .dat"}))
            << name;
        EXPECT_EQ(table.members[0].size, 6) << name;
        EXPECT_EQ(table.members[2].size, 5000) << name;
        if (level < 2) {
            EXPECT_EQ(table.members[1].date, localDate) << name;
            EXPECT_EQ(table.members[1].time, localTime) << name;
        } else {
            // Seconds since 1970, converted as the archive time stamps are: 8 hours behind.
            EXPECT_EQ(table.members[1].date, DosDate(2021, 3, 3)) << name;
            EXPECT_EQ(table.members[1].time, DosTime(21, 6, 8)) << name;
        }
        if (testing::HaveTool("lhasa")) {
            EXPECT_EQ(Names(table), ListedByLhasa(dir, name)) << name;
        }
    }
}

// A level-0 header as LHarc and LArc write it.
Bytes& Level0(Bytes& b, const std::string& name, const std::string& method,
              std::uint32_t compressed, std::uint32_t size, const std::string& data = "") {
    b.U8(22 + static_cast<unsigned>(name.size())).U8(0).Raw(method).U32(compressed).U32(size);
    b.U16(DosTime(10, 20, 30)).U16(DosDate(1991, 7, 8)).U8(0x20).U8(0);
    return b.U8(static_cast<unsigned>(name.size())).Raw(name).U16(0).Raw(data);
}

TEST(LharcRead, LarcAndTheEndOfTheListing) {
    ArchiveDir dir;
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
            listed.push_back(PathName(name));
        EXPECT_EQ(Names(table), listed);
    }
    EXPECT_EQ(table.members[0].size, 10);
    EXPECT_EQ(table.members[0].date, DosDate(1991, 7, 8));
    EXPECT_EQ(table.members[0].time, DosTime(10, 20, 30));
    EXPECT_EQ(table.members[0].comment.length, 0);
}

// A level-2 header: 16-bit size of the whole header, extensions holding the name.
std::string Level2(const std::vector<std::pair<unsigned, std::string>>& extensions,
                   int sizeAdjust = 0) {
    Bytes ext;
    for (const auto& [type, data] : extensions) ext.U8(type).Raw(data).U16(0);
    // Each extension's size is stored in the field before it.
    std::string e = ext.Str();
    std::vector<unsigned> sizes;
    for (const auto& x : extensions) sizes.push_back(static_cast<unsigned>(x.second.size() + 3));
    sizes.push_back(0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        at += sizes[i];
        e[at - 2] = static_cast<char>(sizes[i + 1] & 0xFF);
        e[at - 1] = static_cast<char>(sizes[i + 1] >> 8);
    }
    Bytes b;
    const unsigned total = 26 + static_cast<unsigned>(e.size());
    b.U16(static_cast<unsigned>(static_cast<int>(total) + sizeAdjust)).Raw("-lh0-").U32(1).U32(1);
    b.U32(1614834368).U8(0x20).U8(2).U16(0).U8('U');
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
         {"File    .Nam"}},
        {"two headers",
         Level2({{1, "a.b"}}) + Level2({{1, "c.d"}}),
         true,
         {"a       .b  ", "c       .d  "}},
        {"header size below its base", Level2({{1, "a.b"}}, -12), false, {}},
        {"extension past the header", Level2({{1, "a.b"}}, -2), false, {}},
    };
    for (const auto& c : cases) {
        dir.Write("T.LZH", c.bytes);
        MemberTable table;
        Read(dir, "T.LZH", table);
        EXPECT_EQ(table.success, c.success) << c.what;
        EXPECT_EQ(Names(table), c.names) << c.what;
    }
}

// The file is cut while it is being read: the reader fails instead of reading stale data.
TEST(LharcRead, FileChangingSizeWhileRead) {
    ArchiveDir dir;
    // Members larger than the reader's block, so that every header is read from the file.
    Bytes b;
    const std::string data(3000, 'x');
    for (const char* name : {"A.A", "B.B", "C.C"}) Level0(b, name, "-lh0-", 3000, 3000, data);
    dir.Write("T.LZH", b.Str());
    MemberTable table;
    int calls = 0;
    EXPECT_EQ(Read(dir, "T.LZH", table,
                   [&](int) {
                       if (++calls == 1) std::filesystem::resize_file(dir.Path("T.LZH"), 40);
                   }),
              0);
    EXPECT_FALSE(table.success);

    // Grown: what is appended after opening is not read.
    dir.Write("T.LZH", b.Str());
    calls = 0;
    EXPECT_EQ(Read(dir, "T.LZH", table,
                   [&](int) {
                       if (++calls < 100) dir.Write("T.LZH", dir.Output("cat T.LZH") + b.Str());
                   }),
              3);
    EXPECT_TRUE(table.success);
}

}  // namespace
}  // namespace voltary
