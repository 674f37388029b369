/*
 * Locates the parts of a FAT volume and reads them. ReadGeometry tries the boot sector's parameter
 * block, then the standard diskette formats; Complete derives the cluster count and FAT width that
 * every later offset depends on. FatVolume reads any byte range through whole sectors, looks up
 * FAT entries through a cache of FAT sectors, and follows cluster chains with loop and range
 * checks. It assembles directories from the fixed root area or from a chain, and ReadDirectory
 * records each entry's position so the label code can write it back.
 */
#include "platform/drives/fat_volume.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace dos {

namespace {

constexpr std::uint32_t kSector = SectorDevice::kSectorBytes;
constexpr std::size_t kEntryBytes = 32;
// DOS keeps a directory within 65,536 entries; a chain longer than that loops or is junk.
constexpr std::uint64_t kMaxDirectoryBytes = 65536 * kEntryBytes;
// Bound on the FAT-sector cache; when it is reached, the whole cache is cleared and refilled as
// sectors are needed again.
constexpr std::size_t kMaxCachedFatSectors = 4096;

// Multi-byte fields are stored little-endian on the volume.
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool PowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// The cluster count decides the FAT width, as DOS decides it; the rest must agree with it.
bool Complete(FatGeometry& g) {
    // Root sectors are rounded up: 224 entries take 7168 bytes, which is 14 sectors of 512. On a
    // 1.44 MB diskette, 2880 sectors minus 1 reserved, 2×9 FAT sectors and 14 root sectors leave
    // 2847 one-sector clusters, below 4085, so FAT12.
    const std::uint64_t rootSectors = (g.RootBytes() + g.bytesPerSector - 1) / g.bytesPerSector;
    const std::uint64_t dataStart =
        g.reservedSectors + std::uint64_t{g.fatCount} * g.sectorsPerFat + rootSectors;
    if (dataStart >= g.totalSectors) return false;
    const std::uint64_t clusters = (g.totalSectors - dataStart) / g.sectorsPerCluster;
    if (clusters < 1 || clusters > 0x0FFFFFF5) return false;
    g.clusterCount = static_cast<std::uint32_t>(clusters);
    g.bits = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
    // FAT32 has no fixed root area and the other widths must have one. FAT32's root cluster must
    // also be a valid data cluster.
    if ((g.bits == 32) != (g.rootEntries == 0)) return false;
    if (g.bits == 32 && (g.rootCluster < 2 || g.rootCluster - 2 >= g.clusterCount)) return false;
    // The FAT must hold an entry for every cluster.
    return std::uint64_t{g.sectorsPerFat} * g.bytesPerSector * 8 >= (clusters + 2) * g.bits;
}

// A standard diskette format: its image size and the values a parameter block would otherwise
// give.
struct Floppy {
    std::uint64_t bytes;
    std::uint32_t sectorsPerCluster, sectorsPerFat, rootEntries, sectorsPerTrack, heads;
};

// The standard diskette formats, by image size.
constexpr Floppy kFloppies[] = {
    {163840, 1, 1, 64, 8, 1},    {184320, 1, 2, 64, 9, 1},    {327680, 2, 1, 112, 8, 2},
    {368640, 2, 2, 112, 9, 2},   {737280, 2, 3, 112, 9, 2},   {1228800, 1, 7, 224, 15, 2},
    {1474560, 1, 9, 224, 18, 2}, {2949120, 2, 9, 240, 36, 2},
};

}  // namespace

bool IsMediaDescriptor(std::uint8_t byte) {
    return byte == 0xF0 || byte >= 0xF8;
}

