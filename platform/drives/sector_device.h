#pragma once

#include <cstdint>

#include "platform/dos_error.h"

namespace dos {

// A disk as the BIOS disk service sees it: 512-byte sectors numbered from 0. The FAT image
// backend reaches its disk only through this, so that any holder of sectors can stand
// behind a FAT drive.
class SectorDevice {
  public:
    static constexpr std::uint32_t kSectorBytes = 512;

    virtual ~SectorDevice() = default;
    virtual std::uint64_t SectorCount() const = 0;
    virtual bool Writable() const = 0;
    // 27 (sector not found) for sectors past the end of the disk, 30 / 29 when the host
    // cannot read / write, 19 when the disk is write-protected.
    virtual Error Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) = 0;
    virtual Error Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) = 0;
    // True once after another disk has taken the place of the one read so far (the disk
    // change line).
    virtual bool Changed() = 0;
};

}  // namespace dos
