#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "platform/drives/image_file.h"
#include "platform/drives/sector_device.h"

namespace dos {

// Functions of the BIOS disk service (AH on the call).
inline constexpr std::uint8_t kBiosReadSectors = 0x02;
inline constexpr std::uint8_t kBiosWriteSectors = 0x03;
inline constexpr std::uint8_t kBiosDriveParameters = 0x08;
inline constexpr std::uint8_t kBiosDiskChange = 0x16;
// By block number, for the sectors of a large disk that CHS cannot reach.
inline constexpr std::uint8_t kBiosExtendedRead = 0x42;
inline constexpr std::uint8_t kBiosExtendedWrite = 0x43;

// Status codes (AH on return); the carry flag is set with every one but kBiosOk.
inline constexpr std::uint8_t kBiosOk = 0x00;
inline constexpr std::uint8_t kBiosBadCommand = 0x01;  // no such function or unit
inline constexpr std::uint8_t kBiosWriteProtected = 0x03;
inline constexpr std::uint8_t kBiosSectorNotFound = 0x04;
inline constexpr std::uint8_t kBiosDiskChanged = 0x06;
inline constexpr std::uint8_t kBiosBadRead = 0x10;  // the host could not read the image
inline constexpr std::uint8_t kBiosControllerFailure = 0x20;
inline constexpr std::uint8_t kBiosTimeout = 0x80;  // no disk in the unit
inline constexpr std::uint8_t kBiosWriteFault = 0xCC;

// The registers of one call of the disk service (INT 13h).
struct DiskRegisters {
    std::uint8_t ah = 0;  // the function; the status on return
    std::uint8_t al = 0;  // sectors to move; sectors moved on return
    std::uint8_t ch = 0;  // cylinder, low 8 bits
    std::uint8_t cl = 0;  // sector (bits 0-5, from 1) and cylinder bits 8-9 (bits 6-7)
    std::uint8_t dh = 0;  // head
    std::uint8_t dl = 0;  // unit; the number of units on return from 08h
    std::uint8_t bl = 0;  // diskette type on return from 08h
    // ES:BX. A write only reads from it.
    std::uint8_t* buffer = nullptr;
    // The disk address packet of the extended functions: first block and block count.
    std::uint64_t block = 0;
    std::uint16_t blocks = 0;
    bool carry = false;
};

void SetSectorAddress(DiskRegisters& r, std::uint32_t cylinder, std::uint32_t head,
                      std::uint32_t sector);
std::uint32_t CylinderOf(const DiskRegisters& r);
std::uint32_t SectorOf(const DiskRegisters& r);

// The BIOS status of a result of the image's host file, and the DOS error DOS reports for
// a failed disk request.
std::uint8_t BiosStatusOf(Error error);
Error DosErrorOf(std::uint8_t status);

// What answers calls of the disk service: the BIOS itself, or a hook put in front of it
// that passes what it does not handle on to the handler it replaced.
class DiskHandler {
  public:
    virtual ~DiskHandler() = default;
    virtual void Call(DiskRegisters& r) = 0;
    // The text a hook answers to, so that whoever looks at the vector can tell it; "" when
    // it has none.
    virtual std::string_view Marker() const { return {}; }
};

// Cylinders, heads and sectors per track as the BIOS reports a disk. CHS reaches at most
// 1,024 cylinders; sectors past them are reached by block number only.
struct ChsGeometry {
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t heads = 0;
    std::uint32_t cylinders = 0;

    std::uint64_t Reach() const { return std::uint64_t{cylinders} * heads * sectorsPerTrack; }
};

// The geometry of a disk of `sectors` sectors whose boot sector (or diskette format) gives
// `sectorsPerTrack` and `heads`. Values CHS cannot hold, or that would need more than
// 1,024 cylinders, give way to the translation BIOSes use for large disks: 63 sectors
// per track and 16, 32, 64, 128 or 255 heads.
ChsGeometry DiskGeometry(std::uint64_t sectors, std::uint32_t sectorsPerTrack, std::uint32_t heads);

// A disk image as a disk that can sit in a BIOS unit: all its sectors from the start of
// the file, and its geometry, taken from the boot sector of the FAT volume that begins
// `volumeSector` sectors into it (or the standard one of its diskette size).
class DiskMedium {
  public:
    DiskMedium(std::shared_ptr<ImageFile> file, std::uint64_t volumeSector);

