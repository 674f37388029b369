/*
 * Tests the unique/duplicate scan by feeding it catalog records in order and collecting the record
 * numbers that its callback lists. The Scan helper builds one record per Named entry, calls Next
 * for each with its index, and then calls Finish. The cases show that a record is compared only
 * with its neighbour, that sizes join the comparison when asked, and that names are compared with
 * case kept. The last test shows Count moving as a pending record is counted and then withdrawn.
 */
#include "common/unique_duplicate.h"

#include <gtest/gtest.h>

#include <vector>

namespace voltary {
namespace {

struct Named {
    const char* name;
    std::int32_t size;
};

// Record numbers that the scan lists for the records in this order.
std::vector<int> Scan(UniqueDuplicateScan::Find find, bool useSize,
                      const std::vector<Named>& records) {
    std::vector<int> listed;
    // The callback checks that the record handed back carries the name at the number it is listed
    // with, so each number indexes the input order.
    UniqueDuplicateScan scan(find, useSize, [&](const CatalogRecord& record, std::int16_t n) {
        EXPECT_EQ(record.fileName.view(), records[n].name);
        listed.push_back(n);
    });
    for (std::size_t n = 0; n < records.size(); ++n) {
        CatalogRecord record;
        record.fileName.assign(records[n].name);
        record.fileSize = records[n].size;
        // Record numbers go in as int16_t, which is wide enough for the handful of records used
        // here.
        scan.Next(record, static_cast<std::int16_t>(n));
    }
    // Finish settles the last record, whose status can only be judged once no further record
    // follows it.
    scan.Finish();
    return listed;
}

constexpr auto kUnique = UniqueDuplicateScan::Find::kUnique;
constexpr auto kDuplicates = UniqueDuplicateScan::Find::kDuplicates;

TEST(UniqueDuplicateScan, RunsOfOneToFour) {
    const std::vector<Named> records = {{"A", 1}, {"B", 1}, {"B", 1}, {"C", 1}, {"C", 1},
                                        {"C", 1}, {"D", 1}, {"D", 1}, {"D", 1}, {"D", 1}};
    EXPECT_EQ(Scan(kUnique, false, records), std::vector<int>({0}));
    // Every run of two or more (B, C and D here) lists all of its members, and only the lone A is
    // unique.
    EXPECT_EQ(Scan(kDuplicates, false, records), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(UniqueDuplicateScan, Cases) {
    const struct {
        std::vector<Named> records;
        bool useSize;
        std::vector<int> unique, duplicates;
    } cases[] = {
        {{}, false, {}, {}},
        {{{"A", 1}}, false, {0}, {}},
        // The last record is listed when it differs from the one before it.
        {{{"A", 1}, {"A", 1}, {"B", 1}}, false, {2}, {0, 1}},
        {{{"A", 1}, {"B", 1}, {"B", 1}}, false, {0}, {1, 2}},
        {{{"A", 1}, {"B", 1}, {"C", 1}}, false, {0, 1, 2}, {}},
        // With sizes, each record is still compared with its neighbour only.
        {{{"A", 100}, {"A", 200}, {"A", 100}}, true, {0, 1, 2}, {}},
        {{{"A", 100}, {"A", 200}, {"A", 100}}, false, {}, {0, 1, 2}},
        {{{"A", 100}, {"A", 100}, {"A", 200}}, true, {2}, {0, 1}},
        // Names differing only in case are different names.
        {{{"a", 1}, {"A", 1}}, false, {0, 1}, {}},
    };
    // Each case runs once per Find mode. With sizes, A100, A200, A100 has no equal neighbours, so
    // all three records are unique even though records 0 and 2 match.
    for (const auto& c : cases) {
        EXPECT_EQ(Scan(kUnique, c.useSize, c.records), c.unique);
        EXPECT_EQ(Scan(kDuplicates, c.useSize, c.records), c.duplicates);
    }
}

TEST(UniqueDuplicateScan, RunningCountFollowsWithdrawals) {
    UniqueDuplicateScan scan(kUnique, false, [](const CatalogRecord&, std::int16_t) {});
    CatalogRecord a, b;
    a.fileName.assign("A");
    b.fileName.assign("B");
    std::vector<int> counts;
    for (const CatalogRecord* r : {&a, &a, &a, &b}) {
        scan.Next(*r, 0);
        counts.push_back(scan.Count());
    }
    scan.Finish();
    counts.push_back(scan.Count());
    // In unique mode the first A counts 1, the second drops it to 0, and the third stays at 0. B
    // counts 1 and is still counted after Finish.
    EXPECT_EQ(counts, std::vector<int>({1, 0, 0, 1, 1}));

    UniqueDuplicateScan duplicates(kDuplicates, false, [](const CatalogRecord&, std::int16_t) {});
    counts.clear();
    for (const CatalogRecord* r : {&a, &a, &a, &b}) {
        duplicates.Next(*r, 0);
        counts.push_back(duplicates.Count());
    }
    // In duplicate mode the second A adds both A records (0 to 2), the third adds one more (3),
    // and B adds none.
    EXPECT_EQ(counts, std::vector<int>({0, 2, 3, 3}));
}

}  // namespace
}  // namespace voltary
