/*
 * Report output to a printer or a disk file through ReportOutput. OpenReportOutput picks the
 * destination, BeginReport, PageHeader and ReportLine write through ReportWrite, and EndReport or
 * CloseReportOutput finish. Disk text gathers in pending and is written once it reaches 65536
 * bytes, with the rest written on close; printer text goes straight out. The first failure is kept
 * in error and stops later writes. On close, a printer problem is shown over a saved screen and a
 * disk failure in the work window.
 */
#include "cataloguer/ui/report_output.h"

#include <vector>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/report_destination.h"
#include "common/report_titles.h"
#include "common/text_forms.h"
#include "platform/screen/cp437.h"

namespace voltary {
namespace {

constexpr std::size_t kFileBlock = 1 << 16;

// The whole screen as it stands, to be put back after a message.
class SavedScreen {
  public:
    explicit SavedScreen(const dos::Screen& screen)
        : left_(screen.WindowLeft()),
          top_(screen.WindowTop()),
          right_(screen.WindowRight()),
          bottom_(screen.WindowBottom()),
          x_(screen.WhereX()),
          y_(screen.WhereY()),
          attr_(screen.TextAttr()) {
        // Cells are read row by row, and Restore puts them back in that order before resetting the
        // window, cursor and text attribute.
        for (int row = 1; row <= dos::kScreenRows; ++row) {
            for (int column = 1; column <= dos::kScreenColumns; ++column) {
                cells_.push_back(screen.ReadCell(column, row));
            }
        }
    }
    void Restore(dos::Screen& screen) const {
        std::size_t i = 0;
        for (int row = 1; row <= dos::kScreenRows; ++row) {
            for (int column = 1; column <= dos::kScreenColumns; ++column) {
                screen.PutCell(column, row, cells_[i++]);
            }
        }
        screen.Window(left_, top_, right_, bottom_);
        screen.GotoXY(x_, y_);
        screen.SetTextAttr(attr_);
    }

