#pragma once

#include "cataloguer/catalog/scan_list.h"
#include "cataloguer/state/cataloguer.h"

namespace voltary {

// Main menu entry 4: names the disk in catalogDrive, scans it, updates its summary record
// and merges it into the catalog.
void CatalogADisk(Cataloguer& cataloguer);

// Stores the volume's summary record from the scan totals, prepares the merge's screen and
// rewrites the summary file; false when the summary table has no room.
bool VolumeSummaryUpdate(Cataloguer& cataloguer, const DiskScan& scan);

}  // namespace voltary
