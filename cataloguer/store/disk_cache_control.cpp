/*
 * Starts, feeds and ends the disk cache held in a DiskCacheState, keeping its active flag and
 * shown size in step with the cache. StartDiskCache must come first, because the register calls
 * and EndDiskCache do nothing while active is false.
 */
#include "cataloguer/store/disk_cache_control.h"

#include <string>

namespace voltary {

bool StartDiskCache(DiskCacheState& diskCache, const VoltaryConfig& config,
                    const RunSettings& settings) {
    DiskCache& cache = diskCache.cache;
    if (cache.SetUp(kCacheReserveParagraphs, config.cacheBlocks)) {
        // Two blocks make a kilobyte here: 100 blocks show as 50 K on the status line.
        diskCache.kilobytes = cache.Blocks() / 2;
        diskCache.active = true;
        cache.Enable(true, DiskCache::kReadPriority);
        if (RegisterCatalogDrives(diskCache, config, settings)) return true;
    }
    // Reached on a failed set-up or a refused catalog drive, so no half-started cache stays
    // behind.
    cache.Remove(true);
    diskCache.active = false;
    diskCache.kilobytes = 0;
    return false;
}

bool RegisterCatalogDrives(DiskCacheState& diskCache, const VoltaryConfig& config,
                           const RunSettings& settings) {
    if (!diskCache.active) return false;
    // The names of the active catalog's files, as they are derived.
    const std::string base = config.catalogDirectory + settings.activeCatalog;
    // Only the ".DTA" registration decides the result; the ".NEW" and ".DIR" results are ignored.
    const bool catalog = diskCache.cache.RegisterDrive(base + ".DTA");
    diskCache.cache.RegisterDrive(base + ".NEW");
    diskCache.cache.RegisterDrive(base + ".DIR");
    return catalog;
}

void RegisterReadDrive(DiskCacheState& diskCache, int drive) {
    // 'A' + drive: drive 0 gives "A:", drive 2 gives "C:".
    if (diskCache.active)
        diskCache.cache.RegisterDrive(std::string(1, static_cast<char>('A' + drive)) + ":");
}

void EndDiskCache(DiskCacheState& diskCache) {
    if (!diskCache.active) return;
    diskCache.cache.Remove(true);
    diskCache.active = false;
}

}  // namespace voltary
