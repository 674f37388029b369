#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "cataloguer/state/cataloguer.h"
#include "cataloguer/ui/report_output.h"
#include "common/catalog_record.h"

namespace voltary {

// The progress window of a listing: screen rows 7-23.
inline constexpr int kProgressRows = 17;

// A printed file listing: the records of a search or report on a printer or in a disk file.
struct PrintedListing {
    ReportOutput out;
    int printed = 0;   // records printed so far
    std::string line;  // the line being printed, its memory kept from record to record
    // Progress rows not drawn yet (see printed_listing.cpp): the last records printed, as
    // many as stay in view after the window scrolls, in a ring by record number.
    std::array<CatalogRecord, kProgressRows - 1> recent;
    int undrawn = 0;
    std::chrono::steady_clock::time_point drawnAt;
};

// The work window cleared, `heading` on its first row, and the window for progress lines
// (screen rows 7-23) set.
void ProgressArea(Console& console, std::string_view heading);

// Opens the destination and sends the printer set-up; false when the user gave up the file
// name dialog.
bool StartListing(Cataloguer& cataloguer, PrintedListing& listing);
// Prints `record` with the page header of report kind `kind` where a page begins. The
// header takes the volume and archive of kinds 1 and 2 from the current record, which
// becomes `record`.
void PrintListingRecord(Console& console, const RunSettings& settings, PrintedListing& listing,
                        const CatalogRecord& record, int kind);
// A form feed and the reset text for a printer, then the destination closes.
void FinishListing(Console& console, PrintedListing& listing);
// The end of a listing: finished, or "No Records Found." when nothing was printed.
void EndListing(Console& console, PrintedListing& listing);

}  // namespace voltary