    SectorDevice& Sectors() { return sectors_; }
    std::uint64_t SectorCount() const { return sectors_.SectorCount(); }
    bool Writable() const { return sectors_.Writable(); }
    std::uint64_t VolumeSector() const { return volumeSector_; }
    const ChsGeometry& Geometry() const { return geometry_; }
    // Whether the image file changed on the host since the last look (a new dump of the
    // disk); the geometry is then taken afresh.
    bool Changed();

  private:
    void TakeGeometry();

    ImageSectors sectors_;
    std::uint64_t volumeSector_;
    ChsGeometry geometry_;
};

// The BIOS disk service: units that hold the media of the FAT image drives (diskette
// units 0 and 1 for A: and B:, hard-disk units 128 + (drive - 2) from C: on), reached
// through a vector that a hook may take over. Read and write sectors by CHS or by block,
// drive parameters, and the disk change line, which goes up when another medium is put
// in a unit or its image file changes.
class BiosDisk {
  public:
    BiosDisk() : vector_(&rom_) {}
    BiosDisk(const BiosDisk&) = delete;
    BiosDisk& operator=(const BiosDisk&) = delete;

    // The unit of a drive letter (0 = A:).
    static int UnitOf(int drive) { return drive < 2 ? drive : 128 + drive - 2; }

    // Makes the unit with the medium in it; a unit that exists keeps the medium it has
    // (further media of a drive wait to be put in).
    void Attach(int unit, std::shared_ptr<DiskMedium> medium);
    // Puts the medium in the unit; the change line goes up when it was not in already.
    void Insert(int unit, std::shared_ptr<DiskMedium> medium);

    // INT 13h: the handler in the vector answers.
    void Call(DiskRegisters& r) { vector_.load()->Call(r); }
    DiskHandler* Vector() const { return vector_.load(); }
    // Takes effect at once; safe to call from a signal handler.
    void SetVector(DiskHandler* handler) { vector_.store(handler); }
    DiskHandler& Rom() { return rom_; }

    // Sectors the BIOS itself moved to and from the images (the disk's own work).
    std::uint64_t SectorsRead() const { return sectorsRead_; }
    std::uint64_t SectorsWritten() const { return sectorsWritten_; }

  private:
    struct Unit {
        std::shared_ptr<DiskMedium> medium;
        bool changeLine = false;
    };
    class RomHandler : public DiskHandler {
      public:
        explicit RomHandler(BiosDisk& bios) : bios_(bios) {}
        void Call(DiskRegisters& r) override { bios_.Serve(r); }

      private:
        BiosDisk& bios_;
    };

    void Serve(DiskRegisters& r);
    void Transfer(DiskRegisters& r, Unit& unit, std::uint64_t first, std::uint32_t count,
                  bool write);
    void Parameters(DiskRegisters& r, const Unit& unit);
    void DiskChange(DiskRegisters& r, Unit& unit);

    std::map<int, Unit> units_;
    RomHandler rom_{*this};
    std::atomic<DiskHandler*> vector_;
    std::uint64_t sectorsRead_ = 0;
    std::uint64_t sectorsWritten_ = 0;
};

// The sectors of the FAT volume of a medium, reached through the BIOS disk service, so
// that a hook on the service sees every request of the drive. Changed() puts the medium
// in its unit first (it may share the unit with the other media of its drive) and asks
// the change line.
class BiosSectors : public SectorDevice {
  public:
    // At most this many sectors (64 KB) in one call, as a real-mode transfer.
    static constexpr std::uint32_t kMostPerCall = 128;

    BiosSectors(std::shared_ptr<BiosDisk> bios, int unit, std::shared_ptr<DiskMedium> medium)
        : bios_(std::move(bios)), unit_(unit), medium_(std::move(medium)) {}

    std::uint64_t SectorCount() const override;
    bool Writable() const override { return medium_->Writable(); }
    Error Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) override;
    Error Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) override;
    bool Changed() override;

  private:
    Error Transfer(bool write, std::uint64_t first, std::uint32_t count, std::uint8_t* bytes);

    std::shared_ptr<BiosDisk> bios_;
    int unit_;
    std::shared_ptr<DiskMedium> medium_;
};

}  // namespace dos
