/*
 * Checks volview's sort on the largest catalog it takes, where records must go through the work
 * file SOWRK.$$$ in the current directory. The expected listing comes from the test's own records,
 * sorted by date/time with name as tie-break and rendered by the program's ListingLine. The first
 * test then blocks the work file with a directory of that name: the large sort fails and a small
 * one still succeeds. The second test shrinks memory through the DOS configuration so that even
 * SORTS's five records page through the work file. Both tests expect the work file to be gone
 * after a successful run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "common/report_lines.h"
#include "sample_catalogs.h"

namespace volview_test {
namespace {

// 32,767 records with distinct names in catalog order and scattered times, so that the
// date/time key orders them in exactly one way.
std::vector<Rec> BigCatalog() {
    std::vector<Rec> records;
    // A fixed seed gives the same catalog on every run, so any failure can be reproduced.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        // A 32-bit linear congruential step, with wrap-around on unsigned overflow; dropping the
        // low 8 bits skips the bits with the shortest periods before the modulo.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const char* const extensions[] = {"TXT", "EXE", "ZIP", "   "};
    for (int i = 0; i < 32767; ++i) {
        char name[16];
        // The seven-digit index keeps names distinct and in catalog order; the extension is one of
        // four, the last one blank. "F0000000.TXT" is 12 characters, so it fits the buffer.
        std::snprintf(name, sizeof name, "F%07d.%s", i, extensions[next(4)]);
        char volume[16];
        // Left-justified in seven columns, for example "DISK3      ", 11 characters padded with
        // spaces.
        std::snprintf(volume, sizeof volume, "DISK%-7u", next(50));
        // Years 1980 + 0..85 stay inside Packed's 1980 to 2065 range, and days 1 to 28 are valid
        // in every month.
        records.push_back(
            {name, "\\DIR" + std::to_string(next(9)) + "        ", volume, "........",
             static_cast<std::int32_t>(next(3000000)),
             Packed(1980 + next(86), 1 + next(12), 1 + next(28), next(24), next(60), next(60)),
             0x20, next(2) ? "comment" : ""});
    }
    return records;
}

// Renders a test record through the program's own listing-line code, so the expected text follows
// that code's formatting.
std::string Line(const Rec& r) {
    voltary::CatalogRecord record;
    record.fileName.assign(r.name);
    record.subdirectory.assign(r.subdirectory);
    record.volumeId.assign(r.volume);
    record.archiveId.assign(r.archive);
    record.fileSize = r.size;
    record.dateTime = r.dateTime;
    record.attr = r.attr;
    record.comment.assign(r.comment);
    return voltary::ListingLine(record, 0);
}

// The fixture writes the sample catalogs before each test; WorkFile is the work file's host path
// in C:'s root, which is the default directory for Run.
class VolviewWorkFile : public ::testing::Test {
  protected:
    void SetUp() override { WriteSamples(sandbox); }
    std::string WorkFile() const { return sandbox.Root() + "/c/SOWRK.$$$"; }
    Sandbox sandbox;
};

TEST_F(VolviewWorkFile, LargestCatalogSortedThroughTheWorkFile) {
    const std::vector<Rec> records = BigCatalog();
    sandbox.Write("c/CAT/BIG.DTA", CatalogBytes(records));
    std::vector<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    // Date/time first, then name; names are unique, so exactly one order is possible.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return records[a].dateTime != records[b].dateTime
                   ? records[a].dateTime < records[b].dateTime
                   : records[a].name < records[b].name;
    });
    std::vector<std::string> lines;
    for (const int i : order) lines.push_back(Line(records[i]));
    const std::string expected =
        "\n" + FileReport("       Listing of ALL Files By Date/Time on DATE at TIME", 0, lines,
                          "BIG     ");

    const Result result = sandbox.Run({"/FBIG", "/E6"});
    EXPECT_EQ(result.code, 0);
    // The stamp lies in the first lines; the rest is compared as it is.
    const std::size_t title = result.out.find("\n\n", 1) + 2;
    const std::size_t body = result.out.find('\n', title);
    ASSERT_NE(body, std::string::npos);
    const std::string out = result.out.substr(0, title) +
                            WithoutStamps(result.out.substr(title, body - title)) +
                            result.out.substr(body);
    // Compared with == so that a failure prints only the two sizes rather than both outputs of
    // more than 32,000 lines.
    EXPECT_TRUE(out == expected) << "output differs; " << out.size() << " bytes against "
                                 << expected.size();
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));

    // Where the work file cannot be created, only the largest catalog fails, so it was the
    // one that needed it.
    std::filesystem::create_directory(WorkFile());
    const Result blocked = sandbox.Run({"/FBIG", "/E6"});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_EQ(blocked.out, "\n\nVOLVIEW: Sort error 12 occurred during the sort phase.\n");
    // SORTS fits in memory, so it succeeds despite the blocking directory, and the directory is
    // still there afterwards.
    const Result small = sandbox.Run({"/FSORTS", "/E6"});
    EXPECT_EQ(small.code, 0);
    EXPECT_TRUE(std::filesystem::is_directory(WorkFile()));
}

TEST_F(VolviewWorkFile, OneRecordPerPage) {
    // What the read buffer leaves gives three pages of one record each: the five records of
    // SORTS go through the work file.
    sandbox.WriteDosConf("memory = " + std::to_string(22000 + 2 * 90 + 2000 + 3 * 128) + "\n");
    const Result result = sandbox.Run({"/FSORTS", "/E4"});
    EXPECT_EQ(result.code, 0);
    std::vector<std::string> lines;
    // The archive-ID order of SORTS's records: Alpha, Charlie, Echo, Bravo, Delta.
    for (const int i : {kAlpha, kCharlie, kEcho, kBravo, kDelta})
        lines.push_back(kSortsLines[0][i]);
    EXPECT_EQ(WithoutStamps(result.out),
              "\n" + FileReport("       Listing of ALL Files By Archive ID on DATE at TIME", 0,
                                lines, "SORTS   "));
    // The work file is removed after the paged sort.
    EXPECT_FALSE(std::filesystem::exists(WorkFile()));
}

}  // namespace
}  // namespace volview_test
