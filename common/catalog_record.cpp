/*
 * Converts catalog records between their in-memory form and the 88-byte file layout, and orders
 * records by a combined key. Encoding writes each field with the little-endian helpers at the
 * catalog_layout offsets, whose spacing the static checks pin down. Decoding field by field
 * mirrors encoding for hosts where the inline single-copy decode does not apply. The comparison
 * joins four counted texts in a fixed buffer and compares the result bytewise.
 */
#include "common/catalog_record.h"

#include <array>
#include <cstring>

#include "common/little_endian.h"

namespace voltary {
namespace {

using namespace catalog_layout;

// Each counted text takes its length byte plus its capacity, and the next field starts right after
// it: the subdirectory at 0 + 1 + 12 = 13, the volume at 13 + 1 + 13 = 27.
static_assert(kSubdirectoryAt == kFileNameAt + 1 + 12 && kVolumeIdAt == kSubdirectoryAt + 1 + 13 &&
              kArchiveIdAt == kVolumeIdAt + 1 + 11 && kFileSizeAt == kArchiveIdAt + 1 + 8 &&
              kDateTimeAt == kFileSizeAt + 4 && kAttrAt == kDateTimeAt + 4 &&
              kCommentAt == kAttrAt + 1);
static_assert(kCommentAt + 1 + 30 == kCatalogRecordSize);
static_assert(kCatalogRecordSize == 88);

// fileName + volumeId + subdirectory + archiveId; the counted texts never exceed their
// capacities, so the key fits 44 bytes.
struct CatalogKey {
    std::array<char, 12 + 11 + 13 + 8> bytes{};
    std::size_t size = 0;

    explicit CatalogKey(const CatalogRecord& r) {
        // The parts are joined without separators, in key order rather than file order, so the key
        // compares fileName first and volumeId second.
        for (std::string_view part :
             {r.fileName.view(), r.volumeId.view(), r.subdirectory.view(), r.archiveId.view()}) {
            std::copy(part.begin(), part.end(), bytes.begin() + size);
            size += part.size();
        }
    }
    std::string_view view() const { return {bytes.data(), size}; }
};

}  // namespace

void EncodeCatalogRecord(const CatalogRecord& record,
                         std::span<std::uint8_t, kCatalogRecordSize> out) {
    PutText(out, kFileNameAt, record.fileName);
    PutText(out, kSubdirectoryAt, record.subdirectory);
    PutText(out, kVolumeIdAt, record.volumeId);
    PutText(out, kArchiveIdAt, record.archiveId);
    PutInt32(out, kFileSizeAt, record.fileSize);
    PutUint32(out, kDateTimeAt, record.dateTime);
    out[kAttrAt] = record.attr;
    PutText(out, kCommentAt, record.comment);
}

CatalogRecord DecodeCatalogRecord(std::span<const std::uint8_t, kCatalogRecordSize> in) {
    CatalogRecord record;
    DecodeCatalogRecord(in, record);
    return record;
}

void DecodeCatalogRecordFields(std::span<const std::uint8_t, kCatalogRecordSize> in,
                               CatalogRecord& out) {
    // Straight into the fields: a temporary text per field costs several times the copy.
    const auto text = [&in]<std::size_t N>(std::size_t offset, LpText<N>& field) {
        // The length byte is taken as stored, even above N; view() later counts such a length as
        // N.
        field.length = in[offset];
        std::memcpy(field.chars.data(), in.data() + offset + 1, N);
    };
    text(kFileNameAt, out.fileName);
    text(kSubdirectoryAt, out.subdirectory);
    text(kVolumeIdAt, out.volumeId);
    text(kArchiveIdAt, out.archiveId);
    out.fileSize = GetInt32(in, kFileSizeAt);
    out.dateTime = GetUint32(in, kDateTimeAt);
    out.attr = in[kAttrAt];
    text(kCommentAt, out.comment);
}

int CompareCatalogKey(const CatalogRecord& a, const CatalogRecord& b) {
    return CompareText(CatalogKey(a).view(), CatalogKey(b).view());
}

}  // namespace voltary