bool ParseBootSector(const std::uint8_t* s, FatGeometry& geometry) {
    FatGeometry g;
    g.bytesPerSector = Le16(s + 11);
    g.sectorsPerCluster = s[13];
    g.reservedSectors = Le16(s + 14);
    g.fatCount = s[16];
    g.rootEntries = Le16(s + 17);
    g.media = s[21];
    g.sectorsPerTrack = Le16(s + 24);
    g.heads = Le16(s + 26);
    const std::uint16_t total16 = Le16(s + 19);
    // The 16-bit total is 0 when the count needs the 32-bit field.
    g.totalSectors = total16 != 0 ? total16 : Le32(s + 32);
    const std::uint16_t perFat16 = Le16(s + 22);
    // Fields the arithmetic relies on are checked first. A sectorsPerCluster of 0 fails
    // PowerOfTwo, so Complete never divides by it, and bytesPerSector is at least 512.
    if (g.bytesPerSector < 512 || g.bytesPerSector > 4096 || !PowerOfTwo(g.bytesPerSector) ||
        !PowerOfTwo(g.sectorsPerCluster) || g.sectorsPerCluster > 128 || g.reservedSectors == 0 ||
        g.fatCount == 0 || g.fatCount > 4 || !IsMediaDescriptor(g.media) || g.totalSectors == 0) {
        return false;
    }
    // The extended block holding the signature and label follows at 26h on FAT12 and FAT16, and at
    // 42h on FAT32, where the 32-bit FAT size and root cluster come first.
    std::uint32_t extended = 0x26;
    if (perFat16 != 0) {
        g.sectorsPerFat = perFat16;
    } else {
        g.sectorsPerFat = Le32(s + 36);
        g.rootCluster = Le32(s + 44);
        extended = 0x42;
        if (g.rootEntries != 0 || g.sectorsPerFat == 0) return false;
    }
    // The width taken from the cluster count must match the kind of parameter block, so a
    // FAT32-style block describing few clusters is refused.
    if (!Complete(g) || (g.bits == 32) != (perFat16 == 0)) return false;
    // Signature 29h marks the extended block; its label field lies 5 bytes on, past the 4-byte
    // serial number.
    if (s[extended] == 0x29) g.labelField = extended + 5;
    geometry = g;
    return true;
}

bool FloppyGeometry(std::uint64_t imageBytes, std::uint8_t media, FatGeometry& geometry) {
    if (!IsMediaDescriptor(media)) return false;
    for (const Floppy& f : kFloppies) {
        if (f.bytes != imageBytes) continue;
        FatGeometry g;
        g.sectorsPerCluster = f.sectorsPerCluster;
        g.sectorsPerFat = f.sectorsPerFat;
        g.rootEntries = f.rootEntries;
        // Diskette images are taken as 512-byte sectors; the single reserved sector and the two
        // FATs come from FatGeometry's defaults.
        g.totalSectors = f.bytes / 512;
        g.media = media;
        g.sectorsPerTrack = f.sectorsPerTrack;
        g.heads = f.heads;
        // The sizes in the table are distinct, so a matching size that fails the checks ends the
        // search.
        if (!Complete(g)) return false;
        geometry = g;
        return true;
    }
    return false;
}

Error ReadGeometry(SectorDevice& device, FatGeometry& geometry) {
    std::uint8_t sectors[2 * kSector];
    // Two sectors are read so the second sector's first byte, the FAT's media byte on an early
    // diskette, is at hand. Any read failure counts as not ready.
    if (device.Read(0, 2, sectors) != kOk) return kDriveNotReady;
    if (ParseBootSector(sectors, geometry)) return kOk;
    // An early diskette: no parameter block, the FAT in the second sector.
    if (FloppyGeometry(device.SectorCount() * kSector, sectors[kSector], geometry)) return kOk;
    return kDriveNotReady;
}

std::string FatEntryName(const std::array<std::uint8_t, 11>& name) {
    std::string base(name.begin(), name.begin() + 8);
    std::string ext(name.begin() + 8, name.end());
    // A leading 05h in a live name stands for E5h, since E5h in that place would mark the slot
    // deleted.
    if (!base.empty() && static_cast<std::uint8_t>(base[0]) == 0x05) base[0] = '\xE5';
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext.empty() ? base : base + "." + ext;
}

Error FatVolume::ReadBytes(std::uint64_t offset, std::uint64_t bytes, std::uint8_t* out) {
    if (bytes == 0) return kOk;
    // The sectors covering the range. For example, offset 1000 with 100 bytes touches sector 1
    // only, while offset 500 with 100 bytes touches sectors 0 and 1.
    const std::uint64_t first = offset / kSector;
    const std::uint64_t last = (offset + bytes - 1) / kSector;
    const std::uint64_t count = last - first + 1;
    if (count > 0xFFFFFFFF) return kSectorNotFound;
    // A sector-aligned range is read straight into out. Any other range goes through a buffer of
    // whole sectors and copies out just the wanted bytes.
    if (offset % kSector == 0 && bytes % kSector == 0) {
        return device_->Read(first, static_cast<std::uint32_t>(count), out);
    }
    std::vector<std::uint8_t> buffer(count * kSector);
    if (const Error error = device_->Read(first, static_cast<std::uint32_t>(count), buffer.data());
        error != kOk) {
        return error;
    }
    std::memcpy(out, buffer.data() + offset % kSector, bytes);
    return kOk;
}

