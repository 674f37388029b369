#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/catalog_record.h"

namespace voltary {

// A sort item of the sorted reports: the 88-byte catalog record followed by its 16-bit
// record number (0-based position in the catalog file).
inline constexpr std::size_t kSortItemSize = 90;

// The six keys of the sorted reports, numbered as the choices of the sort-report menu.
// Every key ends with the whole fileName.
enum class SortKey : int {
    kExtension = 2,     // characters 10 to 12 of fileName
    kSubdirectory = 3,  // subdirectory
    kVolume = 4,        // volumeId
    kArchive = 5,       // archiveId
    kComment = 6,       // comment padded with blanks to 30
    kDateTime = 7,      // dateTime as decimal text right-aligned in 12
};

void EncodeSortItem(const CatalogRecord& record, std::int16_t recordNumber,
                    std::span<std::uint8_t, kSortItemSize> item);
// The same from the record's 88 bytes as the catalog file holds them.
void EncodeSortItem(std::span<const std::uint8_t, kCatalogRecordSize> recordBytes,
                    std::int16_t recordNumber, std::span<std::uint8_t, kSortItemSize> item);
CatalogRecord SortItemRecord(std::span<const std::uint8_t, kSortItemSize> item);
std::int16_t SortItemRecordNumber(std::span<const std::uint8_t, kSortItemSize> item);

// The key text of a record.
std::string SortKeyText(const CatalogRecord& record, SortKey key);

// The order function of a key over two sort items: true when a's key is strictly less, as
// unsigned bytes with a proper prefix first.
bool SortItemBefore(SortKey key, const std::uint8_t* a, const std::uint8_t* b);
// The same order for one key as a plain function, for ExternalSort::SortRun; the context
// is not used.
using SortItemOrder = bool (*)(const void* context, const std::uint8_t* a, const std::uint8_t* b);
SortItemOrder SortItemOrderFor(SortKey key);

}  // namespace voltary
