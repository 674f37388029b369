#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/drives/bios_disk.h"
#include "platform/drives/dos.h"
#include "platform/system/memory_budget.h"

namespace voltary {

// The text the hook answers to, so that whoever looks at the disk service can tell it.
inline constexpr std::string_view kDiskCacheMarker = "RESIDENT DISK CACHE";

// The resident disk cache: recently used sectors of the registered drives (A: to F:) kept
// in memory by a hook on the BIOS disk service. Reads are served from memory where every
// sector of a request is held; writes go through to the disk at once. Each sector has a
// home slot in a table of N entries (11 to 512); when the table is full, the entry of the
// lowest priority in use that was used longest ago makes room. A single-sector read of
// sector 2 or 6 is checked against the disk, and a disk found changed loses its sectors.
class DiskCache : public dos::DiskHandler {
  public:
    static constexpr int kDrives = 6;                    // A: to F:
    static constexpr std::uint16_t kFreeEntry = 512;     // the home slot of a free entry
    static constexpr std::uint8_t kReadPriority = 100;   // of sectors cached by reads
    static constexpr std::uint8_t kCheckPriority = 255;  // of sectors cached by the change check
    static constexpr std::uint16_t kClockLimit = 32767;

    struct DriveEntry {
        std::uint16_t sectorsPerTrack = 0;
        std::uint16_t heads = 0;
        std::uint16_t bytesPerSector = 0;
        bool registered = false;
    };
    struct Entry {
        std::uint32_t sector = 0;  // sector + (head + cylinder x heads) x sectors per track
        std::uint8_t drive = 0;
        std::uint8_t priority = 0;
        std::uint16_t stamp = 0;
        std::uint16_t home = kFreeEntry;
        std::uint8_t* buffer = nullptr;  // 512 bytes
    };
    struct Counters {
        std::uint32_t sectorsRequested = 0;  // by reads
        std::uint32_t sectorsAdded = 0;
    };

    DiskCache(dos::BiosDisk& bios, dos::Dos& dos, dos::MemoryBudget& memory)
        : bios_(bios), dos_(dos), memory_(memory) {}
    ~DiskCache() override;
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    // Sizes the table from the largest free memory block less `reserveParagraphs` (and
    // `requestedBlocks` + 1 at most), takes the buffers and installs the hook. False, with
    // nothing installed, when fewer than 11 entries fit.
    bool SetUp(std::int32_t reserveParagraphs, std::int32_t requestedBlocks);
    void Enable(bool changeCheck, std::uint8_t readPriority);
    // Makes the drive of the path ("X:...", else the current drive) cacheable. A drive the
    // BIOS has no unit for (a host directory, a CD image) and a diskette of a kind not
    // cached succeed and stay unregistered.
    bool RegisterDrive(std::string_view path);
    // Puts the previous handler back; with `release`, gives the buffers back as well.
    void Remove(bool release);
    // Frees the entries of a drive ("X"), or of every drive when empty.
    void InvalidateDrive(std::string_view drive);
    // The hook: every call of the disk service comes here while it is installed.
    void HandleDiskRequest(dos::DiskRegisters& r);
    void Call(dos::DiskRegisters& r) override { HandleDiskRequest(r); }
    std::string_view Marker() const override { return kDiskCacheMarker; }

    // Whatever fatal signal ends the program, an installed hook is put out first; for
    // dos::RunAtFatalSignal (async-signal-safe).
    static void RemoveAtSignal();

    bool Installed() const { return installed_; }
    int Blocks() const { return static_cast<int>(entries_.size()); }
    const Counters& Count() const { return counters_; }
    const std::array<DriveEntry, kDrives>& Drives() const { return drives_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::uint8_t LowestPriority() const { return lowestPriority_; }

  private:
    void Read(dos::DiskRegisters& r, int drive, std::uint32_t first);
    void Write(dos::DiskRegisters& r, int drive, std::uint32_t first);
    void ChangeCheck(dos::DiskRegisters& r, int drive, std::uint32_t sector);
    // Another disk is in the drive: its entries go, and its geometry is taken again.
    void MediumChanged(int drive);
    // The unit's geometry as the BIOS reports it; false when there is no such unit.
    bool AskGeometry(std::uint8_t unit, std::uint16_t& sectorsPerTrack, std::uint16_t& heads);
    void TakeGeometry(int drive);

    std::uint16_t Home(int drive, std::uint32_t sector) const;
    int Find(int drive, std::uint32_t sector) const;
    void Add(int drive, std::uint32_t sector, const std::uint8_t* data, std::uint8_t priority);
    void Stamp(Entry& entry);
    void RenumberStamps();
    void FreeEntries(int drive);  // -1: all
    void RecomputeLowestPriority();

    dos::BiosDisk& bios_;
    dos::Dos& dos_;
    dos::MemoryBudget& memory_;

    std::array<DriveEntry, kDrives> drives_{};
    bool disabled_ = true;
    bool changeCheck_ = true;
    std::uint8_t readPriority_ = kReadPriority;
    std::uint8_t lowestPriority_ = kReadPriority;
    std::vector<Entry> entries_;
    std::uint16_t clock_ = 0;
    Counters counters_;

    dos::MemoryBlock buffers_;
    // The 1,024 bytes of the private stack a DOS hook runs on. The hook runs on the
    // caller's stack here, but the block is held all the same, so the memory left to the
    // program is what the sizing counted with.
    dos::MemoryBlock stack_;
    dos::DiskHandler* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace voltary
