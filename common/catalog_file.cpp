/*
 * Moves 88-byte catalog records between disk and memory buffers sized from free memory. A pass
 * takes buffers with CatalogBuffersGet and opens the catalog, plus a ".NEW" file when it rewrites
 * the catalog. It reads in blocks and appends through CatalogAppend and CatalogFlush. It then ends
 * with CatalogPassClose and, when the new file is to be kept, CatalogReplace. A failed update is
 * recorded in updateFailed and told to the user through onUpdateFailed.
 */
#include "common/catalog_file.h"

#include <algorithm>
#include <span>

namespace voltary {

namespace {

constexpr std::int32_t kRecordBytes = static_cast<std::int32_t>(kCatalogRecordSize);

void FreeMemoryChanged(CatalogAccess& access) {
    if (access.onFreeMemoryChanged) access.onFreeMemoryChanged();
}

std::int32_t Capacity(const dos::MemoryBlock& buffer) {
    return static_cast<std::int32_t>(buffer.size() / kCatalogRecordSize);
}

}  // namespace

std::int32_t CatalogBufferRecords(std::uint32_t freeBytes, bool withWriteBuffer,
                                  std::uint32_t reserve) {
    // The free bytes are widened first, so that less memory than the reserve gives a negative
    // count instead of wrapping. 62,000 bytes free with a reserve of 512 gives 61,488 / 88 = 698
    // records, or 349 each with a write buffer.
    std::int64_t n = (static_cast<std::int64_t>(freeBytes) - reserve) / kRecordBytes;
    // Two buffers share what is free, so that together they still leave the reserve.
    if (withWriteBuffer) n /= 2;
    // At least one record is always asked for; whether it fits is left to Allocate.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, kMaxBufferRecords));
}

bool CatalogBuffersGet(CatalogAccess& access, bool withWriteBuffer, std::uint32_t reserve) {
    const std::int32_t n =
        CatalogBufferRecords(access.memory.FreeBytes(), withWriteBuffer, reserve);
    const std::size_t bytes = static_cast<std::size_t>(n) * kCatalogRecordSize;
    access.readBuffer = access.memory.Allocate(bytes);
    // The write buffer is tried only after the read buffer was allocated, and either one failing
    // releases both.
    if (withWriteBuffer && access.readBuffer) access.writeBuffer = access.memory.Allocate(bytes);
    const bool ok = access.readBuffer && (!withWriteBuffer || access.writeBuffer);
    if (!ok) {
        access.readBuffer.Release();
        access.writeBuffer.Release();
    }
    access.bufferRecords = ok ? n : 0;
    access.readHeld = access.writeHeld = access.heldAt = 0;
    access.readAt = access.readEnd = nullptr;
    FreeMemoryChanged(access);
    return ok;
}

void CatalogBuffersFree(CatalogAccess& access, bool withWriteBuffer) {
    if (withWriteBuffer) access.writeBuffer.Release();
    access.readBuffer.Release();
    access.bufferRecords = 0;
    access.readHeld = access.writeHeld = access.heldAt = 0;
    access.readAt = access.readEnd = nullptr;
    FreeMemoryChanged(access);
}

dos::Error CatalogOpenInput(CatalogAccess& access) {
    access.readHeld = 0;
    access.readAt = access.readEnd = nullptr;
    return access.dos.Open(access.catalogPath, dos::OpenMode::kRead, kRecordBytes, access.input);
}

bool CatalogReadBlock(CatalogAccess& access) {
    std::int32_t done = 0;
    // Capacity guards against a buffer smaller than bufferRecords. With no buffer, want is 0,
    // readHeld stays 0 and false is returned.
    const std::int32_t want = std::min(access.bufferRecords, Capacity(access.readBuffer));
    // A failed read counts as the end of the file.
    if (access.input.Read(access.readBuffer.data(), want, done) != dos::kOk) done = 0;
    access.readHeld = std::clamp(done, 0, want);
    access.readAt = access.readBuffer.data();
    access.readEnd = access.readAt + static_cast<std::size_t>(access.readHeld) * kCatalogRecordSize;
    return access.readHeld > 0;
}

const std::uint8_t* CatalogRecordAt(CatalogAccess& access, dos::File& file, std::int32_t n,
                                    std::int32_t limit, dos::Error& error) {
    error = dos::kOk;
    const bool buffered = Capacity(access.readBuffer) > 0 && access.bufferRecords > 0;
    std::uint8_t* buffer = buffered ? access.readBuffer.data() : access.single.data();
    if (n < access.heldFirst || n >= access.heldFirst + access.heldAt) {
        const std::int32_t capacity =
            buffered ? std::min(access.bufferRecords, Capacity(access.readBuffer)) : 1;
        // The block stops at limit: with limit 1000, n 990 and room for 349 records, 10 are read.
        // Without a read buffer, the one record goes to access.single.
        const std::int32_t want = std::clamp(limit - n, 1, capacity);
        std::int32_t done = 0;
        error = file.ReadAt(n, buffer, want, done);
        if (error != dos::kOk && want > 1) error = file.ReadAt(n, buffer, 1, done);
        access.heldFirst = n;
        access.heldAt = error == dos::kOk ? std::clamp(done, 0, want) : 0;
        if (access.heldAt == 0) return nullptr;
    }
    return buffer + static_cast<std::size_t>(n - access.heldFirst) * kCatalogRecordSize;
}

dos::Error CatalogOpenOutput(CatalogAccess& access) {
    access.writeHeld = 0;
    access.updateFailed = false;
    return access.dos.Create(access.newPath, kRecordBytes, access.output);
}

void CatalogAppend(CatalogAccess& access, const CatalogRecord& record) {
    const std::int32_t capacity = std::min(access.bufferRecords, Capacity(access.writeBuffer));
    if (access.writeHeld >= capacity) CatalogFlush(access);
    if (capacity == 0) return;
    std::uint8_t* bytes =
        access.writeBuffer.data() + static_cast<std::size_t>(access.writeHeld) * kCatalogRecordSize;
    EncodeCatalogRecord(record,
                        std::span<std::uint8_t, kCatalogRecordSize>(bytes, kCatalogRecordSize));
    ++access.writeHeld;
}

void CatalogFlush(CatalogAccess& access) {
    const std::int32_t held = access.writeHeld;
    // The count is cleared before writing, so a block that comes short is not written again.
    access.writeHeld = 0;
    if (held == 0) return;
    std::int32_t done = 0;
    if (access.output.Write(access.writeBuffer.data(), held, done) != dos::kOk) done = 0;
    // Every short block is told, as the pass may go on appending until its caller stops.
    if (done < held) {
        access.updateFailed = true;
        if (access.onUpdateFailed) access.onUpdateFailed();
    }
}

void CatalogUpdateFailed(CatalogAccess& access) {
    if (access.updateFailed) return;  // already told
    access.updateFailed = true;
    if (access.onUpdateFailed) access.onUpdateFailed();
}

void CatalogPassClose(CatalogAccess& access, bool keep) {
    // Freeing the buffers drops any records still held for writing, so CatalogFlush must come
    // before this call.
    CatalogBuffersFree(access, true);
    access.input.Close();
    if (access.output.Close() != dos::kOk && keep) CatalogUpdateFailed(access);
}

bool CatalogReplace(CatalogAccess& access) {
    if (!access.updateFailed &&
        access.dos.ReplaceFile(access.newPath, access.catalogPath) == dos::kOk)
        return true;
    CatalogUpdateFailed(access);
    access.dos.Delete(access.newPath);
    return false;
}

}  // namespace voltary
