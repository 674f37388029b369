#pragma once

#include <string_view>

#include "cataloguer/catalog/scan_list.h"
#include "cataloguer/state/cataloguer.h"
#include "platform/drives/dos.h"

namespace voltary {

// Walks the whole directory tree of the disk in catalogDrive breadth first and enters
// every file whose name matches `filespec` into the scan list (with the members of its
// archives), fills the scan totals, and sorts the list into catalog order. The scan
// memory must have been reserved (ScanMemoryGet). A directory that cannot be read leaves
// the list empty with readProblem set.
void ScanDisk(Cataloguer& cataloguer, DiskScan& scan, std::string_view filespec);

// One file just found in directory `number` (from 1), the current directory.
void ScanFile(Cataloguer& cataloguer, DiskScan& scan, int number, const ScanFound& found,
              std::string_view filespec);

// The scan key of entries a and b (name, directory marker, archive text) in order.
bool ScanEntryBefore(const DiskScan& scan, const std::uint8_t* a, const std::uint8_t* b);

}  // namespace voltary
