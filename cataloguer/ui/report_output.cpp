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
void ShowPrinterProblem(Cataloguer& c, std::string_view title, std::string_view problem) {
    constexpr std::size_t kWidth = 70;
    constexpr int kLines = 4;
    const SavedScreen saved(c.sv.screen);
    WorkWindow(c);
    ClearWorkWindow(c);
    WriteIn(c, 5, 7, c.config.colourPrompt, title);
    std::string text = dos::Utf8ToCp437(problem);
    for (int row = 9; row < 9 + kLines && !text.empty(); ++row) {
        std::size_t cut = text.size() <= kWidth ? text.size() : text.rfind(' ', kWidth);
        if (cut == std::string::npos || cut == 0) cut = kWidth;
        WriteIn(c, 5, row, c.config.colourMessage, text.substr(0, cut));
        const std::size_t next = text.find_first_not_of(' ', cut);
        text.erase(0, next == std::string::npos ? text.size() : next);
    }
    WriteIn(c, 18, 15, c.config.colourAnyKey, ">>>>>    Hit Any Key To Continue    <<<<<");
    Beep(c, 800, 250);
    ReadKey(c);
    saved.Restore(c.sv.screen);
}

}  // namespace

void ReportOutput::WritePending() {
    if (pending.empty() || !file.IsOpen()) return;
    const auto size = static_cast<std::int32_t>(pending.size());
    std::int32_t done = 0;
    const dos::Error written = file.Write(pending.data(), size, done);
    if (error == dos::kOk)
        error = written != dos::kOk ? written : done < size ? dos::kDiskFull : dos::kOk;
    pending.clear();
}

bool OpenReportOutput(Cataloguer& c, ReportOutput& out) {
    out.destination = c.settings.reportLocation;
    out.page = 0;
    if (out.destination == kToDisk) return OpenReportFile(c, out.file);
    std::string problem;
    if (c.sv.printers.Open(out.destination == kToLpt1 ? 1 : 2, out.printer, &problem) != dos::kOk) {
        ShowPrinterProblem(c, "This Report Cannot Be Printed:", problem);
        return false;
    }
    return true;
}

void BeginReport(Cataloguer& c, ReportOutput& out) {
    if (out.destination != kToDisk) ReportWrite(out, c.config.printerSetup);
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
    CloseReportOutput(c, out);
}

void CloseReportOutput(Cataloguer& c, ReportOutput& out) {
    if (out.printer) {
        // A printer says what went wrong in its own words (its command's, or the file's).
        const bool failed = out.printer->Close() != dos::kOk || out.error != dos::kOk;
        std::string problem = out.printer->Problem();
        if (problem.empty())
            problem = "DOS Error " + std::to_string(out.error) + ": " +
                      std::string(dos::ErrorText(out.error));
        out.printer.reset();
        if (failed) ShowPrinterProblem(c, "This Report Was Not Printed:", problem);
        return;
    }
    if (out.file.IsOpen()) {
        out.WritePending();
        const dos::Error flushed = out.file.Flush();
        const dos::Error closed = out.file.Close();
        if (out.error == dos::kOk) out.error = flushed != dos::kOk ? flushed : closed;
    }
    if (out.error != dos::kOk) ReportFailed(c, out);
}

void ReportFailed(Cataloguer& c, const ReportOutput& out) {
    const std::string first = "The Report Could Not Be Written Whole To The Disk File.";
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
