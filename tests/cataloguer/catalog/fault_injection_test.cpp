// Every update path of the catalog files run with the n-th change on the catalog drive
// failing, for every n until the run goes through: after each failure the catalog and
// the summary file are the old ones or the new ones, byte for byte, and the program said
// so; the next start leaves them so and clears what the failure left behind.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "cataloguer/ui/runtime_error.h"
#include "support/faulty_drive.h"
#include "update_fixture.h"

namespace voltary::catalog_test {
namespace {

using testing_support::FaultPlan;
using testing_support::InjectFaults;

// Sets the state each path starts from: the shared update catalog and summary, the disk label WORK
// and the test disk files. Each sweep run calls it on a fresh fixture, so every attempt begins
// from the same bytes.
void OldFiles(CatalogTest& t) {
    t.WriteCatalog(UpdateTestCatalog());
    t.WriteSummary(UpdateTestSummary());
    t.SetLabel("WORK");
    for (const char* name : kUpdateTestDiskFiles)
        t.DiskFile(name, std::string("contents of ") + name);
}

struct UpdatePath {
    const char* name;
    std::function<void(CatalogTest&)> keys;
};

// Each entry types the main-menu keys of one update that rewrites both the catalog and the
// summary; Sweep asserts this by requiring both files to differ after a run without faults.
const UpdatePath kPaths[] = {
    {"Catalog A Disk", [](CatalogTest& t) { t.Keys("4y"); }},
    {"UnCatalog A Disk",
     [](CatalogTest& t) {
         t.Keys("5work");
         t.Keys(kEnter);
     }},
    {"Label A Disk carried into the files",
     [](CatalogTest& t) {
         t.Keys("3 alpha");
         t.Keys(kEnter);
         t.Keys("y");
     }},
};

// The messages by which the program tells of a failed update.
const char* const kFailureMessages[] = {
    "I Have Encountered A Problem Updating The Catalog File (Disk May Be Full).",
    "ERROR WRITING SUMMARY FILE... YOUR SUMMARY REPORT WON'T BE CORRECT",
};

// Searches every screen captured at a timed wait, row by row, for either failure message; a
// message anywhere in the run counts.
bool FailureShown(const CatalogTest& t) {
    for (const auto& rows : t.delays.screens) {
        for (const std::string& row : rows) {
            for (const char* message : kFailureMessages) {
                if (row.find(message) != std::string::npos) return true;
            }
        }
    }
    return false;
}

struct Files {
    std::string catalog, summary;
};

Files StoredFiles(const CatalogTest& t) {
    return {t.Bytes(".DTA"), t.Bytes(".SUM")};
}

// Runs one path with the plan; true when a run-time error ended it.
bool RunWithFaults(CatalogTest& t, const UpdatePath& path, const FaultPlan& plan,
                   std::shared_ptr<FaultPlan>& injected) {
    OldFiles(t);
    // Faults are injected only after OldFiles has laid down the starting files, so the plan's
    // count begins with the program's own changes. The shared plan is handed back so the caller
    // can see what fired.
    injected = InjectFaults(t.dos, 2, plan);
    path.keys(t);
    try {
        t.Run();
    } catch (const RuntimeError&) {
        return true;
    }
    return false;
}

// A start after the failure, on the same files: they stay as they are and nothing that
// the failed update left is found again.
void ExpectCleanRestart(const CatalogTest& failed, const Files& stored) {
    FreshDisk restart;
    // The stored files and any work files the failed run left are copied into a new fixture, so
    // the restart sees that drive state exactly.
    for (const char* extension : {".DTA", ".SUM", ".NEW", ".SU$"}) {
        if (std::filesystem::exists(failed.CatalogFile(extension))) {
            std::filesystem::copy_file(failed.CatalogFile(extension),
                                       restart.CatalogFile(extension));
        }
    }
    const std::filesystem::path sortWork = failed.driveC.path() / "SOWRK.$$$";
    if (std::filesystem::exists(sortWork)) {
        std::filesystem::copy_file(sortWork, restart.driveC.path() / "SOWRK.$$$");
    }
    EXPECT_FALSE(restart.Run().has_value());
    EXPECT_EQ(restart.Bytes(".DTA"), stored.catalog);
    EXPECT_EQ(restart.Bytes(".SUM"), stored.summary);
    // An empty wait list means the start showed no timed notice.
    EXPECT_EQ(restart.delays.waits, std::vector<int>{}) << "a notice at start-up";
    for (const char* extension : {".NEW", ".SU$"}) {
        EXPECT_FALSE(std::filesystem::exists(restart.CatalogFile(extension))) << extension;
    }
    EXPECT_FALSE(std::filesystem::exists(restart.driveC.path() / "SOWRK.$$$"));
}

void Sweep(const UpdatePath& path, FaultPlan::Counted counted, dos::Error error) {
    FreshDisk clean;
    OldFiles(clean);
    const Files before = StoredFiles(clean);
    path.keys(clean);
    EXPECT_FALSE(clean.Run().has_value());
    const Files after = StoredFiles(clean);
    // Both files must change, or the old-or-new checks below could never tell a half-done update
    // from an untouched one.
    ASSERT_NE(after.catalog, before.catalog);
    ASSERT_NE(after.summary, before.summary);

    int failures = 0;
    // n selects the counted operation that fails. When n exceeds the number of counted operations
    // nothing fires: for an update with 12 of them, n = 13 runs clean and the report reads "1 to
    // 12". The bound of 200 caps the sweep.
    for (int n = 1; n < 200; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        FreshDisk run;
        FaultPlan plan;
        plan.failAt = n;
        plan.counted = counted;
        plan.error = error;
        std::shared_ptr<FaultPlan> injected;
        const bool runtimeError = RunWithFaults(run, path, plan, injected);
        const Files stored = StoredFiles(run);
        if (injected->fired.empty()) {
            EXPECT_FALSE(runtimeError);
            EXPECT_EQ(stored.catalog, after.catalog);
            EXPECT_EQ(stored.summary, after.summary);
            // At least two failures must have fired, so a path whose changes went uncounted cannot
            // pass.
            EXPECT_GT(failures, 1);
            std::cout << path.name
                      << (counted == FaultPlan::Counted::kWritesOnly
                              ? ", disk full at write "
                              : ", DOS error " + std::to_string(error) + " at change ")
                      << "1 to " << failures << ": old or new files every time\n";
            return;
        }
        ++failures;
        SCOPED_TRACE(injected->fired);
        // Each file is checked on its own, so an old catalog beside a new summary passes here.
        EXPECT_TRUE(stored.catalog == before.catalog || stored.catalog == after.catalog);
        EXPECT_TRUE(stored.summary == before.summary || stored.summary == after.summary);
        const bool changedWhole =
            stored.catalog == after.catalog && stored.summary == after.summary;
        // Only a run that left both files new may end silently; any other outcome needs a run-time
        // error or a failure message on screen.
        EXPECT_TRUE(changedWhole || runtimeError || FailureShown(run)) << "nothing was said";
        ExpectCleanRestart(run, stored);
    }
    ADD_FAILURE() << "the faults never ran out";
}

class FaultInjection : public ::testing::TestWithParam<UpdatePath> {};

TEST_P(FaultInjection, EveryFailingChangeLeavesTheOldFilesOrTheNewOnes) {
    // For each DOS error, every counted change is failed in turn, with a whole sweep per error.
    for (const dos::Error error : {dos::kWriteFault, dos::kAccessDenied}) {
        SCOPED_TRACE("DOS error " + std::to_string(error));
        Sweep(GetParam(), FaultPlan::Counted::kEveryChange, error);
    }
}

TEST_P(FaultInjection, ADiskThatFillsAtAnyWriteLeavesTheOldFilesOrTheNewOnes) {
    // Only writes are counted here and the error is kOk; the report line names this case disk
    // full.
    Sweep(GetParam(), FaultPlan::Counted::kWritesOnly, dos::kOk);
}

INSTANTIATE_TEST_SUITE_P(UpdatePaths, FaultInjection, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<UpdatePath>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace voltary::catalog_test
