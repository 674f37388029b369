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

void BrowseSummary(Cataloguer& c) {
    c.indexCount = c.volumeCount;
    OpenListFrame(c, c.volumeCount);
    SetColours(c, c.config.colourHeadingFg, c.config.colourHeadingBg);
    WriteAt(c, 1, 1,
            "Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On");
    ListHelpLine(c,
                 "  <Cursor Keys> Movement   <+> <-> Move On Scroll Bar   <Esc> Return To Menu  ");
    BrowseList(c, c.volumeCount, [&](int entry) { return SummaryRow(c.summaryTable[entry - 1]); });
    CloseListFrame(c);
}

void PrintSummary(Cataloguer& c) {
    ReportOutput out;
    if (!OpenReportOutput(c, out)) return;
    BeginReport(c, out);
    ProgressArea(c,
                 "Disk Volume |Disk Size|# Files|Space Used|Free Bytes| % Slack |Date Cataloged ");
    for (int i = 1; i <= c.volumeCount; ++i) {
        if (NeedsPageHeader(i, c.config.linesPerPage)) {
            PageHeader(c, out, kReportSummary);
            ReportLine(out, kSummaryColumnHeader);
            ReportLine(out);
        }
        const std::string row = SummaryRow(c.summaryTable[i - 1]);
        c.sv.screen.Write(row);
        ReportLine(out, " " + row);
        if (EscPending(c)) break;
    }
    EndReport(c, out);
    WorkWindow(c);
}

}  // namespace

void DiskSummary(Cataloguer& c, bool print) {
    if (c.volumeCount <= 0) return NoDiskettesCataloged(c);
    if (print)
        PrintSummary(c);
    else
        BrowseSummary(c);
}

}  // namespace voltary
