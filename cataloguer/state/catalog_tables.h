#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/catalog_file.h"
#include "common/summary_record.h"
#include "platform/services.h"

namespace voltary {

// The active catalog: the names of its files, the summary table and the record index held
// in memory, and the buffered access to the catalog file with its current record.
struct CatalogTables {
    CatalogTables(dos::Dos& dos, dos::MemoryBudget& memory) : catalog(dos, memory) {}
    CatalogTables(const CatalogTables&) = delete;
    CatalogTables& operator=(const CatalogTables&) = delete;

    // catalogDirectory + activeCatalog + extension.
    std::string summaryPath, catalogPath, newPath, dirPath;

    std::int16_t volumeCount = 0;  // records in the summary file
    std::int16_t fileCount = 0;    // records in the catalog file

    // The summary table (entries 0 .. volumeCount-1 valid) and the record index table,
    // sized once at start-up; the blocks hold their share of the memory budget.
    std::vector<SummaryRecord> summaryTable;
    std::vector<std::int16_t> recordIndex;
    std::int16_t indexCount = 0;
    dos::MemoryBlock summaryBlock, indexBlock;

    // The valid entries of the summary table.
    std::span<const SummaryRecord> Volumes() const {
        return {summaryTable.data(), static_cast<std::size_t>(std::max<int>(0, volumeCount))};
    }

    CatalogAccess catalog;
};

}  // namespace voltary
