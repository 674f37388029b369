/*
 * Emulates the BIOS disk service for image-backed units and offers a sector device that goes
 * through it. DiskMedium reads the FAT parameter block from the image to choose a
 * cylinder/head/sector geometry. BiosDisk serves CHS and extended reads and writes, drive
 * parameters and the disk-change line for units keyed by drive number. BiosSectors splits a sector
 * range into BIOS calls, using CHS below the geometry's Reach() and extended calls above it.
 * BiosStatusOf and DosErrorOf translate errors in both directions, turning unknown values into
 * controller failure or general failure.
 */
#include "platform/drives/bios_disk.h"

#include <algorithm>

#include "platform/drives/fat_volume.h"

namespace dos {

namespace {

// The CHS limits of the register interface: 10 cylinder bits, 6 sector bits numbered from 1, and 8
// head bits.
constexpr std::uint32_t kMostCylinders = 1024;
constexpr std::uint32_t kMostSectorsPerTrack = 63;
constexpr std::uint32_t kMostHeads = 255;

// Diskette types of function 08h, by image size.
std::uint8_t DisketteType(std::uint64_t sectors) {
    switch (sectors) {
        case 720:
            return 1;  // 360 KB
        case 2400:
            return 2;  // 1.2 MB
        case 1440:
            return 3;  // 720 KB
        case 2880:
            return 4;  // 1.44 MB
        case 5760:
            return 6;  // 2.88 MB
        default:
            return 0;
    }
}

void Finish(DiskRegisters& r, std::uint8_t status) {
    r.ah = status;
    // Carry is set for every status other than kBiosOk.
    r.carry = status != kBiosOk;
}

bool Fits(std::uint64_t sectors, std::uint32_t sectorsPerTrack, std::uint32_t heads) {
    // The 64-bit product cannot overflow. Example: a 2880-sector image fits 18 sectors and 2
    // heads, since 1024*18*2 is 36864.
    return sectors <= std::uint64_t{kMostCylinders} * sectorsPerTrack * heads;
}

}  // namespace

void SetSectorAddress(DiskRegisters& r, std::uint32_t cylinder, std::uint32_t head,
                      std::uint32_t sector) {
    // CL holds the sector in bits 0-5 and cylinder bits 8-9 in bits 6-7. Example: cylinder 1023,
    // sector 63 gives CH=0xFF and CL=0xFF.
    r.ch = static_cast<std::uint8_t>(cylinder);
    r.cl = static_cast<std::uint8_t>((sector & 0x3F) | ((cylinder >> 2) & 0xC0));
    r.dh = static_cast<std::uint8_t>(head);
}

std::uint32_t CylinderOf(const DiskRegisters& r) {
    // The reverse of the packing: CL bits 6-7, shifted up by two, become cylinder bits 8-9.
    return r.ch | (static_cast<std::uint32_t>(r.cl & 0xC0) << 2);
}

std::uint32_t SectorOf(const DiskRegisters& r) {
    return r.cl & 0x3Fu;
}

std::uint8_t BiosStatusOf(Error error) {
    switch (error) {
        case kOk:
            return kBiosOk;
        case kWriteProtected:
            return kBiosWriteProtected;
        case kSectorNotFound:
            return kBiosSectorNotFound;
        case kReadFault:
            return kBiosBadRead;
        case kDriveNotReady:
            return kBiosTimeout;
        case kWriteFault:
            return kBiosWriteFault;
        default:
            return kBiosControllerFailure;
    }
}

Error DosErrorOf(std::uint8_t status) {
    switch (status) {
        case kBiosOk:
            return kOk;
        case kBiosWriteProtected:
            return kWriteProtected;
        case kBiosSectorNotFound:
            return kSectorNotFound;
        case kBiosBadRead:
            return kReadFault;
        case kBiosTimeout:
            return kDriveNotReady;
        case kBiosWriteFault:
            return kWriteFault;
        default:
            return kGeneralFailure;
    }
}

ChsGeometry DiskGeometry(std::uint64_t sectors, std::uint32_t sectorsPerTrack,
                         std::uint32_t heads) {
    ChsGeometry g;
    // The volume's geometry is kept only when it is in range and can address the whole image.
    // Otherwise, at 63 sectors per track, heads rise through 16, 32, 64, 128 and 255, and the
    // first that fits wins. Example: 2,000,000 sectors fail at 16 heads (1,032,192) and fit at 32
    // (2,064,384).
    if (sectorsPerTrack >= 1 && sectorsPerTrack <= kMostSectorsPerTrack && heads >= 1 &&
        heads <= kMostHeads && Fits(sectors, sectorsPerTrack, heads)) {
        g.sectorsPerTrack = sectorsPerTrack;
        g.heads = heads;
    } else {
        g.sectorsPerTrack = kMostSectorsPerTrack;
        // If even 255 heads do not fit, 255 stays and cylinders are clamped to 1024 below, so CHS
        // cannot address the whole image.
        for (std::uint32_t translated : {16u, 32u, 64u, 128u, kMostHeads}) {
            g.heads = translated;
            if (Fits(sectors, g.sectorsPerTrack, g.heads)) break;
        }
    }
    const std::uint64_t perCylinder = std::uint64_t{g.sectorsPerTrack} * g.heads;
    g.cylinders = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>((sectors + perCylinder - 1) / perCylinder, 1, kMostCylinders));
    return g;
}

