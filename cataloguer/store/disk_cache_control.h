#pragma once

#include <cstdint>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// Memory the cache leaves free for the program: 3,000 paragraphs (48,000 bytes).
inline constexpr std::int32_t kCacheReserveParagraphs = 3000;

// Sets the cache up with `cacheBlocks`, enables it and registers the drives of the catalog
// files. False when set-up or the catalog file's drive fails: the cache is then removed,
// inactive and shown as 0.
bool StartDiskCache(DiskCacheState& diskCache, const VoltaryConfig& config,
                    const RunSettings& settings);

// Registers the drives of the catalog file, the rebuilt catalog and the directory work
// file with an active cache; true when the catalog file's drive was taken.
bool RegisterCatalogDrives(DiskCacheState& diskCache, const VoltaryConfig& config,
                           const RunSettings& settings);

// The drive an operation is about to read (0 = A:), so that a disk read twice is served
// from memory. A drive that cannot be cached is simply read as it is.
void RegisterReadDrive(DiskCacheState& diskCache, int drive);

// Removes an active cache and gives its memory back.
void EndDiskCache(DiskCacheState& diskCache);

}  // namespace voltary