Error FatVolume::WriteBytes(std::uint64_t offset, std::uint64_t bytes, const std::uint8_t* in) {
    if (bytes == 0) return kOk;
    const std::uint64_t first = offset / kSector;
    const std::uint64_t count = (offset + bytes - 1) / kSector - first + 1;
    if (count > 0xFFFFFFFF) return kSectorNotFound;
    // The covering sectors are read first and only the given bytes are changed, so the rest of
    // each sector is written back as it was. A failed read writes nothing.
    std::vector<std::uint8_t> buffer(count * kSector);
    const auto sectors = static_cast<std::uint32_t>(count);
    if (const Error error = device_->Read(first, sectors, buffer.data()); error != kOk) {
        return error;
    }
    std::memcpy(buffer.data() + offset % kSector, in, bytes);
    return device_->Write(first, sectors, buffer.data());
}

Error FatVolume::FatByte(std::uint64_t offset, std::uint8_t& byte) {
    const std::uint64_t sector = (geometry_.FatOffset() + offset) / kSector;
    // The last sector used is checked before the map, since walks and counts mostly stay within
    // one sector.
    if (lastFatSector_ == nullptr || lastFatSectorNumber_ != sector) {
        auto it = fatSectors_.find(sector);
        if (it == fatSectors_.end()) {
            std::vector<std::uint8_t> data(kSector);
            if (const Error error = device_->Read(sector, 1, data.data()); error != kOk) {
                return error;
            }
            // Clearing drops every cached sector; lastFatSector_ is then set below to the sector
            // just added.
            if (fatSectors_.size() >= kMaxCachedFatSectors) fatSectors_.clear();
            it = fatSectors_.emplace(sector, std::move(data)).first;
        }
        lastFatSector_ = it->second.data();
        lastFatSectorNumber_ = sector;
    }
    // Only the first FAT is read.
    byte = lastFatSector_[(geometry_.FatOffset() + offset) % kSector];
    return kOk;
}

