#include "cataloguer/reports/printed_listing.h"

#include <algorithm>

#include "cataloguer/reports/list_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/list_pieces.h"
#include "common/report_lines.h"

namespace voltary {

namespace {

// Once the window scrolls, progress rows are drawn every few milliseconds, well within the
// time between two looks of the terminal at the screen, rather than for every record: a
// listing to a disk file prints thousands of records in that time.
constexpr auto kDrawInterval = std::chrono::milliseconds(5);
constexpr int kClockEvery = 8;  // records between looks at the clock
constexpr int kKept = kProgressRows - 1;

void DrawProgressRow(Console& console, const CatalogRecord& record) {
    // The row without its last blank: a row as wide as the window would wrap.
    char row[kFileRowLongest];
    const char* end = PutFileRow(row, record, 0);
    console.services.screen.WriteLn(std::string_view(row, end - 1));
}

// Once the window has scrolled, each row is written on the fresh blank bottom row and
// scrolls up; so the last kKept records, which take at least kKept rows, leave the window
// as all of the records not yet drawn would.
void DrawRecentRows(Console& console, PrintedListing& listing) {
    for (int k = std::min(listing.undrawn, kKept); k > 0; --k)
        DrawProgressRow(console, listing.recent[(listing.printed - k) % kKept]);
    listing.undrawn = 0;
    listing.drawnAt = std::chrono::steady_clock::now();
}

// The record just printed in the progress window: drawn at once until the window first
// scrolls, then held and drawn with those after it.
void ShowProgress(Console& console, PrintedListing& listing, const CatalogRecord& record) {
    const int n = listing.printed - 1;
    if (n < kProgressRows) {
        DrawProgressRow(console, record);
        listing.drawnAt = std::chrono::steady_clock::now();
        return;
    }
    listing.recent[n % kKept] = record;
    if (++listing.undrawn % kClockEvery == 0 &&
        std::chrono::steady_clock::now() - listing.drawnAt >= kDrawInterval)
        DrawRecentRows(console, listing);
}

}  // namespace

void ProgressArea(Console& console, std::string_view heading) {
    WorkWindow(console);
    ClearWorkWindow(console);
    SetColours(console, console.config.colourHeadingFg, console.config.colourHeadingBg);
    WriteAt(console, 1, 1, heading);
    console.services.screen.Window(2, 7, 79, 6 + kProgressRows);
    SetColours(console, console.config.colourList, console.config.colourBackground);
    console.services.screen.GotoXY(1, 1);
}

bool StartListing(Cataloguer& cataloguer, PrintedListing& listing) {
    if (!OpenReportOutput(cataloguer, cataloguer.settings, listing.out)) return false;
    BeginReport(cataloguer, listing.out);
    listing.printed = listing.undrawn = 0;
    ProgressArea(cataloguer, FileListHeadingText(0));
    return true;
}

void PrintListingRecord(Console& console, const RunSettings& settings, PrintedListing& listing,
                        const CatalogRecord& record, int kind) {
    ReportOutput& out = listing.out;
    if (NeedsPageHeader(listing.printed + 1, console.config.linesPerPage)) {
        PageHeader(console, out, kind, record);
        ReportLine(out, ColumnHeaderLine(settings.printerFormat));
        ReportLine(out);
    }
    ++listing.printed;
    ShowProgress(console, listing, record);
    listing.line.clear();
    AppendListingLine(listing.line, record, settings.printerFormat);
    ReportLine(out, listing.line);
}

void FinishListing(Console& console, PrintedListing& listing) {
    DrawRecentRows(console, listing);
    EndReport(console, listing.out);
    WorkWindow(console);
}

void EndListing(Console& console, PrintedListing& listing) {
    if (listing.printed > 0) return FinishListing(console, listing);
    // Nothing to feed or reset: the destination is only closed.
    CloseReportOutput(console, listing.out);
    WorkWindow(console);
    NoRecordsFound(console);
}

}  // namespace voltary
