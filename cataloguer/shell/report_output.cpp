#include "cataloguer/shell/report_output.h"

#include "cataloguer/shell/report_destination.h"
#include "cataloguer/shell/runtime_error.h"
#include "common/report_titles.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::size_t kFileBlock = 1 << 16;

}  // namespace

void ReportOutput::WritePending() {
    if (pending.empty() || !file.IsOpen()) return;
    std::int32_t done = 0;
    file.Write(pending.data(), static_cast<std::int32_t>(pending.size()), done);
    pending.clear();
}

bool OpenReportOutput(Cataloguer& c, ReportOutput& out) {
    out.destination = c.settings.reportLocation;
    out.page = 0;
    if (out.destination == kToDisk) return OpenReportFile(c, out.file);
    CheckIo(c.sv.printers.Open(out.destination == kToLpt1 ? 1 : 2, out.printer));
    return true;
}

void BeginReport(Cataloguer& c, ReportOutput& out) {
    if (out.destination != kToDisk) ReportWrite(out, c.config.printerSetup);
    out.page = 0;
}

void ReportWrite(ReportOutput& out, std::string_view text) {
    if (text.empty()) return;
    if (out.printer) {
        out.printer->Write(text);
    } else if (out.file.IsOpen()) {
        out.pending += text;
        if (out.pending.size() >= kFileBlock) out.WritePending();
    }
}

void ReportLine(ReportOutput& out, std::string_view text) {
    ReportWrite(out, text);
    ReportWrite(out, kLineEnd);
}

bool NeedsPageHeader(int item, int linesPerPage) {
    return item == 1 || (linesPerPage != 0 && (item - 1) % linesPerPage == 0);
}

void PageHeader(Cataloguer& c, ReportOutput& out, int kind) {
    ++out.page;
    if (out.page > 1) {
        if (out.destination == kToDisk)
            ReportLine(out, Repeat(79, '-'));
        else
            ReportWrite(out, "\f");
    }
    std::string context;
    if (kind == kReportVolume) context = c.catalog.current.volumeId.str();
    if (kind == kReportArchive) context = c.catalog.current.archiveId.str();
    if (kind == kReportWildcard) context = out.wildcard.substr(0, 12);
    if (kind == kReportComment) context = out.searchText.substr(0, 30);
    for (const std::string& line :
         PageHeaderLines(c.settings.activeCatalog, out.page, kind, context, c.sv.clock.Now())) {
        ReportLine(out, line);
    }
}

void EndReport(Cataloguer& c, ReportOutput& out) {
    if (out.destination != kToDisk) {
        ReportWrite(out, "\f");
        ReportWrite(out, c.config.printerReset);
    }
    if (out.printer) {
        out.printer->Close();
        out.printer.reset();
    }
    out.WritePending();
    out.file.Close();
}

}  // namespace voltary
