#include "common/sort_keys.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "common/little_endian.h"

namespace voltary {
namespace {

// Where the key fields lie in an encoded catalog record.
constexpr std::size_t kFileNameAt = 0, kSubdirectoryAt = 13, kVolumeIdAt = 27, kArchiveIdAt = 39,
                      kDateTimeAt = 52, kCommentAt = 57;
constexpr std::size_t kRecordNumberAt = kCatalogRecordSize;
static_assert(kRecordNumberAt + 2 == kSortItemSize);

// The counted characters of the text at `offset` with capacity n; a damaged length byte
// counts as the capacity, as LpText reads it.
std::string_view TextAt(const std::uint8_t* record, std::size_t offset, std::size_t n) {
    return {reinterpret_cast<const char*>(record + offset + 1),
            std::min<std::size_t>(record[offset], n)};
}

// The key is built in place from the encoded record, so the order function neither decodes
// records nor allocates: it runs for every comparison of a sort of up to 32,767 items.
struct KeyText {
    std::array<char, 30 + 12> bytes{};
    std::size_t size = 0;

    void Append(std::string_view part) {
        std::copy(part.begin(), part.end(), bytes.begin() + size);
        size += part.size();
    }
    std::string_view view() const { return {bytes.data(), size}; }

    KeyText(const std::uint8_t* record, SortKey key) {
        const std::string_view fileName = TextAt(record, kFileNameAt, 12);
        switch (key) {
            case SortKey::kExtension:
                Append(fileName.substr(std::min<std::size_t>(9, fileName.size()), 3));
                break;
            case SortKey::kSubdirectory:
                Append(TextAt(record, kSubdirectoryAt, 13));
                break;
            case SortKey::kVolume:
                Append(TextAt(record, kVolumeIdAt, 11));
                break;
            case SortKey::kArchive:
                Append(TextAt(record, kArchiveIdAt, 8));
                break;
            case SortKey::kComment: {
                const std::string_view comment = TextAt(record, kCommentAt, 30);
                Append(comment);
                std::fill_n(bytes.begin() + size, 30 - comment.size(), ' ');
                size = 30;
                break;
            }
            case SortKey::kDateTime: {
                const std::int32_t dateTime = GetInt32(
                    std::span<const std::uint8_t>(record, kCatalogRecordSize), kDateTimeAt);
                char digits[16];
                const int n = std::snprintf(digits, sizeof digits, "%12d", dateTime);
                Append(std::string_view(digits, static_cast<std::size_t>(n)));
                break;
            }
        }
        Append(fileName);
    }
};

}  // namespace

void EncodeSortItem(const CatalogRecord& record, std::int16_t recordNumber,
                    std::span<std::uint8_t, kSortItemSize> item) {
    EncodeCatalogRecord(record, item.first<kCatalogRecordSize>());
    PutInt16(item, kRecordNumberAt, recordNumber);
}

CatalogRecord SortItemRecord(std::span<const std::uint8_t, kSortItemSize> item) {
    return DecodeCatalogRecord(item.first<kCatalogRecordSize>());
}

std::int16_t SortItemRecordNumber(std::span<const std::uint8_t, kSortItemSize> item) {
    return GetInt16(item, kRecordNumberAt);
}

std::string SortKeyText(const CatalogRecord& record, SortKey key) {
    CatalogRecordBytes bytes;
    EncodeCatalogRecord(record, bytes);
    return std::string(KeyText(bytes.data(), key).view());
}

bool SortItemBefore(SortKey key, const std::uint8_t* a, const std::uint8_t* b) {
    return CompareText(KeyText(a, key).view(), KeyText(b, key).view()) < 0;
}

}  // namespace voltary
