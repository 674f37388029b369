#pragma once

#include <string>
#include <string_view>

#include "common/summary_record.h"

namespace voltary {

// The column heading that printed summary reports write above their rows.
inline constexpr std::string_view kSummaryColumnHeader =
    " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On";

// The share of the occupied space that the catalogued files do not account for, in percent;
// 0 when nothing is occupied.
double SlackPercent(const SummaryRecord& volume);

// 78 characters: label, disk size, files, space used, free bytes, slack, date catalogued.
std::string SummaryRow(const SummaryRecord& volume);

}  // namespace voltary