DiskMedium::DiskMedium(std::shared_ptr<ImageFile> file, std::uint64_t volumeSector)
    : sectors_(std::move(file), 0), volumeSector_(volumeSector) {
    TakeGeometry();
}

void DiskMedium::TakeGeometry() {
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t heads = 0;
    ImageSectors volume(sectors_.File(), volumeSector_ * SectorDevice::kSectorBytes);
    FatGeometry fat;
    // When no FAT volume can be read, both values stay 0 and DiskGeometry picks a translated
    // geometry.
    if (ReadGeometry(volume, fat) == kOk) {
        sectorsPerTrack = fat.sectorsPerTrack;
        heads = fat.heads;
        // A parameter block with no usable tracks on a diskette of a standard size.
        FatGeometry floppy;
        if ((sectorsPerTrack == 0 || heads == 0) &&
            FloppyGeometry(SectorCount() * SectorDevice::kSectorBytes, fat.media, floppy)) {
            sectorsPerTrack = floppy.sectorsPerTrack;
            heads = floppy.heads;
        }
    }
    geometry_ = DiskGeometry(SectorCount(), sectorsPerTrack, heads);
}

bool DiskMedium::Changed() {
    // The geometry is recomputed from the new contents only when the image reports a change.
    if (!sectors_.Changed()) return false;
    TakeGeometry();
    return true;
}

void BiosDisk::Attach(int unit, std::shared_ptr<DiskMedium> medium) {
    Unit& in = units_[unit];
    // Attach keeps a medium already present and never raises the change line. Insert replaces the
    // medium and does raise it.
    if (!in.medium) in.medium = std::move(medium);
}

void BiosDisk::Insert(int unit, std::shared_ptr<DiskMedium> medium) {
    Unit& in = units_[unit];
    // Inserting the same medium again is no change, so the change line stays as it was.
    if (in.medium == medium) return;
    in.medium = std::move(medium);
    in.changeLine = true;
}

void BiosDisk::Serve(DiskRegisters& r) {
    const auto found = units_.find(r.dl);
    // An unknown drive number is answered as a bad command.
    if (found == units_.end()) return Finish(r, kBiosBadCommand);
    Unit& unit = found->second;
    switch (r.ah) {
        case kBiosReadSectors:
        case kBiosWriteSectors: {
            const ChsGeometry& g = unit.medium->Geometry();
            const std::uint32_t sector = SectorOf(r);
            const std::uint32_t cylinder = CylinderOf(r);
            // A count of zero sectors is rejected, as it is in the extended form.
            if (r.al == 0) return Finish(r, kBiosBadCommand);
            if (sector == 0 || sector > g.sectorsPerTrack || r.dh >= g.heads ||
                cylinder >= g.cylinders) {
                r.al = 0;
                return Finish(r, kBiosSectorNotFound);
            }
            // LBA = (cylinder*heads + head)*sectorsPerTrack + sector - 1. With 18 sectors and 2
            // heads, cylinder 1, head 0, sector 1 is block 36.
            const std::uint64_t first =
                (std::uint64_t{cylinder} * g.heads + r.dh) * g.sectorsPerTrack + sector - 1;
            return Transfer(r, unit, first, r.al, r.ah == kBiosWriteSectors);
        }
        case kBiosExtendedRead:
        case kBiosExtendedWrite:
            if (r.blocks == 0) return Finish(r, kBiosBadCommand);
            return Transfer(r, unit, r.block, r.blocks, r.ah == kBiosExtendedWrite);
        case kBiosDriveParameters:
            return Parameters(r, unit);
        case kBiosDiskChange:
            return DiskChange(r, unit);
        default:
            return Finish(r, kBiosBadCommand);
    }
}