Error FatVolume::FatEntry(std::uint32_t cluster, std::uint32_t& value) {
    // FAT12 entries take 1.5 bytes, so entry n starts at byte n + n/2 and two bytes are read.
    // Cluster 5 reads bytes 7 and 8 and keeps the top 12 bits; cluster 4 reads bytes 6 and 7 and
    // keeps the low 12.
    const int width = geometry_.bits == 12 ? 2 : geometry_.bits / 8;
    const std::uint64_t at = geometry_.bits == 12 ? cluster + cluster / 2
                                                  : std::uint64_t{cluster} * (geometry_.bits / 8);
    std::uint8_t bytes[4] = {};
    for (int i = 0; i < width; ++i) {
        if (const Error error = FatByte(at + i, bytes[i]); error != kOk) return error;
    }
    if (geometry_.bits == 12) {
        const std::uint16_t pair = Le16(bytes);
        value = (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFF;
    } else if (geometry_.bits == 16) {
        value = Le16(bytes);
    } else {
        // The top 4 bits of a FAT32 entry are not part of the cluster number.
        value = Le32(bytes) & 0x0FFFFFFF;
    }
    return kOk;
}

Error FatVolume::Chain(std::uint32_t first, std::size_t limit,
                       std::vector<std::uint32_t>& clusters) {
    clusters.clear();
    // An entry at or above this value ends the chain; a lower value names the next cluster.
    const std::uint32_t end = geometry_.bits == 12   ? 0xFF8
                              : geometry_.bits == 16 ? 0xFFF8
                                                     : 0x0FFFFFF8;
    std::unordered_set<std::uint32_t> seen;
    std::uint32_t cluster = first;
    while (clusters.size() < limit) {
        // A number under 2 is refused before the subtraction below, so cluster - 2 cannot wrap.
        // The set lets each cluster appear only once.
        if (cluster < 2) return kGeneralFailure;  // a free or reserved cluster in a chain
        if (cluster - 2 >= geometry_.clusterCount) return kSectorNotFound;
        if (!seen.insert(cluster).second) return kGeneralFailure;  // the chain loops
        clusters.push_back(cluster);
        // Stopping at the limit before the next lookup spares a FAT read and leaves the chain past
        // that point unchecked.
        if (clusters.size() == limit) break;
        std::uint32_t next = 0;
        if (const Error error = FatEntry(cluster, next); error != kOk) return error;
        if (next >= end) break;
        cluster = next;
    }
    return kOk;
}

Error FatVolume::FreeClusters(std::uint32_t& free) {
    free = 0;
    // Counts every data cluster whose entry is 0, reading the whole FAT one entry at a time
    // through the sector cache.
    for (std::uint32_t cluster = 2; cluster - 2 < geometry_.clusterCount; ++cluster) {
        std::uint32_t value = 0;
        if (const Error error = FatEntry(cluster, value); error != kOk) return error;
        if (value == 0) ++free;
    }
    return kOk;
}

Error FatVolume::DirectoryBytes(std::uint32_t cluster, std::vector<std::uint8_t>& bytes,
                                std::vector<std::uint32_t>& clusters) {
    clusters.clear();
    // On FAT12 and FAT16 the root has no chain, so clusters stays empty. ReadDirectory uses that
    // to place entry offsets in the root area.
    if (cluster == 0 && geometry_.bits != 32) {
        bytes.resize(geometry_.RootBytes());
        return ReadBytes(geometry_.RootOffset(), bytes.size(), bytes.data());
    }
    if (cluster == 0) cluster = geometry_.rootCluster;
    // One cluster past the limit is asked for so that a chain which is too long can be recognised.
    // With 512-byte clusters the limit is 4096, and a chain yielding 4097 clusters is refused.
    const std::size_t limit =
        (kMaxDirectoryBytes + geometry_.ClusterBytes() - 1) / geometry_.ClusterBytes();
    if (const Error error = Chain(cluster, limit + 1, clusters); error != kOk) return error;
    if (clusters.size() > limit) return kGeneralFailure;
    const std::uint64_t clusterBytes = geometry_.ClusterBytes();
    bytes.resize(clusters.size() * clusterBytes);
    std::size_t i = 0;
    while (i < clusters.size()) {
        std::size_t run = 1;  // neighbouring clusters are read at once
        while (i + run < clusters.size() && clusters[i + run] == clusters[i] + run) ++run;
        if (const Error error = ReadBytes(geometry_.ClusterOffset(clusters[i]), run * clusterBytes,
                                          bytes.data() + i * clusterBytes);
            error != kOk) {
            return error;
        }
        i += run;
    }
    return kOk;
}

Error FatVolume::ReadDirectory(std::uint32_t cluster, bool slots,
                               std::vector<FatDirEntry>& entries) {
    entries.clear();
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> clusters;
    if (const Error error = DirectoryBytes(cluster, bytes, clusters); error != kOk) return error;
    const std::uint64_t clusterBytes = geometry_.ClusterBytes();
    // Each step covers one 32-byte slot; any trailing partial slot is ignored.
    for (std::size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
        const std::uint8_t* raw = bytes.data() + at;
        const bool endMark = raw[0] == 0x00;
        // Without slots, the end mark stops the listing and deleted slots are skipped. With slots,
        // both come back, with the end mark as the last entry.
        if (!slots && endMark) break;
        if (!slots && raw[0] == 0xE5) continue;
        FatDirEntry entry;
        std::copy(raw, raw + 11, entry.name.begin());
        entry.attr = raw[11];
        entry.time = Le16(raw + 22);
        entry.date = Le16(raw + 24);
        entry.cluster = Le16(raw + 26);
        // FAT32 keeps the high half of the start cluster at byte 20.
        if (geometry_.bits == 32) entry.cluster |= static_cast<std::uint32_t>(Le16(raw + 20)) << 16;
        entry.size = Le32(raw + 28);
        // The entry's position on the volume, within the root area or within the chain cluster
        // that holds it. For example, with 2048-byte clusters, the slot at byte 2080 is 32 bytes
        // into the second cluster.
        entry.offset = clusters.empty() ? geometry_.RootOffset() + at
                                        : geometry_.ClusterOffset(clusters[at / clusterBytes]) +
                                              at % clusterBytes;
        entries.push_back(entry);
        if (endMark) break;
    }
    return kOk;
}

}  // namespace dos
