/*
 * Keeps recently read sectors of the registered drives in a fixed table of 512-byte buffers by
 * standing in as the BIOS disk handler. SetUp sizes the table from free memory, takes the buffers
 * and puts the hook in front of the previous handler, which gets every request not served here.
 * Enable must run before anything is cached, because the cache starts disabled. HandleDiskRequest
 * turns head, cylinder and sector into one linear number and hands reads and writes to Read and
 * Write, which find entries by probing forward from a home slot. Use stamps and priorities choose
 * the entry that gives way when the table is full, and a file-scope pair of atomics lets the
 * fatal-signal path put the previous handler back.
 */
#include "cataloguer/cache/disk_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>

namespace voltary {
namespace {

constexpr std::size_t kSectorBytes = 512;
constexpr std::int64_t kParagraph = 16;
constexpr std::int64_t kStackParagraphs = 64;
// Each sector buffer is 512 / 16 = 32 paragraphs, the unit that the sizing in SetUp divides by.
constexpr std::int64_t kBlockParagraphs = kSectorBytes / kParagraph;
constexpr std::int64_t kMostEntries = 512;
constexpr std::int64_t kFewestEntries = 11;
constexpr std::uint8_t kFirstHardDisk = 128;

// The hook that is in, for the fatal-signal path, which may read only these.
std::atomic<dos::BiosDisk*> gHookedBios{nullptr};
std::atomic<dos::DiskHandler*> gHookPrevious{nullptr};

// The drive index of a BIOS unit: diskettes 0 and 1, hard disks 128 and 129; -1 for any
// other, which is never cached.
int DriveOfUnit(std::uint8_t unit) {
    // Units 0 and 1 map to themselves and 128 and 129 map to 2 and 3, so the hook can only reach
    // drives 0 to 3 of the six slots.
    if (unit <= 1) return unit;
    if (unit == kFirstHardDisk || unit == kFirstHardDisk + 1) return unit - kFirstHardDisk + 2;
    return -1;
}

// Diskette kinds whose sectors are cached, by media descriptor.
bool CachedDiskette(std::uint8_t media) {
    // A diskette drive with any other descriptor registers without being cached.
    switch (media) {
        case 0xFF:
        case 0xFE:
        case 0xFD:
        case 0xFC:
        case 0xF9:
        case 0xF8:
        case 0xF0:
            return true;
        default:
            return false;
    }
}

}  // namespace

DiskCache::~DiskCache() {
    // Destruction takes the hook out and gives the buffers back, so the BIOS vector is not left
    // pointing at this object.
    Remove(true);
}

bool DiskCache::SetUp(std::int32_t reserveParagraphs, std::int32_t requestedBlocks) {
    // A second set-up would take itself for the handler it replaces.
    if (installed_) Remove(true);
    // The counters, the clock and the table start over, and the lowest priority goes back to the
    // read priority because no entry is in use.
    counters_ = Counters{};
    clock_ = 0;
    entries_.clear();
    buffers_.Release();
    stack_.Release();
    lowestPriority_ = readPriority_;

    // Example: a largest block of 65536 bytes is 4096 paragraphs; with a reserve of 1000 that
    // leaves 4096 - 1000 - 64 = 3032, so 3032 / 32 - 1 = 93. With 200 blocks requested the table
    // gets 94 entries.
    const std::int64_t available = static_cast<std::int64_t>(memory_.LargestBlock()) / kParagraph -
                                   reserveParagraphs - kStackParagraphs;
    if (available < 0) return false;
    std::int64_t highest = available / kBlockParagraphs - 1;
    highest = std::min<std::int64_t>(highest, requestedBlocks);
    highest = std::min<std::int64_t>(highest, kMostEntries - 1);
    // A highest index below 10 means fewer than 11 entries. Nothing has been allocated yet, so the
    // refusal has nothing to undo.
    if (highest < kFewestEntries - 1) return false;

    const auto count = static_cast<std::size_t>(highest + 1);
    buffers_ = memory_.Allocate(count * kSectorBytes);
    stack_ = memory_.Allocate(kStackParagraphs * kParagraph);
    // If either allocation fails, both blocks are released, so a failed SetUp holds no memory and
    // leaves the hook out.
    if (!buffers_ || !stack_) {
        buffers_.Release();
        stack_.Release();
        return false;
    }
    std::memset(stack_.data(), 0, stack_.size());
    entries_.assign(count, Entry{});
    // Each entry owns a fixed 512-byte slice of the one buffer block. Add moves these pointers
    // rather than sector data when it shifts entries.
    for (std::size_t i = 0; i < count; ++i) entries_[i].buffer = buffers_.data() + i * kSectorBytes;

    // While the hook was out, the disks may have changed unseen; the table is empty now.
    for (int drive = 0; drive < kDrives; ++drive) {
        if (drives_[drive].registered) TakeGeometry(drive);
    }
    // The previous handler and both globals are stored before the vector changes, so a signal that
    // arrives right after SetVector can already restore the old handler.
    previous_ = bios_.Vector();
    gHookPrevious.store(previous_);
    gHookedBios.store(&bios_);
    bios_.SetVector(this);
    installed_ = true;
    return true;
}

void DiskCache::Enable(bool changeCheck, std::uint8_t readPriority) {
    changeCheck_ = changeCheck;
    readPriority_ = readPriority;
    disabled_ = false;
}

void DiskCache::Remove(bool release) {
    if (installed_) {
        dos::BiosDisk* mine = &bios_;
        // The compare-exchange clears the signal path's pointer only while it still names this
        // BIOS object.
        gHookedBios.compare_exchange_strong(mine, nullptr);
        bios_.SetVector(previous_);
        installed_ = false;
    }
    // Buffers go back only for a table that SetUp filled, which has 11 or more entries.
    if (release && entries_.size() >= static_cast<std::size_t>(kFewestEntries)) {
        entries_.clear();
        buffers_.Release();
        stack_.Release();
    }
}

void DiskCache::RemoveAtSignal() {
    // The exchange lets only the first caller restore the previous vector; apart from that call,
    // nothing is touched but the two atomics.
    if (dos::BiosDisk* bios = gHookedBios.exchange(nullptr)) bios->SetVector(gHookPrevious.load());
}

bool DiskCache::AskGeometry(std::uint8_t unit, std::uint16_t& sectorsPerTrack,
                            std::uint16_t& heads) {
    dos::DiskRegisters r;
    r.ah = dos::kBiosDriveParameters;
    r.dl = unit;
    // While the hook is installed, the question goes straight to the handler below it instead of
    // to the vector, which is this cache.
    if (installed_) {
        previous_->Call(r);
    } else {
        bios_.Call(r);
    }
    if (r.carry) return false;
    sectorsPerTrack = static_cast<std::uint16_t>(dos::SectorOf(r));
    // The heads value is one more than dh, so a unit that reports 1 has 2 heads.
    heads = static_cast<std::uint16_t>(r.dh + 1);
    return true;
}

void DiskCache::TakeGeometry(int drive) {
    DriveEntry& d = drives_[drive];
    AskGeometry(static_cast<std::uint8_t>(dos::BiosDisk::UnitOf(drive)), d.sectorsPerTrack,
                d.heads);
}

bool DiskCache::RegisterDrive(std::string_view path) {
    int drive = dos_.CurrentDrive();
    // Clearing bit 0x20 upper-cases an ASCII letter, so "c:..." gives 'C' - 'A' = 2.
    if (path.size() >= 2 && path[1] == ':') drive = (path[0] & ~0x20) - 'A';
    if (drive >= 0 && drive < kDrives && drives_[drive].registered) return true;
    if (drive < 0 || drive >= kDrives) return false;

    // DriveData is called with drive + 1, so A: is 1 there. A sector size of 0 means the drive
    // gives no data and registration fails.
    const dos::DriveInfo info = dos_.DriveData(drive + 1);
    if (info.bytesPerSector == 0) return false;
    const bool diskette = drive < 2;
    // A diskette of an uncached kind succeeds unregistered, while a hard disk must report 0xF8 or
    // registration fails.
    if (diskette && !CachedDiskette(info.mediaDescriptor)) return true;
    if (!diskette && info.mediaDescriptor != 0xF8) return false;
    const auto unit = static_cast<std::uint8_t>(dos::BiosDisk::UnitOf(drive));
    std::uint16_t sectorsPerTrack = 0;
    std::uint16_t heads = 0;
    // No unit: the BIOS does not hold the drive's sectors, so there is nothing to cache.
    if (!AskGeometry(unit, sectorsPerTrack, heads)) return true;
    if (!diskette && unit > kFirstHardDisk + 1) return false;
    // With zero sectors per track, HandleDiskRequest would accept no sector number, so the drive
    // stays unregistered.
    if (sectorsPerTrack == 0) return true;
    drives_[drive] = DriveEntry{sectorsPerTrack, heads, info.bytesPerSector, true};
    return true;
}

void DiskCache::InvalidateDrive(std::string_view drive) {
    // An empty string passes -1, which frees the entries of every drive.
    if (drive.empty()) return FreeEntries(-1);
    const int index = (drive[0] & ~0x20) - 'A';
    if (index >= 0 && index < kDrives) FreeEntries(index);
}

void DiskCache::HandleDiskRequest(dos::DiskRegisters& r) {
    const int drive = DriveOfUnit(r.dl);
    const bool registered = drive >= 0 && drives_[drive].registered;
    if (r.ah == dos::kBiosDiskChange) {
        // The change line tells of another disk before any of its sectors is read.
        previous_->Call(r);
        // MediumChanged drops the drive's entries and asks the BIOS for its geometry again.
        if (registered && r.ah == dos::kBiosDiskChanged) MediumChanged(drive);
        return;
    }
    // Any other function, a disabled cache or an unregistered unit goes to the previous handler
    // untouched.
    if ((r.ah != dos::kBiosReadSectors && r.ah != dos::kBiosWriteSectors) || disabled_ ||
        !registered) {
        return previous_->Call(r);
    }
    const DriveEntry& d = drives_[drive];
    const std::uint32_t sector = dos::SectorOf(r);
    // Only sectors inside the recorded geometry have a number of their own.
    if (r.al == 0 || sector == 0 || sector > d.sectorsPerTrack || r.dh >= d.heads) {
        return previous_->Call(r);
    }
    // Example: with 9 sectors per track and 2 heads, cylinder 3, head 1, sector 4 gives 4 + (1 + 3
    // x 2) x 9 = 67.
    const std::uint32_t first = sector + (r.dh + dos::CylinderOf(r) * d.heads) * d.sectorsPerTrack;
    if (r.ah == dos::kBiosReadSectors) {
        Read(r, drive, first);
    } else {
        Write(r, drive, first);
    }
}

void DiskCache::Read(dos::DiskRegisters& r, int drive, std::uint32_t first) {
    // Requested sectors are counted even when the disk ends up serving them.
    counters_.sectorsRequested += r.al;
    // With the change check on, a one-sector read of linear sector 2 or 6 always goes to the disk
    // through ChangeCheck.
    if (changeCheck_ && r.al == 1 && (first == 2 || first == 6))
        return ChangeCheck(r, drive, first);
    // The registers are copied because the disk call overwrites ah, al and carry, while the loop
    // still needs the asked count and buffer.
    const dos::DiskRegisters asked = r;
    bool fromDisk = false;
    for (std::uint32_t i = 0; i < asked.al; ++i) {
        std::uint8_t* place = asked.buffer + i * kSectorBytes;
        if (const int at = Find(drive, first + i); at >= 0) {
            std::memcpy(place, entries_[at].buffer, kSectorBytes);
            Stamp(entries_[at]);
            continue;
        }
        // At the first miss the whole request is read from the disk once, which fills the caller's
        // buffer for every sector. On failure the call returns with the disk's registers and adds
        // nothing.
        if (!fromDisk) {
            previous_->Call(r);
            if (r.carry) return;
            fromDisk = true;
        }
        // Each later miss is copied from that buffer into the table at the configured read
        // priority.
        Add(drive, first + i, place, readPriority_);
    }
    // When every sector was a hit, no disk call took place, so the registers are set to report
    // success for the full count.
    if (!fromDisk) {
        r.ah = dos::kBiosOk;
        r.al = asked.al;
        r.carry = false;
    }
}

// The disk writes first: a cached copy must never hold what the disk refused.
void DiskCache::Write(dos::DiskRegisters& r, int drive, std::uint32_t first) {
    const dos::DiskRegisters asked = r;
    previous_->Call(r);
    bool freed = false;
    for (std::uint32_t i = 0; i < asked.al; ++i) {
        const int at = Find(drive, first + i);
        if (at < 0) continue;
        // After a failed write the disk's content is unknown, so the cached copies are freed;
        // after a good one they take the data written. Sectors that were not cached are not added.
        if (r.carry) {
            entries_[at].home = kFreeEntry;
            freed = true;
        } else {
            Stamp(entries_[at]);
            std::memcpy(entries_[at].buffer, asked.buffer + i * kSectorBytes, kSectorBytes);
        }
    }
    // Freeing entries can raise the lowest priority in use, so it is counted again.
    if (freed) RecomputeLowestPriority();
}

void DiskCache::ChangeCheck(dos::DiskRegisters& r, int drive, std::uint32_t sector) {
    // A sector seen here for the first time is stored at kCheckPriority. A cached copy that
    // differs from the disk means another disk is in the drive.
    previous_->Call(r);
    if (r.carry) return;
    const int at = Find(drive, sector);
    if (at < 0) return Add(drive, sector, r.buffer, kCheckPriority);
    if (std::memcmp(entries_[at].buffer, r.buffer, kSectorBytes) != 0) MediumChanged(drive);
}

void DiskCache::MediumChanged(int drive) {
    FreeEntries(drive);
    TakeGeometry(drive);
}

std::uint16_t DiskCache::Home(int drive, std::uint32_t sector) const {
    // Example: with 11 entries, drive 1 and sector 67 give a home of 68 % 11 = 2.
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(drive) + sector) %
                                      entries_.size());
}

