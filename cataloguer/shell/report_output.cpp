/*
 * Sends report text to a printer or a disk file, holding the first error met. Calls go in order:
 * OpenReportOutput, BeginReport, ReportLine and PageHeader per line, then EndReport. Disk text
 * gathers in pending and is written in blocks. Printer text is written at once. After the first
 * error nothing more is written, and EndReport closes the destination and shows ReportFailed.
 */
#include "cataloguer/shell/report_output.h"

#include "cataloguer/shell/colours.h"
#include "cataloguer/shell/input.h"
#include "cataloguer/shell/report_destination.h"
#include "cataloguer/shell/runtime_error.h"
#include "common/report_titles.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// Disk text is written once 64 KiB have gathered.
constexpr std::size_t kFileBlock = 1 << 16;

}  // namespace

void ReportOutput::WritePending() {
    if (pending.empty() || !file.IsOpen()) return;
    const auto size = static_cast<std::int32_t>(pending.size());
    std::int32_t done = 0;
    const dos::Error written = file.Write(pending.data(), size, done);
    // Only the first error is kept; a write that stores fewer bytes than asked counts as disk
    // full.
    if (error == dos::kOk)
        error = written != dos::kOk ? written : done < size ? dos::kDiskFull : dos::kOk;
    // Cleared even when the write failed, so the same text is not written twice.
    pending.clear();
}

bool OpenReportOutput(Cataloguer& c, ReportOutput& out) {
    out.destination = c.settings.reportLocation;
    out.page = 0;
    // A disk report fails here when OpenReportFile returns false.
    if (out.destination == kToDisk) return OpenReportFile(c, out.file);
    // Any destination other than LPT1 opens printer 2.
    CheckIo(c.sv.printers.Open(out.destination == kToLpt1 ? 1 : 2, out.printer));
    return true;
}

void BeginReport(Cataloguer& c, ReportOutput& out) {
    if (out.destination != kToDisk) ReportWrite(out, c.config.printerSetup);
    out.page = 0;
}

void ReportWrite(ReportOutput& out, std::string_view text) {
    // Once an error is held, every later write is dropped.
    if (text.empty() || out.error != dos::kOk) return;
    if (out.printer) {
        out.error = out.printer->Write(text);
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
    // Item 1 always gets a header. With 60 lines per page, so do items 61 and 121; with 0, only
    // the first does.
    return item == 1 || (linesPerPage != 0 && (item - 1) % linesPerPage == 0);
}

void PageHeader(Cataloguer& c, ReportOutput& out, int kind) {
    ++out.page;
    // Pages after the first are separated by a dashed line in a file and by a form feed on a
    // printer.
    if (out.page > 1) {
        if (out.destination == kToDisk)
            ReportLine(out, Repeat(79, '-'));
        else
            ReportWrite(out, "\f");
    }
    std::string context;
    if (kind == kReportVolume) context = c.catalog.current.volumeId.str();
    if (kind == kReportArchive) context = c.catalog.current.archiveId.str();
    // The search context is cut to fit the header: 12 characters of wildcard, 30 of search text.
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
        // A close error counts only if no earlier error is held.
        if (const dos::Error closed = out.printer->Close(); out.error == dos::kOk)
            out.error = closed;
        out.printer.reset();
    }
    if (out.file.IsOpen()) {
        // Pending text is written before the flush and close, so the last partial block is not
        // lost.
        out.WritePending();
        const dos::Error flushed = out.file.Flush();
        const dos::Error closed = out.file.Close();
        if (out.error == dos::kOk) out.error = flushed != dos::kOk ? flushed : closed;
    }
    // Any error held is shown to the user once the destination is closed.
    if (out.error != dos::kOk) ReportFailed(c, out);
}

void ReportFailed(Cataloguer& c, const ReportOutput& out) {
    const std::string where = out.destination == kToLpt1   ? "LPT1"
                              : out.destination == kToLpt2 ? "LPT2"
                                                           : "The Disk File";
    const std::string first = "The Report Could Not Be Written Whole To " + where + ".";
    const std::string second =
        "DOS Error " + std::to_string(out.error) + ": " + std::string(dos::ErrorText(out.error));
    WorkWindow(c);
    ClearWorkWindow(c);
    WriteIn(c, (78 - static_cast<int>(first.size())) / 2 + 1, 9, c.config.colourMessage, first);
    WriteIn(c, (78 - static_cast<int>(second.size())) / 2 + 1, 11, c.config.colourMessage, second);
    Beep(c, 1000, 250);
    Pause(c, 3000);
}

}  // namespace voltary
