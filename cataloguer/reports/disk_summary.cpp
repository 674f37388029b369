/*
 * Shows or prints one summary row per catalogued volume, each formatted by SummaryRow from
 * summaryTable; with no volumes only NoDiskettesCataloged runs. Browsing sets indexCount to the
 * volume count before opening the list frame. Printing writes each row both to the screen and,
 * after a leading blank, to the report.
 */
#include "cataloguer/reports/disk_summary.h"

#include "cataloguer/reports/list_screen.h"
#include "cataloguer/reports/printed_listing.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/list_pieces.h"
#include "cataloguer/ui/report_output.h"
#include "common/report_titles.h"
#include "common/summary_row.h"

namespace voltary {
namespace {

void BrowseSummary(Cataloguer& cataloguer) {
    cataloguer.tables.indexCount = cataloguer.tables.volumeCount;
    OpenListFrame(cataloguer, cataloguer.tables.volumeCount);
    SetColours(cataloguer, cataloguer.config.colourHeadingFg, cataloguer.config.colourHeadingBg);
    WriteAt(cataloguer, 1, 1,
            "Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On");
    ListHelpLine(cataloguer,
                 "  <Cursor Keys> Movement   <+> <-> Move On Scroll Bar   <Esc> Return To Menu  ");
    BrowseList(cataloguer, cataloguer.tables.volumeCount,
               [&](int entry) { return SummaryRow(cataloguer.tables.summaryTable[entry - 1]); });
    CloseListFrame(cataloguer);
}

void PrintSummary(Cataloguer& cataloguer) {
    ReportOutput out;
    if (!OpenReportOutput(cataloguer, cataloguer.settings, out)) return;
    BeginReport(cataloguer, out);
    ProgressArea(cataloguer,
                 "Disk Volume |Disk Size|# Files|Space Used|Free Bytes| % Slack |Date Cataloged ");
    for (int i = 1; i <= cataloguer.tables.volumeCount; ++i) {
        // The page header and column heading come before row 1 and wherever NeedsPageHeader
        // reports a new page for linesPerPage.
        if (NeedsPageHeader(i, cataloguer.config.linesPerPage)) {
            PageHeader(cataloguer, out, kReportSummary, CatalogRecord{});
            ReportLine(out, kSummaryColumnHeader);
            ReportLine(out);
        }
        const std::string row = SummaryRow(cataloguer.tables.summaryTable[i - 1]);
        cataloguer.services.screen.Write(row);
        ReportLine(out, " " + row);
        // Esc stops after the current row; EndReport and WorkWindow still run.
        if (EscPending(cataloguer)) break;
    }
    EndReport(cataloguer, out);
    WorkWindow(cataloguer);
}

}  // namespace

void DiskSummary(Cataloguer& cataloguer, bool print) {
    if (cataloguer.tables.volumeCount <= 0) return NoDiskettesCataloged(cataloguer);
    if (print)
        PrintSummary(cataloguer);
    else
        BrowseSummary(cataloguer);
}

}  // namespace voltary
