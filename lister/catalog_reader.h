#pragma once

#include <cstdint>
#include <string>

#include "common/catalog_record.h"
#include "platform/drives/dos.h"
#include "platform/system/memory_budget.h"

namespace volview {

// The lister's catalog read buffer: 250 records, filled by one block read each.
inline constexpr std::int32_t kReadBufferRecords = 250;
inline constexpr std::uint32_t kReadBufferBytes = 22000;
static_assert(kReadBufferRecords * voltary::kCatalogRecordSize == kReadBufferBytes);

// Reads the catalog file in catalog order through the buffer reserved at start.
class CatalogReader {
  public:
    CatalogReader(dos::Dos& dos, dos::MemoryBlock& buffer) : dos_(dos), buffer_(buffer) {}

    // Opens the file only to learn its number of records; false when it cannot be opened.
    bool CountRecords(const std::string& path, std::int32_t& records);
    // Opens the file for reading from its first record.
    bool Open(const std::string& path);
    // The 88 bytes of the next record in the buffer, or nullptr when the block read that
    // it needs fails or brings no record.
    const std::uint8_t* Next();
    void Close() { file_.Close(); }

  private:
    dos::Dos& dos_;
    dos::MemoryBlock& buffer_;
    dos::File file_;
    std::int32_t held_ = 0;
    std::int32_t next_ = 0;
};

}  // namespace volview
