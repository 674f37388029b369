#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/catalog_record.h"
#include "platform/drives/dos.h"
#include "platform/system/memory_budget.h"

namespace voltary {

// Memory kept free by the transfer buffers: every ordinary pass, and the sorted reports
// (which still need room for the sort's pages).
inline constexpr std::uint32_t kCatalogReserve = 512;
inline constexpr std::uint32_t kSortedReportReserve = 16384;
inline constexpr std::int32_t kMaxBufferRecords = 700;

// The buffered sequential reader and writer of the catalog file, with the current catalog
// record that the reader fills. Owned by the program and passed to every whole-file pass.
struct CatalogAccess {
    CatalogAccess(dos::Dos& dosServices, dos::MemoryBudget& budget)
        : dos(dosServices), memory(budget) {}

    dos::Dos& dos;
    dos::MemoryBudget& memory;
    std::string catalogPath;  // catalogDirectory + activeCatalog + ".DTA"
    std::string newPath;      // the same with ".NEW"

    dos::MemoryBlock readBuffer;  // raw 88-byte records
    dos::MemoryBlock writeBuffer;
    std::int32_t bufferRecords = 0;  // n: the capacity of each buffer
    std::int32_t readHeld = 0;       // records the last block read brought in
    // The next record of the block to hand out, and the end of the block.
    const std::uint8_t* readAt = nullptr;
    const std::uint8_t* readEnd = nullptr;
    std::int32_t writeHeld = 0;
    // CatalogRecordAt: the records it holds in the read buffer (from `heldFirst` on), and
    // its one record when there is no buffer.
    std::int32_t heldFirst = 0;
    std::int32_t heldAt = 0;
    CatalogRecordBytes single{};
    dos::File input;  // closed by the caller after the pass
    dos::File output;

    CatalogRecord current;
    bool updateFailed = false;  // set by CatalogUpdateFailed, cleared by CatalogOpenOutput

    std::function<void()> onUpdateFailed;       // shows the "disk may be full" message
    std::function<void()> onFreeMemoryChanged;  // redraws the free-memory figure
};

// The records each buffer holds for this much free memory.
std::int32_t CatalogBufferRecords(std::uint32_t freeBytes, bool withWriteBuffer,
                                  std::uint32_t reserve);

// False when even one record does not fit (nothing is then allocated).
bool CatalogBuffersGet(CatalogAccess& access, bool withWriteBuffer, std::uint32_t reserve);
void CatalogBuffersFree(CatalogAccess& access, bool withWriteBuffer);

dos::Error CatalogOpenInput(CatalogAccess& access);
// Reads the next block of up to n records; false when the file holds no more.
bool CatalogReadBlock(CatalogAccess& access);
// The next record's 88 bytes where they lie in the read buffer, valid until the next read
// of the pass; nullptr past the end of a short or damaged file. For passes that only look
// at each record: nothing is copied, and the current record stays as it was.
inline const std::uint8_t* CatalogReadBytes(CatalogAccess& access) {
    if (access.readAt == access.readEnd && !CatalogReadBlock(access)) return nullptr;
    const std::uint8_t* bytes = access.readAt;
    access.readAt += kCatalogRecordSize;
    return bytes;
}
// The next record into the current record. Callers read exactly fileCount records. Past the
// end of a short or damaged file the current record is left unchanged and false is returned.
inline bool CatalogReadNext(CatalogAccess& access) {
    const std::uint8_t* bytes = CatalogReadBytes(access);
    if (bytes == nullptr) return false;
    DecodeCatalogRecord(
        std::span<const std::uint8_t, kCatalogRecordSize>(bytes, kCatalogRecordSize),
        access.current);
    return true;
}

// For passes that rewrite records in place while they walk the file (after
// CatalogBuffersGet): the bytes of record n of `file` (88-byte records), read with
// positioned block reads of up to n records (not past record `limit`) into the read
// buffer, so the writes in between do not disturb the reading; a record written is not read
// again. nullptr at the end of the file or after a failed read (`error`). A block that
// cannot be read is tried again record by record, so a damaged record stops the pass where
// reading single records would stop it.
const std::uint8_t* CatalogRecordAt(CatalogAccess& access, dos::File& file, std::int32_t n,
                                    std::int32_t limit, dos::Error& error);

dos::Error CatalogOpenOutput(CatalogAccess& access);
void CatalogAppend(CatalogAccess& access, const CatalogRecord& record);
void CatalogFlush(CatalogAccess& access);

// Marks the update failed and tells the user, unless it had failed already: a ".NEW" that
// cannot be created, a failing close or replace.
void CatalogUpdateFailed(CatalogAccess& access);
// Ends a pass over the catalog: buffers released, both files closed. A close of ".NEW"
// that fails fails the update when `keep` (the pass means to put ".NEW" in place).
void CatalogPassClose(CatalogAccess& access, bool keep);
// Puts the finished ".NEW" in the place of the catalog file (Dos::ReplaceFile), unless
// the update failed; false then or when the replace fails, with ".NEW" removed and the
// catalog file as it was.
bool CatalogReplace(CatalogAccess& access);

}  // namespace voltary
