#include "cataloguer/reports/printed_listing.h"

#include "cataloguer/reports/list_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/list_pieces.h"
#include "common/report_lines.h"

namespace voltary {

void ProgressArea(Console& console, std::string_view heading) {
    WorkWindow(console);
    ClearWorkWindow(console);
    SetColours(console, console.config.colourHeadingFg, console.config.colourHeadingBg);
    WriteAt(console, 1, 1, heading);
    console.services.screen.Window(2, 7, 79, 23);
    SetColours(console, console.config.colourList, console.config.colourBackground);
    console.services.screen.GotoXY(1, 1);
}

bool StartListing(Cataloguer& cataloguer, PrintedListing& listing) {
    if (!OpenReportOutput(cataloguer, cataloguer.settings, listing.out)) return false;
    BeginReport(cataloguer, listing.out);
    listing.printed = 0;
    ProgressArea(cataloguer, FileListHeadingText(0));
    return true;
}

void PrintListingRecord(Cataloguer& cataloguer, PrintedListing& listing,
                        const CatalogRecord& record, int kind) {
    ReportOutput& out = listing.out;
    cataloguer.tables.catalog.current = record;
    if (NeedsPageHeader(listing.printed + 1, cataloguer.config.linesPerPage)) {
        PageHeader(cataloguer, out, kind, record);
        ReportLine(out, ColumnHeaderLine(cataloguer.settings.printerFormat));
        ReportLine(out);
    }
    ++listing.printed;
    std::string progress = FileRow(record, 0);
    progress.pop_back();
    cataloguer.services.screen.WriteLn(progress);
    ReportLine(out, ListingLine(record, cataloguer.settings.printerFormat));
}

void FinishListing(Console& console, PrintedListing& listing) {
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