void BiosDisk::Transfer(DiskRegisters& r, Unit& unit, std::uint64_t first, std::uint32_t count,
                        bool write) {
    DiskMedium& medium = *unit.medium;
    Error error = kOk;
    if (write) {
        error =
            medium.Writable() ? medium.Sectors().Write(first, count, r.buffer) : kWriteProtected;
    } else {
        error = medium.Sectors().Read(first, count, r.buffer);
    }
    // On failure the reply reports zero sectors moved, and the read and write counters grow only
    // by successful transfers.
    const std::uint32_t moved = error == kOk ? count : 0;
    (write ? sectorsWritten_ : sectorsRead_) += moved;
    if (r.ah == kBiosExtendedRead || r.ah == kBiosExtendedWrite) {
        r.blocks = static_cast<std::uint16_t>(moved);
    } else {
        r.al = static_cast<std::uint8_t>(moved);
    }
    Finish(r, BiosStatusOf(error));
}

void BiosDisk::Parameters(DiskRegisters& r, const Unit& unit) {
    const ChsGeometry& g = unit.medium->Geometry();
    // Reports the highest values: the last cylinder and head, with the sector count as the highest
    // sector, since sectors number from 1.
    SetSectorAddress(r, g.cylinders - 1, g.heads - 1, g.sectorsPerTrack);
    // Drive numbers of 128 and up are hard disks, and lower ones are diskettes. DL returns the
    // number of units of the same kind.
    const bool hardDisk = r.dl >= 128;
    r.bl = hardDisk ? 0 : DisketteType(unit.medium->SectorCount());
    r.dl = static_cast<std::uint8_t>(std::count_if(
        units_.begin(), units_.end(), [&](const auto& u) { return (u.first >= 128) == hardDisk; }));
    Finish(r, kBiosOk);
}

void BiosDisk::DiskChange(DiskRegisters& r, Unit& unit) {
    // The change line latches. A change seen now, or one raised by Insert, is reported once and
    // then cleared by this call.
    if (unit.medium->Changed()) unit.changeLine = true;
    const bool changed = unit.changeLine;
    unit.changeLine = false;
    Finish(r, changed ? kBiosDiskChanged : kBiosOk);
}

std::uint64_t BiosSectors::SectorCount() const {
    const std::uint64_t all = medium_->SectorCount();
    // Sectors before the volume are not part of this device, whose sector 0 is the volume's first
    // sector.
    return all > medium_->VolumeSector() ? all - medium_->VolumeSector() : 0;
}

Error BiosSectors::Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) {
    return Transfer(false, first, count, bytes);
}

Error BiosSectors::Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) {
    // The BIOS only reads from the buffer of a write.
    return Transfer(true, first, count, const_cast<std::uint8_t*>(bytes));
}

Error BiosSectors::Transfer(bool write, std::uint64_t first, std::uint32_t count,
                            std::uint8_t* bytes) {
    // Checked without overflow: first on its own, then count against what remains. With 100
    // sectors, first 98 and count 3 fail.
    if (first > SectorCount() || count > SectorCount() - first) return kSectorNotFound;
    std::uint64_t block = medium_->VolumeSector() + first;
    const ChsGeometry& g = medium_->Geometry();
    while (count > 0) {
        // kMostPerCall caps each call, and a CHS run is cut further so it ends at the reach.
        std::uint32_t run = std::min(count, kMostPerCall);
        DiskRegisters r;
        r.dl = static_cast<std::uint8_t>(unit_);
        r.buffer = bytes;
        if (block < g.Reach()) {
            run = static_cast<std::uint32_t>(std::min<std::uint64_t>(run, g.Reach() - block));
            // The inverse of the BIOS mapping. Block 37 at 18 sectors and 2 heads is track 2, so
            // cylinder 1, head 0, sector 2.
            const std::uint64_t track = block / g.sectorsPerTrack;
            r.ah = write ? kBiosWriteSectors : kBiosReadSectors;
            r.al = static_cast<std::uint8_t>(run);
            SetSectorAddress(r, static_cast<std::uint32_t>(track / g.heads),
                             static_cast<std::uint32_t>(track % g.heads),
                             static_cast<std::uint32_t>(block % g.sectorsPerTrack) + 1);
        } else {
            r.ah = write ? kBiosExtendedWrite : kBiosExtendedRead;
            r.block = block;
            r.blocks = static_cast<std::uint16_t>(run);
        }
        bios_->Call(r);
        if (r.carry) return DosErrorOf(r.ah);
        block += run;
        count -= run;
        // The 64-bit product keeps the pointer step from overflowing for large runs.
        bytes += std::uint64_t{run} * kSectorBytes;
    }
    return kOk;
}

bool BiosSectors::Changed() {
    // Inserts first so the BIOS unit holds this medium. If it held another, the change line is
    // raised and reported here as a change.
    bios_->Insert(unit_, medium_);
    DiskRegisters r;
    r.ah = kBiosDiskChange;
    r.dl = static_cast<std::uint8_t>(unit_);
    bios_->Call(r);
    // Every status other than kBiosOk counts as a change.
    return r.ah != kBiosOk;
}

}  // namespace dos
