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

void DrawProgressRow(Cataloguer& c, const CatalogRecord& record) {
    // The row without its last blank: a row as wide as the window would wrap.
    char row[kFileRowLongest];
    const char* end = PutFileRow(row, record, 0);
    c.sv.screen.WriteLn(std::string_view(row, end - 1));
}

// Once the window has scrolled, each row is written on the fresh blank bottom row and
// scrolls up; so the last kKept records, which take at least kKept rows, leave the window
// as all of the records not yet drawn would.
void DrawRecentRows(Cataloguer& c, PrintedListing& listing) {
    for (int k = std::min(listing.undrawn, kKept); k > 0; --k)
        DrawProgressRow(c, listing.recent[(listing.printed - k) % kKept]);
    listing.undrawn = 0;
    listing.drawnAt = std::chrono::steady_clock::now();
}

// The record just printed in the progress window: drawn at once until the window first
// scrolls, then held and drawn with those after it.
void ShowProgress(Cataloguer& c, PrintedListing& listing, const CatalogRecord& record) {
    const int n = listing.printed - 1;
    if (n < kProgressRows) {
        DrawProgressRow(c, record);
        listing.drawnAt = std::chrono::steady_clock::now();
        return;
    }
    listing.recent[n % kKept] = record;
    if (++listing.undrawn % kClockEvery == 0 &&
        std::chrono::steady_clock::now() - listing.drawnAt >= kDrawInterval)
        DrawRecentRows(c, listing);
}

}  // namespace

void ProgressArea(Cataloguer& c, std::string_view heading) {
    WorkWindow(c);
    ClearWorkWindow(c);
    SetColours(c, c.config.colourHeadingFg, c.config.colourHeadingBg);
    WriteAt(c, 1, 1, heading);
    c.sv.screen.Window(2, 7, 79, 6 + kProgressRows);
    SetColours(c, c.config.colourList, c.config.colourBackground);
    c.sv.screen.GotoXY(1, 1);
}

bool StartListing(Cataloguer& c, PrintedListing& listing) {
    if (!OpenReportOutput(c, listing.out)) return false;
    BeginReport(c, listing.out);
    listing.printed = listing.undrawn = 0;
    ProgressArea(c, FileListHeadingText(0));
    return true;
}

void PrintListingRecord(Cataloguer& c, PrintedListing& listing, const CatalogRecord& record,
                        int kind) {
    ReportOutput& out = listing.out;
    c.catalog.current = record;
    if (NeedsPageHeader(listing.printed + 1, c.config.linesPerPage)) {
        PageHeader(c, out, kind);
        ReportLine(out, ColumnHeaderLine(c.settings.printerFormat));
        ReportLine(out);
    }
    ++listing.printed;
    ShowProgress(c, listing, record);
    listing.line.clear();
    AppendListingLine(listing.line, record, c.settings.printerFormat);
    ReportLine(out, listing.line);
}

void FinishListing(Cataloguer& c, PrintedListing& listing) {
    DrawRecentRows(c, listing);
    EndReport(c, listing.out);
    WorkWindow(c);
}

void EndListing(Cataloguer& c, PrintedListing& listing) {
    if (listing.printed > 0) return FinishListing(c, listing);
    // Nothing to feed or reset: the destination is only closed.
    CloseReportOutput(c, listing.out);
    WorkWindow(c);
    NoRecordsFound(c);
}

}  // namespace voltary
