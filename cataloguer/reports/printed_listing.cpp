#include "cataloguer/reports/printed_listing.h"

#include "cataloguer/reports/list_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/list_pieces.h"
#include "common/report_lines.h"

namespace voltary {

void ProgressArea(Cataloguer& c, std::string_view heading) {
    WorkWindow(c);
    ClearWorkWindow(c);
    SetColours(c, c.config.colourHeadingFg, c.config.colourHeadingBg);
    WriteAt(c, 1, 1, heading);
    c.sv.screen.Window(2, 7, 79, 23);
    SetColours(c, c.config.colourList, c.config.colourBackground);
    c.sv.screen.GotoXY(1, 1);
}

bool StartListing(Cataloguer& c, PrintedListing& listing) {
    if (!OpenReportOutput(c, listing.out)) return false;
    BeginReport(c, listing.out);
    listing.printed = 0;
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
    std::string progress = FileRow(record, 0);
    progress.pop_back();
    c.sv.screen.WriteLn(progress);
    ReportLine(out, ListingLine(record, c.settings.printerFormat));
}

void FinishListing(Cataloguer& c, PrintedListing& listing) {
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
