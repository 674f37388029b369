#include "cataloguer/store/disk_cache_control.h"

#include <string>

namespace voltary {

bool StartDiskCache(Cataloguer& c) {
    DiskCache& cache = c.diskCache;
    if (cache.SetUp(kCacheReserveParagraphs, c.config.cacheBlocks)) {
        c.cacheKilobytes = cache.Blocks() / 2;
        c.cacheActive = true;
        cache.Enable(true, DiskCache::kReadPriority);
        if (RegisterCatalogDrives(c)) return true;
    }
    cache.Remove(true);
    c.cacheActive = false;
    c.cacheKilobytes = 0;
    return false;
}

bool RegisterCatalogDrives(Cataloguer& c) {
    if (!c.cacheActive) return false;
    // The names of the active catalog's files, as they are derived.
    const std::string base = c.config.catalogDirectory + c.settings.activeCatalog;
    const bool catalog = c.diskCache.RegisterDrive(base + ".DTA");
    c.diskCache.RegisterDrive(base + ".NEW");
    c.diskCache.RegisterDrive(base + ".DIR");
    return catalog;
}

void RegisterReadDrive(Cataloguer& c, int drive) {
    if (c.cacheActive)
        c.diskCache.RegisterDrive(std::string(1, static_cast<char>('A' + drive)) + ":");
}

void EndDiskCache(Cataloguer& c) {
    if (!c.cacheActive) return;
    c.diskCache.Remove(true);
    c.cacheActive = false;
}

}  // namespace voltary
