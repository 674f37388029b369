#pragma once

#include <string>
#include <vector>

#include "catalog_fixture.h"

namespace voltary::catalog_test {

// The catalog that the fault and kill tests update: the volume WORK (two records) among
// 1,498 records of OTHER, enough for three blocks of the catalog passes; and the disk
// WORK in A: whose three files, with fixed times, change WORK to three records.
inline constexpr int kUpdateOldRecords = 1500;

inline std::vector<CatalogRecord> UpdateTestCatalog() {
    std::vector<CatalogRecord> records;
    for (int i = 0; i < kUpdateOldRecords - 3; ++i) {
        records.push_back(CatalogTest::Record("AAA" + std::to_string(1000 + i) + " .TXT", "OTHER"));
    }
    records.push_back(CatalogTest::Record("GONE    .TXT", "WORK", "\\", "........", "old gone"));
    records.push_back(CatalogTest::Record("README  .TXT", "WORK", "\\", "........", "typed"));
    records.push_back(CatalogTest::Record("ZZZ     .TXT", "OTHER"));
    return records;
}

inline std::vector<SummaryRecord> UpdateTestSummary() {
    return {CatalogTest::Volume("OTHER", kUpdateOldRecords - 2), CatalogTest::Volume("WORK", 2)};
}

inline const char* const kUpdateTestDiskFiles[] = {"README.TXT", "NEW.TXT", "THIRD.DOC"};

}  // namespace voltary::catalog_test
