#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/clock.h"

namespace voltary {

inline constexpr std::string_view kProgramVersion = "4.50";

// Report kinds: each selects the title line of a report header.
inline constexpr int kReportSummary = 0;
inline constexpr int kReportVolume = 1;
inline constexpr int kReportArchive = 2;
inline constexpr int kReportWildcard = 3;
inline constexpr int kReportByExtension = 4;  // 4 to 9: everything sorted by one key
inline constexpr int kReportByDateTime = 9;
inline constexpr int kReportComment = 10;
inline constexpr int kReportUnique = 11;
inline constexpr int kReportDuplicates = 12;

// " on Mon Jan  5,1990", and with the time " at 08:05:07 AM" after it.
std::string DateTimeStamp(const dos::DateTime& now, bool withTime);

// The title of a report kind, without its stamp. `context` is the volumeId (kind 1, padded
// to 11), the archiveId (kind 2, padded to 8), the wildcard pattern (kind 3, as given) or
// the comment search text (kind 10, padded to 30); the other kinds ignore it. Kinds other
// than 0 to 12 have no title.
std::string ReportTitle(int kind, std::string_view context);

// The title line of a report header: the title and then the stamp, which leaves out the
// time for kind 10 only.
std::string ReportTitleLine(int kind, std::string_view context, const dos::DateTime& now);

// The page header of a printed report, as lines without line ends: " ORBELAN V4.50 LISTING
// FOR ACTIVE CATALOG: " + the catalog padded to 8 + "    PAGE " + the page in 6, an empty
// line, the title line with its stamp (only the stamp for kinds outside 0 to 12), an empty
// line.
std::vector<std::string> PageHeaderLines(std::string_view activeCatalog, int page, int kind,
                                         std::string_view context, const dos::DateTime& now);

}  // namespace voltary