int DiskCache::Find(int drive, std::uint32_t sector) const {
    const std::size_t n = entries_.size();
    if (n == 0) return -1;
    const std::uint16_t home = Home(drive, sector);
    // Probing walks all n slots from the home slot, and a match needs the same home as well. Free
    // entries carry 512, which no home of a table of at most 512 entries can equal.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = (home + k) % n;
        const Entry& e = entries_[at];
        if (e.home == home && e.drive == drive && e.sector == sector) return static_cast<int>(at);
    }
    return -1;
}

void DiskCache::Add(int drive, std::uint32_t sector, const std::uint8_t* data,
                    std::uint8_t priority) {
    const std::size_t n = entries_.size();
    const std::uint16_t home = Home(drive, sector);
    int victim = -1;
    // A free entry is sought first, probing forward from the home slot.
    for (std::size_t k = 0; k < n && victim < 0; ++k) {
        const std::size_t at = (home + k) % n;
        if (entries_[at].home == kFreeEntry) victim = static_cast<int>(at);
    }
    if (victim < 0) {
        // When the table is full, a sector whose priority is below the lowest priority in use is
        // simply not cached.
        if (priority < lowestPriority_) return;
        for (std::size_t at = 0; at < n; ++at) {
            const Entry& e = entries_[at];
            // Among the entries at the lowest priority, the one with the smallest stamp, meaning
            // the one used longest ago, becomes the victim.
            if (e.priority == lowestPriority_ && (victim < 0 || e.stamp < entries_[victim].stamp)) {
                victim = static_cast<int>(at);
            }
        }
        // Only entries above the lowest priority in use: nothing makes room.
        if (victim < 0) return;
    }
    // The new sector goes as near its home as it can: the first entry from there that is
    // not in its own home gives way, and moves to the victim's place.
    int target = victim;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = (home + k) % n;
        // A free entry also counts here, because its home of 512 never equals its index.
        if (entries_[at].home != at) {
            target = static_cast<int>(at);
            break;
        }
    }
    // The entry in the target slot moves to the victim's slot with its buffer pointer, and the
    // target takes the victim's buffer, so no two entries share one buffer.
    if (victim != target) {
        std::uint8_t* buffer = entries_[victim].buffer;
        entries_[victim] = entries_[target];
        entries_[target].buffer = buffer;
    }
    Entry& e = entries_[target];
    e.home = home;
    std::memcpy(e.buffer, data, kSectorBytes);
    Stamp(e);
    e.priority = priority;
    e.sector = sector;
    e.drive = static_cast<std::uint8_t>(drive);
    ++counters_.sectorsAdded;
}

