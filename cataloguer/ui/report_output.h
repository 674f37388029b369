#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cataloguer/state/console.h"
#include "cataloguer/state/run_settings.h"
#include "common/catalog_record.h"
#include "platform/drives/dos.h"
#include "platform/system/printers.h"

namespace voltary {

// Reports are DOS text files: lines end in CR LF.
inline constexpr std::string_view kLineEnd = "\r\n";

// The output of one printed report: a printer port or a disk file.
struct ReportOutput {
    ReportOutput() = default;
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;
    // What is still held goes to the file even when the report ends with a run-time error.
    ~ReportOutput() { WritePending(); }
    // Writes the text held for the disk file.
    void WritePending();

    int destination = 0;  // kToLpt1, kToLpt2 or kToDisk
    dos::File file;
    // Text for the disk file, written in large blocks: a listing has up to 32,767 lines.
    std::string pending;
    std::unique_ptr<dos::PrinterStream> printer;
    std::string catalogName;  // the active catalog, for the page headers
    int page = 0;
    // The first write, flush or close that failed; what follows it is not written.
    dos::Error error = dos::kOk;
    // The title context of the wildcard (kind 3) and comment (kind 10) reports; the volume
    // and archive reports take theirs from the record that the page starts with.
    std::string wildcard;
    std::string searchText;
};

// Opens the destination that reportLocation names (2-4); a disk file through the file
// name dialog. False after Esc there, or when the printer cannot be opened (the user is
// told why): the report is not run.
bool OpenReportOutput(Console& console, const RunSettings& settings, ReportOutput& out);
// The printer set-up text (not for a disk file); the page count starts again.
void BeginReport(Console& console, ReportOutput& out);
// A write that fails or comes short (a full disk) is kept in `error` for EndReport.
void ReportWrite(ReportOutput& out, std::string_view text);
void ReportLine(ReportOutput& out, std::string_view text = {});
// Before item 1 and every linesPerPage items after it (never again with linesPerPage 0).
bool NeedsPageHeader(int item, int linesPerPage);
// The next page's header, after a separator from the second page on.
void PageHeader(Console& console, ReportOutput& out, int kind, const CatalogRecord& record);
// A form feed and the printer reset text (not for a disk file), then the output is
// flushed and closed; a report that could not be written whole is then said so.
void EndReport(Console& console, ReportOutput& out);
// The message of a report to a disk file that could not be written whole, with the DOS
// error (a printer says its own, see CloseReportOutput).
void ReportFailed(Console& console, const ReportOutput& out);
// Closes the output; a printer whose command failed is reported to the user, who reads the
// message and presses a key, after which the screen is as it was.
void CloseReportOutput(Console& console, ReportOutput& out);

}  // namespace voltary
