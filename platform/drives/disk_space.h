#pragma once

#include <cstdint>

#include "platform/drives/dos.h"

namespace dos {

// Free-space figures as DOS gives them for a drive of this size: sectors of
// `sectorBytes` (512 unless the medium has others), the fewest sectors per cluster (a
// power of two up to 64) that keeps the cluster count within 65,535, and counts cut
// there, so that sectors x bytes x clusters stays below 2^31 and 32-bit arithmetic in the
// programs never overflows.
DiskSpace CapDiskSpace(std::uint64_t totalBytes, std::uint64_t freeBytes,
                       std::uint32_t sectorBytes = 512);

}  // namespace dos
