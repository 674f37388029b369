#include "cataloguer/reports/printed_listing.h"

#include "cataloguer/reports/list_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/list_pieces.h"
#include "common/report_lines.h"

namespace voltary {

void ProgressArea(Cataloguer& cataloguer, std::string_view heading) {
    WorkWindow(cataloguer);
    ClearWorkWindow(cataloguer);
    SetColours(cataloguer, cataloguer.config.colourHeadingFg, cataloguer.config.colourHeadingBg);
    WriteAt(cataloguer, 1, 1, heading);
    cataloguer.services.screen.Window(2, 7, 79, 23);
    SetColours(cataloguer, cataloguer.config.colourList, cataloguer.config.colourBackground);
    cataloguer.services.screen.GotoXY(1, 1);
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

void FinishListing(Cataloguer& cataloguer, PrintedListing& listing) {
    EndReport(cataloguer, listing.out);
    WorkWindow(cataloguer);
}

void EndListing(Cataloguer& cataloguer, PrintedListing& listing) {
    if (listing.printed > 0) return FinishListing(cataloguer, listing);
    // Nothing to feed or reset: the destination is only closed.
    CloseReportOutput(cataloguer, listing.out);
    WorkWindow(cataloguer);
    NoRecordsFound(cataloguer);
}

}  // namespace voltary
