// A printed report that cannot be written whole (a full disk under the report file, a
// printer file that refuses its bytes) is said when the report ends, not taken as done.
// A printer says it in its own message, which waits for a key.
#include <gtest/gtest.h>

#include <algorithm>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/ui/report_destination.h"
#include "cataloguer/ui/report_output.h"
#include "common/report_titles.h"
#include "support/faulty_drive.h"

namespace voltary::shell_test {
namespace {

using testing_support::FaultPlan;

// Writes a report of `lines` lines to the destination that reportLocation names.
void PrintLines(Cataloguer& cataloguer, int lines) {
    ReportOutput out;
    ASSERT_TRUE(OpenReportOutput(cataloguer, cataloguer.settings, out));
    BeginReport(cataloguer, out);
    for (int line = 1; line <= lines; ++line) {
        if (NeedsPageHeader(line, cataloguer.config.linesPerPage))
            PageHeader(cataloguer, out, kReportSummary, cataloguer.tables.catalog.current);
        ReportLine(out, std::string(70, 'x'));
    }
    EndReport(cataloguer, out);
}

TEST_F(ShellTest, AReportFileOnADiskThatFillsUpIsSaid) {
    Cataloguer& cataloguer = Ready();
    cataloguer.settings.reportLocation = kToDisk;
    Keys(kEnter);  // the proposed name
    FaultPlan plan;
    // The report file is written in blocks of 64 KB: the second block fails.
    plan.failAt = 2;
    plan.counted = FaultPlan::Counted::kWritesOnly;
    const auto injected = testing_support::InjectFaults(t.dos, 2, plan);
    PrintLines(cataloguer, 1000);
    EXPECT_EQ(injected->fired, "write");
    EXPECT_TRUE(ShownDuringWait(13, "The Report Could Not Be Written Whole To The Disk File."));
    EXPECT_TRUE(ShownDuringWait(15, "DOS Error 39: Insufficient disk space"));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(delays.waits, std::vector<int>{3000});
    // Nothing after the first short write: what is there is a start of the report.
    EXPECT_LT(ReadFile("VOLTARY.LST").size(), 1000u * 72);
}

TEST_F(ShellTest, AFailingFlushOrCloseOfTheReportFileIsSaid) {
    Cataloguer& cataloguer = Ready();
    cataloguer.settings.reportLocation = kToDisk;
    const auto plan = testing_support::InjectFaults(t.dos, 2, FaultPlan{});
    Keys(kEnter);
    PrintLines(cataloguer, 3);
    const std::vector<std::string> seen = plan->seen;
    ASSERT_EQ(seen.back(), "close") << ::testing::PrintToString(seen);
    EXPECT_EQ(delays.waits, std::vector<int>{});
    for (const char* step : {"flush", "close"}) {
        SCOPED_TRACE(step);
        plan->count = 0;
        plan->failAt =
            static_cast<int>(std::find(seen.begin(), seen.end(), step) - seen.begin()) + 1;
        Keys(kEnter);
        Keys(Typed("y"));  // the file exists: overwrite it
        PrintLines(cataloguer, 3);
        EXPECT_EQ(plan->fired, step);
        EXPECT_TRUE(ShownDuringWait(15, "DOS Error 29: Write fault"));
        delays.screens.clear();
    }
}

TEST_F(ShellTest, APrinterFileThatRefusesItsBytesIsSaid) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    t.printers = dos::Printers({"/dev/full", "/dev/full"});
    Cataloguer& cataloguer = Ready();
    cataloguer.settings.reportLocation = kToLpt2;
    // The printer's message waits for a key, which the script does not give.
    EXPECT_THROW(PrintLines(cataloguer, 200), dos::ScriptExhausted);
    const std::vector<std::string> rows = t.headless.Rows();
    EXPECT_NE(rows[10].find("This Report Was Not Printed:"), std::string::npos) << rows[10];
    EXPECT_NE(rows[12].find("LPT2: cannot write \"/dev/full\""), std::string::npos) << rows[12];
}

}  // namespace
}  // namespace voltary::shell_test