  private:
    std::vector<dos::Cell> cells_;
    int left_, top_, right_, bottom_, x_, y_;
    std::uint8_t attr_;
};

// A printer that cannot be opened, or whose command failed, is told in the work window
// until a key is pressed; then the screen is as it was and the run goes on.
void ShowPrinterProblem(Console& console, std::string_view title, std::string_view problem) {
    constexpr std::size_t kWidth = 70;
    constexpr int kLines = 4;
    const SavedScreen saved(console.services.screen);
    WorkWindow(console);
    ClearWorkWindow(console);
    WriteIn(console, 5, 7, console.config.colourPrompt, title);
    std::string text = dos::Utf8ToCp437(problem);
    // The problem is shown in at most four lines of 70, each broken at the last blank at or before
    // position 70. For example, 100 characters with a blank at 64 print 64 characters, then skip
    // the blank and print the other 35.
    for (int row = 9; row < 9 + kLines && !text.empty(); ++row) {
        std::size_t cut = text.size() <= kWidth ? text.size() : text.rfind(' ', kWidth);
        // A lone blank at position 0 would give an empty line, so it is treated as no blank.
        if (cut == std::string::npos || cut == 0) cut = kWidth;
        WriteIn(console, 5, row, console.config.colourMessage, text.substr(0, cut));
        const std::size_t next = text.find_first_not_of(' ', cut);
        text.erase(0, next == std::string::npos ? text.size() : next);
    }
    WriteIn(console, 18, 15, console.config.colourAnyKey,
            ">>>>>    Hit Any Key To Continue    <<<<<");
    Beep(console, 800, 250);
    ReadKey(console);
    saved.Restore(console.services.screen);
}

}  // namespace

void ReportOutput::WritePending() {
    if (pending.empty() || !file.IsOpen()) return;
    const auto size = static_cast<std::int32_t>(pending.size());
    std::int32_t done = 0;
    const dos::Error written = file.Write(pending.data(), size, done);
    if (error == dos::kOk)
        error = written != dos::kOk ? written : done < size ? dos::kDiskFull : dos::kOk;
    // Pending text is dropped even after a failure; the kept error already stops further
    // ReportWrite calls.
    pending.clear();
}

bool OpenReportOutput(Console& console, const RunSettings& settings, ReportOutput& out) {
    out.destination = settings.reportLocation;
    out.catalogName = settings.activeCatalog;
    out.page = 0;
    // False from the file dialog means Esc. Printers are opened as number 1 for kToLpt1, and 2
    // otherwise.
    if (out.destination == kToDisk) return OpenReportFile(console, out.catalogName, out.file);
    std::string problem;
    if (console.services.printers.Open(out.destination == kToLpt1 ? 1 : 2, out.printer, &problem) !=
        dos::kOk) {
        ShowPrinterProblem(console, "This Report Cannot Be Printed:", problem);
        return false;
    }
    return true;
}

void BeginReport(Console& console, ReportOutput& out) {
    // The printer setup goes to printers only. Page 0 makes the first PageHeader number page 1.
    if (out.destination != kToDisk) ReportWrite(out, console.config.printerSetup);
    out.page = 0;
}

void ReportWrite(ReportOutput& out, std::string_view text) {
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
    // A header comes before item 1 and then every linesPerPage items: with 50, before items 1, 51
    // and 101. With 0, only the first item gets one.
    return item == 1 || (linesPerPage != 0 && (item - 1) % linesPerPage == 0);
}

void PageHeader(Console& console, ReportOutput& out, int kind, const CatalogRecord& record) {
    ++out.page;
    if (out.page > 1) {
        if (out.destination == kToDisk)
            ReportLine(out, Repeat(79, '-'));
        else
            ReportWrite(out, "\f");
    }
    // The context depends on the kind: the record's volume or archive id, the wildcard cut to 12
    // characters, or the search text cut to 30; other kinds get none.
    std::string context;
    if (kind == kReportVolume) context = record.volumeId.str();
    if (kind == kReportArchive) context = record.archiveId.str();
    if (kind == kReportWildcard) context = out.wildcard.substr(0, 12);
    if (kind == kReportComment) context = out.searchText.substr(0, 30);
    for (const std::string& line :
         PageHeaderLines(out.catalogName, out.page, kind, context, console.services.clock.Now())) {
        ReportLine(out, line);
    }
}

void EndReport(Console& console, ReportOutput& out) {
    if (out.destination != kToDisk) {
        ReportWrite(out, "\f");
        ReportWrite(out, console.config.printerReset);
    }
    CloseReportOutput(console, out);
}

void CloseReportOutput(Console& console, ReportOutput& out) {
    if (out.printer) {
        // A printer says what went wrong in its own words (its command's, or the file's).
        const bool failed = out.printer->Close() != dos::kOk || out.error != dos::kOk;
        std::string problem = out.printer->Problem();
        if (problem.empty())
            problem = "DOS Error " + std::to_string(out.error) + ": " +
                      std::string(dos::ErrorText(out.error));
        out.printer.reset();
        if (failed) ShowPrinterProblem(console, "This Report Was Not Printed:", problem);
        return;
    }
    if (out.file.IsOpen()) {
        // Pending text is written before the flush and close, and the first error of write, flush
        // or close is kept.
        out.WritePending();
        const dos::Error flushed = out.file.Flush();
        const dos::Error closed = out.file.Close();
        if (out.error == dos::kOk) out.error = flushed != dos::kOk ? flushed : closed;
    }
    if (out.error != dos::kOk) ReportFailed(console, out);
}

void ReportFailed(Console& console, const ReportOutput& out) {
    const std::string first = "The Report Could Not Be Written Whole To The Disk File.";
    const std::string second =
        "DOS Error " + std::to_string(out.error) + ": " + std::string(dos::ErrorText(out.error));
    WorkWindow(console);
    ClearWorkWindow(console);
    // Both lines are centred in 78 columns, as ShowCentredNotice does.
    WriteIn(console, (78 - static_cast<int>(first.size())) / 2 + 1, 9, console.config.colourMessage,
            first);
    WriteIn(console, (78 - static_cast<int>(second.size())) / 2 + 1, 11,
            console.config.colourMessage, second);
    Beep(console, 1000, 250);
    Pause(console, 3000);
}

}  // namespace voltary
