/*
 * Packs scan entries into 63-byte records held in blocks of 50, each block its own allocation from
 * the DOS memory budget, and unpacks them again. DiskScan::Bytes maps an entry number to its block
 * and offset. Entry and Store decode and encode through Bytes, and the ScanEntryName,
 * ScanEntryArchive and ScanEntryDirectory readers look at the packed bytes without decoding a
 * whole entry. ScanMemoryGet must run before any Store. ScanMemoryTrim hands back the member table
 * and the unused blocks once the scan's last entry is known, and ScanMemoryFree gives back
 * everything and resets the scan to empty.
 */
#include "cataloguer/catalog/scan_list.h"

#include <algorithm>

#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/input.h"
#include "common/little_endian.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// Each text field is a length byte followed by its characters: name takes bytes 9 to 21, archive
// 22 to 30, comment 32 to 62. Time takes 1 to 2, date 3 to 4 and size 5 to 8.
constexpr std::size_t kAttrAt = 0, kTimeAt = 1, kDateAt = 3, kSizeAt = 5, kNameAt = 9,
                      kArchiveAt = 22, kDirectoryAt = 31, kCommentAt = 32;
// 32 + 31 = 63, so a layout that overruns the record or leaves a gap at its end fails to compile.
static_assert(kCommentAt + 31 == kScanEntrySize);

constexpr std::size_t kBlockBytes = kScanBlockEntries * kScanEntrySize;  // 3,150
// The member table is allocated after the blocks, so the reserve must cover it: 3,150 + 26,624 +
// 2,000 = 31,774.
constexpr std::size_t kMemberTableBytes = 26624;
// One more block, the member table and 2,000 bytes to spare.
constexpr std::uint32_t kScanReserve = 31774;

}  // namespace

// Time and date pass through int16 to suit PutInt16. The 16 bits are kept, and DecodeScanEntry
// reads them back unsigned.
void EncodeScanEntry(const ScanEntry& entry, ScanEntryBytes out) {
    out[kAttrAt] = entry.attr;
    PutInt16(out, kTimeAt, static_cast<std::int16_t>(entry.time));
    PutInt16(out, kDateAt, static_cast<std::int16_t>(entry.date));
    PutInt32(out, kSizeAt, entry.size);
    PutText(out, kNameAt, entry.name);
    PutText(out, kArchiveAt, entry.archive);
    out[kDirectoryAt] = entry.directory;
    PutText(out, kCommentAt, entry.comment);
}

ScanEntry DecodeScanEntry(std::span<const std::uint8_t, kScanEntrySize> in) {
    ScanEntry entry;
    entry.attr = in[kAttrAt];
    entry.time = GetUint16(in, kTimeAt);
    entry.date = GetUint16(in, kDateAt);
    entry.size = GetInt32(in, kSizeAt);
    entry.name = GetText<12>(in, kNameAt);
    entry.archive = GetText<8>(in, kArchiveAt);
    entry.directory = in[kDirectoryAt];
    entry.comment = GetText<30>(in, kCommentAt);
    return entry;
}

namespace {

// The byte at offset is the length. Capping it at N keeps a damaged length from reaching past the
// field. The view points into the block, so it is valid only until Trim or Free releases that
// block.
template <std::size_t N>
std::string_view TextAt(const std::uint8_t* entry, std::size_t offset) {
    return std::string_view(reinterpret_cast<const char*>(entry + offset + 1),
                            std::min<std::size_t>(entry[offset], N));
}

}  // namespace

std::string_view ScanEntryName(const std::uint8_t* entry) {
    return TextAt<12>(entry, kNameAt);
}

std::string_view ScanEntryArchive(const std::uint8_t* entry) {
    return TextAt<8>(entry, kArchiveAt);
}

std::uint8_t ScanEntryDirectory(const std::uint8_t* entry) {
    return entry[kDirectoryAt];
}

// Entry 123 is in block 123 / 50 = 2, at byte 23 * 63 = 1,449. Nothing checks n: it must be below
// Capacity().
std::uint8_t* DiskScan::Bytes(int n) {
    return blocks[static_cast<std::size_t>(n / kScanBlockEntries)].data() +
           static_cast<std::size_t>(n % kScanBlockEntries) * kScanEntrySize;
}

const std::uint8_t* DiskScan::Bytes(int n) const {
    return blocks[static_cast<std::size_t>(n / kScanBlockEntries)].data() +
           static_cast<std::size_t>(n % kScanBlockEntries) * kScanEntrySize;
}

ScanEntry DiskScan::Entry(int n) const {
    return DecodeScanEntry(std::span<const std::uint8_t, kScanEntrySize>(Bytes(n), kScanEntrySize));
}

void DiskScan::Store(int n, const ScanEntry& entry) {
    EncodeScanEntry(entry, ScanEntryBytes(Bytes(n), kScanEntrySize));
}

// Blocks are taken only while 31,774 bytes are still free and fewer than 101 are held. Capacity
// therefore stops at 5,050 entries, and the member table allocated after the loop still fits. When
// no block fits, false comes back before the member table is reserved.
bool ScanMemoryGet(Cataloguer& cataloguer, DiskScan& scan) {
    dos::MemoryBudget& memory = cataloguer.services.memory;
    scan.blocks.clear();
    while (memory.FreeBytes() >= kScanReserve && scan.blocks.size() < kMaxScanBlocks)
        scan.blocks.push_back(memory.Allocate(kBlockBytes));
    if (scan.blocks.empty()) {
        ShowMessage(cataloguer, 17, 9, cataloguer.config.colourMessage,
                    "Not Enough Memory To Read Directory From Disk", 1000, 250, 2000);
        return false;
    }
    scan.memberBlock = memory.Allocate(kMemberTableBytes);
    scan.members = std::make_unique<MemberTable>();
    RefreshFreeMemory(cataloguer);
    return true;
}

// Blocks kept = last / 50 + 1, with a negative last counted as 0, so an empty scan still keeps one
// block. A last of 99 keeps 2 blocks and a last of 100 keeps 3.
void ScanMemoryTrim(Cataloguer& cataloguer, DiskScan& scan) {
    scan.memberBlock.Release();
    scan.members.reset();
    const std::size_t needed =
        static_cast<std::size_t>(std::max(scan.last, 0) / kScanBlockEntries) + 1;
    if (scan.blocks.size() > needed) scan.blocks.resize(needed);
    RefreshFreeMemory(cataloguer);
}

// Afterwards Count() and Capacity() are both 0.
void ScanMemoryFree(Cataloguer& cataloguer, DiskScan& scan) {
    scan.memberBlock.Release();
    scan.members.reset();
    scan.blocks.clear();
    scan.last = -1;
    RefreshFreeMemory(cataloguer);
}

// Numbers count from 1. The root and directories directly under it (0 or 1 ancestors) get "\", and
// deeper ones get "~". Fit pads or cuts the result to 13.
std::string DirectoryMarker(const DiskScan& scan, int number) {
    const ScanDirectory& directory = scan.directories[static_cast<std::size_t>(number - 1)];
    return Fit((directory.ancestors.size() <= 1 ? "\\" : "~") + directory.name, 13);
}

}  // namespace voltary
