#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cataloguer/engine/member_table.h"
#include "cataloguer/state/cataloguer.h"
#include "common/lptext.h"
#include "platform/system/memory_budget.h"

namespace voltary {

inline constexpr std::size_t kScanEntrySize = 63;
inline constexpr int kScanBlockEntries = 50;
inline constexpr int kMaxScanBlocks = 101;
inline constexpr int kMaxDirectories = 256;
inline constexpr std::size_t kMaxAncestors = 31;

// One file or archive member found by a scan.
struct ScanEntry {
    std::uint8_t attr = 0;  // DOS attribute, or the archive kind code of a member
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::int32_t size = 0;
    LpText<12> name;  // padded 8.3 form
    LpText<8> archive;
    std::uint8_t directory = 0;  // the directory's number in the table minus 1
    LpText<30> comment;
};

using ScanEntryBytes = std::span<std::uint8_t, kScanEntrySize>;
void EncodeScanEntry(const ScanEntry& entry, ScanEntryBytes out);
ScanEntry DecodeScanEntry(std::span<const std::uint8_t, kScanEntrySize> in);
// The fields of an encoded entry that the scan order compares, read in place: the sort of
// a scan list compares them many times per entry.
std::string_view ScanEntryName(const std::uint8_t* entry);
std::string_view ScanEntryArchive(const std::uint8_t* entry);
std::uint8_t ScanEntryDirectory(const std::uint8_t* entry);

// A file as the directory search found it.
struct ScanFound {
    std::string name;
    std::uint8_t attr = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::int32_t size = 0;
};

// A directory of the scanned disk: its name as DOS gives it ("" for the root), the
// numbers (from 1) of its ancestors from the root down to its parent, and its files as
// the search that found its subdirectories listed them, so that no entry is read twice.
struct ScanDirectory {
    std::string name;
    std::vector<int> ancestors;
    std::vector<ScanFound> files;
    bool leftOut = false;  // could not be entered or searched: its files are not scanned
};

// Everything one scan of a disk produces: the scan list in blocks of 50 entries kept in
// DOS memory, the member table, the directory table and the totals for the summary.
struct DiskScan {
    std::vector<dos::MemoryBlock> blocks;
    dos::MemoryBlock memberBlock;
    std::unique_ptr<MemberTable> members;
    int last = -1;  // number of the last entry

    std::vector<ScanDirectory> directories;  // directory number d is directories[d - 1]
    std::vector<std::string> markers;        // the directory marker text of each, 13 wide

    std::int16_t filesEntered = 0;
    std::int32_t bytesUsed = 0;  // held at 2,147,483,647 rather than wrapping
    std::int32_t freeBytes = 0;
    std::int32_t diskSize = 0;
    bool readProblem = false;
    // What the scan could not take: directories beyond the table, unreadable or with too
    // long a path, and files matching the filespec once the scan list was full.
    int directoriesLeftOut = 0;
    int filesLeftOut = 0;

    std::string volumeName;  // 11 characters

    int Count() const { return last + 1; }
    int Capacity() const { return static_cast<int>(blocks.size()) * kScanBlockEntries; }
    bool Full() const { return Count() >= Capacity(); }
    std::uint8_t* Bytes(int n);
    const std::uint8_t* Bytes(int n) const;
    ScanEntry Entry(int n) const;
    void Store(int n, const ScanEntry& entry);
    void Append(const ScanEntry& entry) { Store(++last, entry); }
};

// Reserves the blocks of the scan list while the memory allows, then the member table;
// false after the message when not even one block fits.
bool ScanMemoryGet(Cataloguer& cataloguer, DiskScan& scan);
// Gives back the member table and the blocks behind the one holding the last entry.
void ScanMemoryTrim(Cataloguer& cataloguer, DiskScan& scan);
void ScanMemoryFree(Cataloguer& cataloguer, DiskScan& scan);

// The "\" or "~" marker of a directory with its name, blank-padded to 13.
std::string DirectoryMarker(const DiskScan& scan, int number);

}  // namespace voltary
