#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/lptext.h"

namespace voltary {

inline constexpr std::size_t kSummaryRecordSize = 30;

// One catalogued volume in the summary file.
struct SummaryRecord {
    LpText<11> label;
    std::uint32_t dateCatalogued = 0;  // packed date-time (unsigned), time part 0
    std::int32_t diskSize = 0;
    std::int32_t spaceUsed = 0;
    std::int16_t fileCount = 0;
    std::int32_t freeBytes = 0;
};

void EncodeSummaryRecord(const SummaryRecord& record,
                         std::span<std::uint8_t, kSummaryRecordSize> out);
SummaryRecord DecodeSummaryRecord(std::span<const std::uint8_t, kSummaryRecordSize> in);

}  // namespace voltary
