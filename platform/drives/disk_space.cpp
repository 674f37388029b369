/*
 * Turns a drive's byte sizes into DOS free-space figures. It doubles sectors per cluster until the
 * cluster count fits 65,535 or 64 is reached, then cuts the total and free counts to that limit
 * and to 2^31 - 1 bytes.
 */
#include "platform/drives/disk_space.h"

#include <algorithm>

namespace dos {

DiskSpace CapDiskSpace(std::uint64_t totalBytes, std::uint64_t freeBytes,
                       std::uint32_t sectorBytes) {
    const std::uint64_t kSector = sectorBytes;
    constexpr std::uint64_t kMaxClusters = 65535;
    constexpr std::uint64_t kMaxBytes = (std::uint64_t{1} << 31) - 1;
    std::uint64_t perCluster = 1;
    while (perCluster < 64 && totalBytes / (perCluster * kSector) > kMaxClusters) perCluster *= 2;
    const std::uint64_t clusterBytes = perCluster * kSector;
    const std::uint64_t total =
        std::min({totalBytes / clusterBytes, kMaxClusters, kMaxBytes / clusterBytes});
    const std::uint64_t free = std::min(freeBytes / clusterBytes, total);
    DiskSpace space;
    space.sectorsPerCluster = static_cast<std::uint16_t>(perCluster);
    space.bytesPerSector = static_cast<std::uint16_t>(kSector);
    space.totalClusters = static_cast<std::uint16_t>(total);
    space.freeClusters = static_cast<std::uint16_t>(free);
    return space;
}

}  // namespace dos
