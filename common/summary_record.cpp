/*
 * Converts a SummaryRecord to and from its 30-byte form in the summary file using the
 * little-endian helpers. The fields are a counted label of up to 11 characters, the packed
 * catalogue date, two 32-bit sizes, a 16-bit file count and the free-byte count. Encode and decode
 * share one offset table, so each field is read back from where it was written.
 */
#include "common/summary_record.h"

#include "common/little_endian.h"

namespace voltary {
namespace {

constexpr std::size_t kLabelAt = 0, kDateAt = 12, kDiskSizeAt = 16, kSpaceUsedAt = 20,
                      kFileCountAt = 24, kFreeBytesAt = 26;

// Each offset must equal the end of the field before it, with the label taking a length byte plus
// 11 characters. Moving or resizing any field therefore fails to compile instead of silently
// shifting the layout.
static_assert(kDateAt == kLabelAt + 1 + 11 && kDiskSizeAt == kDateAt + 4 &&
              kSpaceUsedAt == kDiskSizeAt + 4 && kFileCountAt == kSpaceUsedAt + 4 &&
              kFreeBytesAt == kFileCountAt + 2);
static_assert(kFreeBytesAt + 4 == kSummaryRecordSize);
static_assert(kSummaryRecordSize == 30);

}  // namespace

void EncodeSummaryRecord(const SummaryRecord& record,
                         std::span<std::uint8_t, kSummaryRecordSize> out) {
    PutText(out, kLabelAt, record.label);
    // The date goes out unsigned because packed date-times can exceed the signed 32-bit range.
    PutUint32(out, kDateAt, record.dateCatalogued);
    PutInt32(out, kDiskSizeAt, record.diskSize);
    PutInt32(out, kSpaceUsedAt, record.spaceUsed);
    PutInt16(out, kFileCountAt, record.fileCount);
    PutInt32(out, kFreeBytesAt, record.freeBytes);
}

SummaryRecord DecodeSummaryRecord(std::span<const std::uint8_t, kSummaryRecordSize> in) {
    SummaryRecord record;
    record.label = GetText<11>(in, kLabelAt);
    record.dateCatalogued = GetUint32(in, kDateAt);
    record.diskSize = GetInt32(in, kDiskSizeAt);
    record.spaceUsed = GetInt32(in, kSpaceUsedAt);
    record.fileCount = GetInt16(in, kFileCountAt);
    record.freeBytes = GetInt32(in, kFreeBytesAt);
    return record;
}

}  // namespace voltary