void DiskCache::Stamp(Entry& entry) {
    // Example: with 94 entries, reaching 32767 renumbers the stamps to 0 to 93 and sets the clock
    // to 94, so this entry gets 94 and is still the newest.
    if (++clock_ >= kClockLimit) {
        RenumberStamps();
        clock_ = static_cast<std::uint16_t>(entries_.size());
    }
    entry.stamp = clock_;
}

// The order of use stays; the stamps become 0 .. N - 1.
void DiskCache::RenumberStamps() {
    std::vector<std::size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps entries with equal stamps in table order.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return entries_[a].stamp < entries_[b].stamp;
    });
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        entries_[order[rank]].stamp = static_cast<std::uint16_t>(rank);
    }
}

void DiskCache::FreeEntries(int drive) {
    for (Entry& e : entries_) {
        if (drive < 0 || e.drive == drive) e.home = kFreeEntry;
    }
    RecomputeLowestPriority();
}

void DiskCache::RecomputeLowestPriority() {
    // Only entries in use can lower the value from kCheckPriority. If none lies below 255, the
    // floor goes back to kReadPriority.
    std::uint8_t lowest = kCheckPriority;
    for (const Entry& e : entries_) {
        if (e.home != kFreeEntry) lowest = std::min(lowest, e.priority);
    }
    lowestPriority_ = lowest == kCheckPriority ? kReadPriority : lowest;
}

}  // namespace voltary
