/*
 * Formats one volume of the summary file as a row of the printed summary report, computing its
 * slack share from the disk size, free bytes and catalogued space.
 */
#include "common/summary_row.h"

#include <cstdio>

#include "common/text_forms.h"

namespace voltary {

double SlackPercent(const SummaryRecord& volume) {
    // Equal size and free bytes means nothing is occupied, and returning here avoids dividing by
    // zero. Example: size 1,000,000 with 400,000 free and 500,000 used gives occupied 600,000 and
    // slack 100,000 / 600,000 × 100 = 16.67.
    if (volume.diskSize == volume.freeBytes) return 0.0;
    // In floating point, so damaged sizes cannot overflow.
    const double occupied = static_cast<double>(volume.diskSize) - volume.freeBytes;
    return (occupied - volume.spaceUsed) / occupied * 100.0;
}

std::string SummaryRow(const SummaryRecord& volume) {
    char files[16];
    std::snprintf(files, sizeof files, "%8d", volume.fileCount);
    char slack[48];
    std::snprintf(slack, sizeof slack, "%7.2f", SlackPercent(volume));
    return Fit(volume.label.view(), 13) + SizeText(volume.diskSize) + files + "  " +
           SizeText(volume.spaceUsed) + "  " + SizeText(volume.freeBytes) + slack + "  " +
           DateText(volume.dateCatalogued);
}

}  // namespace voltary
