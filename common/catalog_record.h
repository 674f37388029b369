#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "common/lptext.h"

namespace voltary {

inline constexpr std::size_t kCatalogRecordSize = 88;
inline constexpr std::string_view kNoArchive = "........";

// Archive kind codes held in `attr` of an archive member. A file's own attribute byte stays
// below 64, so 240 and above are free for them.
inline constexpr std::uint8_t kKindDwc = 248, kKindZoo = 249, kKindLzs = 250, kKindLzh = 251,
                              kKindZip = 252, kKindPak = 253, kKindArc = 254, kKindLbr = 255;
// The kinds read through libarchive.
inline constexpr std::uint8_t kKindTar = 240, kKindTgz = 241, kKindGz = 242, kKindBz2 = 243,
                              kKindXz = 244, kKind7z = 245, kKindRar = 246, kKindCab = 247;

// One file found on a catalogued disk, or one member of an archive on it.
struct CatalogRecord {
    LpText<12> fileName;      // padded 8.3 form: "README  .TXT"
    LpText<13> subdirectory;  // "\" or "~" marker, directory name, blank-padded to 13
    LpText<11> volumeId;      // blank-padded to 11
    LpText<8> archiveId;      // "........" or the archive's base name
    std::int32_t fileSize = 0;
    std::uint32_t dateTime = 0;  // packed date-time, unsigned
    std::uint8_t attr = 0;
    LpText<30> comment;

    bool IsMember() const { return archiveId.view() != kNoArchive; }
};

using CatalogRecordBytes = std::array<std::uint8_t, kCatalogRecordSize>;

// Where each field starts in the 88 bytes.
namespace catalog_layout {
inline constexpr std::size_t kFileNameAt = 0, kSubdirectoryAt = 13, kVolumeIdAt = 27,
                             kArchiveIdAt = 39, kFileSizeAt = 48, kDateTimeAt = 52, kAttrAt = 56,
                             kCommentAt = 57;
}  // namespace catalog_layout

// True where the fields of a CatalogRecord lie in memory exactly as in the file (a
// little-endian host lays them out so): one copy then decodes a record.
inline constexpr bool kCatalogRecordInFileLayout =
    std::endian::native == std::endian::little && std::is_trivially_copyable_v<CatalogRecord> &&
    sizeof(CatalogRecord) == kCatalogRecordSize &&
    offsetof(CatalogRecord, fileName) == catalog_layout::kFileNameAt &&
    offsetof(CatalogRecord, subdirectory) == catalog_layout::kSubdirectoryAt &&
    offsetof(CatalogRecord, volumeId) == catalog_layout::kVolumeIdAt &&
    offsetof(CatalogRecord, archiveId) == catalog_layout::kArchiveIdAt &&
    offsetof(CatalogRecord, fileSize) == catalog_layout::kFileSizeAt &&
    offsetof(CatalogRecord, dateTime) == catalog_layout::kDateTimeAt &&
    offsetof(CatalogRecord, attr) == catalog_layout::kAttrAt &&
    offsetof(CatalogRecord, comment) == catalog_layout::kCommentAt;

void EncodeCatalogRecord(const CatalogRecord& record,
                         std::span<std::uint8_t, kCatalogRecordSize> out);
CatalogRecord DecodeCatalogRecord(std::span<const std::uint8_t, kCatalogRecordSize> in);
// The same into an existing record, field by field.
void DecodeCatalogRecordFields(std::span<const std::uint8_t, kCatalogRecordSize> in,
                               CatalogRecord& out);
// The sequential reader's hot path: one copy where the layouts agree.
inline void DecodeCatalogRecord(std::span<const std::uint8_t, kCatalogRecordSize> in,
                                CatalogRecord& out) {
    if constexpr (kCatalogRecordInFileLayout)
        std::memcpy(&out, in.data(), kCatalogRecordSize);
    else
        DecodeCatalogRecordFields(in, out);
}

// Catalog order: fileName, volumeId, subdirectory, then archiveId, as unsigned bytes with a
// proper prefix first. Returns <0, 0 or >0.
int CompareCatalogKey(const CatalogRecord& a, const CatalogRecord& b);

}  // namespace voltary
