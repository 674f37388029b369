#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/drives/sector_device.h"

namespace dos {

// Where the parts of a FAT volume lie: from its BIOS parameter block, or for an early
// diskette without one, from the standard format of its size. Offsets are in bytes from
// the start of the volume.
struct FatGeometry {
    std::uint32_t bytesPerSector = 512;
    std::uint32_t sectorsPerCluster = 1;
    std::uint32_t reservedSectors = 1;
    std::uint32_t fatCount = 2;
    std::uint32_t rootEntries = 0;  // 0 on FAT32, whose root is a cluster chain
    std::uint64_t totalSectors = 0;
    std::uint32_t sectorsPerFat = 0;
    std::uint32_t rootCluster = 0;  // FAT32 only
    std::uint8_t media = 0;
    int bits = 12;  // 12, 16 or 32, from the number of clusters
    std::uint32_t clusterCount = 0;
    std::uint32_t labelField = 0;  // where the boot sector keeps a label; 0 when it has none
    // The disk's tracks as the parameter block (or the diskette format) gives them,
    // unchecked: the volume itself does not depend on them.
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t heads = 0;

    std::uint64_t FatOffset() const { return std::uint64_t{reservedSectors} * bytesPerSector; }
    std::uint64_t RootOffset() const {
        return FatOffset() + std::uint64_t{fatCount} * sectorsPerFat * bytesPerSector;
    }
    std::uint64_t RootBytes() const { return std::uint64_t{rootEntries} * 32; }
    std::uint64_t DataOffset() const {
        return RootOffset() + (RootBytes() + bytesPerSector - 1) / bytesPerSector * bytesPerSector;
    }
    std::uint64_t ClusterBytes() const { return std::uint64_t{sectorsPerCluster} * bytesPerSector; }
    std::uint64_t ClusterOffset(std::uint32_t cluster) const {
        return DataOffset() + std::uint64_t{cluster - 2} * ClusterBytes();
    }
};

// 0xF0 and 0xF8 to 0xFF.
bool IsMediaDescriptor(std::uint8_t byte);
// A boot sector (its first 512 bytes) with a sane BIOS parameter block.
bool ParseBootSector(const std::uint8_t* sector, FatGeometry& geometry);
// The standard diskette format of an image of `imageBytes`, whose first FAT byte is `media`.
bool FloppyGeometry(std::uint64_t imageBytes, std::uint8_t media, FatGeometry& geometry);
// The geometry of the volume that starts at sector 0 of the device: its parameter block,
// else the diskette format of its size. 21 (not ready) when it holds no FAT volume.
Error ReadGeometry(SectorDevice& device, FatGeometry& geometry);

// One 32-byte directory entry as stored.
struct FatDirEntry {
    std::array<std::uint8_t, 11> name{};
    std::uint8_t attr = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t cluster = 0;
    std::uint32_t size = 0;
    std::uint64_t offset = 0;  // where the entry lies on the volume
};

// The name an entry shows: base and extension without their padding, joined by ".", as
// stored otherwise (a first byte 05h stands for E5h).
std::string FatEntryName(const std::array<std::uint8_t, 11>& name);

// Reads (and, for the label, writes) a FAT12, FAT16 or FAT32 volume through its sectors.
// A damaged volume gives DOS errors: 27 (sector not found) for what lies outside the disk
// or the image, 31 (general failure) for a chain that loops, ends early or runs through a
// free cluster.
class FatVolume {
  public:
    FatVolume(std::shared_ptr<SectorDevice> device, const FatGeometry& geometry)
        : device_(std::move(device)), geometry_(geometry) {}

    const FatGeometry& Geometry() const { return geometry_; }

    // Every entry up to the end mark: free and deleted slots come back too when `slots`
    // is set (first name byte 00h or E5h), else they are left out. `cluster` 0 is the root.
    Error ReadDirectory(std::uint32_t cluster, bool slots, std::vector<FatDirEntry>& entries);
    // The clusters of the chain from `first`, at most `limit` of them.
    Error Chain(std::uint32_t first, std::size_t limit, std::vector<std::uint32_t>& clusters);
    Error FreeClusters(std::uint32_t& free);

    Error ReadBytes(std::uint64_t offset, std::uint64_t bytes, std::uint8_t* out);
    Error WriteBytes(std::uint64_t offset, std::uint64_t bytes, const std::uint8_t* in);

  private:
    Error FatEntry(std::uint32_t cluster, std::uint32_t& value);
    Error FatByte(std::uint64_t offset, std::uint8_t& byte);
    Error DirectoryBytes(std::uint32_t cluster, std::vector<std::uint8_t>& bytes,
                         std::vector<std::uint32_t>& clusters);

    std::shared_ptr<SectorDevice> device_;
    FatGeometry geometry_;
    std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> fatSectors_;
    // The FAT sector used last: a chain or a count mostly stays in one.
    const std::uint8_t* lastFatSector_ = nullptr;
    std::uint64_t lastFatSectorNumber_ = 0;
};

}  // namespace dos
