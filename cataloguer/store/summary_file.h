#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The four file names of the active catalog: catalogDirectory + activeCatalog + ".SUM",
// ".DTA", ".NEW" and ".DIR".
void DeriveFileNames(Cataloguer& c);

// The number of whole records in a catalog file; a file that cannot be opened is a
// run-time error.
std::int16_t CountRecords(Cataloguer& c, const std::string& path, std::size_t recordSize);

// The summary file into the summary table (volumeCount records, as the status refresh
// counted them), and the table back into the file.
void ReadSummaryFile(Cataloguer& c);
void WriteSummaryFile(Cataloguer& c);

// 1-based index of the first volume whose label is exactly `label`, or -1.
int FindVolume(const Cataloguer& c, std::string_view label);

// Asks for the catalog diskette until the catalog file opens.
void WaitForCatalogDisk(Cataloguer& c);

}  // namespace voltary
