#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cataloguer/state/catalog_tables.h"
#include "cataloguer/state/console.h"
#include "platform/drives/dos.h"

namespace voltary {

// The four file names of the active catalog: `directory` + `catalogName` + ".SUM",
// ".DTA", ".NEW" and ".DIR".
void DeriveFileNames(CatalogTables& tables, std::string_view directory,
                     std::string_view catalogName);

// The number of whole records in a catalog file; a file that cannot be opened is a
// run-time error.
std::int16_t CountRecords(dos::Dos& dos, const std::string& path, std::size_t recordSize);

// The summary file into the summary table (volumeCount records, as the status refresh
// counted them), and the table back into the file.
void ReadSummaryFile(Console& console, CatalogTables& tables);
void WriteSummaryFile(Console& console, const CatalogTables& tables);

// 1-based index of the first volume whose label is exactly `label`, or -1.
int FindVolume(const CatalogTables& tables, std::string_view label);

// Asks for the catalog diskette until the catalog file opens.
void WaitForCatalogDisk(Console& console, const CatalogTables& tables);

}  // namespace voltary
