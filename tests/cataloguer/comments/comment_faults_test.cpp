// Comment edits and the comment import with the n-th change on the catalog drive failing,
// for every n until the run goes through: every catalog record is then the old one or the
// new one, never torn, the settings file the old or the new, and the program said so.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "cataloguer/ui/runtime_error.h"
#include "comment_fixture.h"
#include "support/faulty_drive.h"

namespace voltary::comment_test {
namespace {

using testing_support::FaultPlan;
using testing_support::InjectFaults;

// Overrides the test body with nothing so the fixture can be built as a plain object; Sweep makes
// a new one for the clean run and one for each faulted run, so no files or keys carry over between
// runs.
class FreshComments : public CommentTest {
  public:
    void TestBody() override {}
};

// Places each field at the default import columns: path 1-13, name 14-25, a blank, volume 27-37,
// then 46 blanks so the comment starts at column 84 (13 + 12 + 1 + 11 + 46 = 83 before it).
std::string Listed(const std::string& path, const std::string& name, const std::string& volume,
                   const std::string& comment) {
    return Fit(path, 13) + Fit(name, 12) + " " + Fit(volume, 11) + std::string(46, ' ') +
           Fit(comment, 30);
}

// setUp writes the files and queues the keys of one update before Start runs, so the clean run and
// every faulted run replay the same update.
struct CommentPath {
    const char* name;
    std::function<void(CommentTest&)> setUp;
};

const CommentPath kPaths[] = {
    {"CommentEdits",
     [](CommentTest& t) {
         // Only C.TXT starts with a comment; the typed comments must change the catalog, because
         // Sweep asserts that the clean run's before and after images differ.
         t.Catalog({Rec{"A.TXT"}, Rec{"B.TXT"}, Rec{"C.TXT", "DISK1", "old words"}});
         t.OpenByVolume("DISK1");
         t.Keys(Ext(dos::keys::kDown));
         t.Keys(Typed("New words"));
         t.Keys(kEnter);
         t.Keys(Typed("More"));
         t.Keys(kEnter);
     }},
    {"CommentImport",
     [](CommentTest& t) {
         // The \DOS copy of README.TXT already has a comment, and the listing names only root
         // entries on DISK1.
         t.Catalog({Rec{"OTHER.DOC"}, Rec{"README.TXT"},
                    Rec{"README.TXT", "DISK1", "keep", "\\DOS"}, Rec{"ZIP.TXT"}});
         std::string text;
         for (const auto& line : {Listed("\\", "README.TXT", "DISK1", "Imported readme"),
                                  Listed("\\", "OTHER.DOC", "DISK1", "Other comment"),
                                  Listed("\\", "ZIP.TXT", "DISK1", "Zipped")}) {
             text += line + "\r\n";
         }
         std::ofstream(t.HostPath("VOLTARY.LST"), std::ios::binary) << text;
         t.Keys(Ext(dos::keys::kF1));
         t.Keys(Typed("3y"));  // the missing settings file is created
         t.Keys(Ext(dos::keys::kF10));
     }},
};

// A trailing partial record becomes a shorter last element, so a file cut mid-record cannot equal
// either image record by record.
std::vector<std::string> Records(const std::string& bytes) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at < bytes.size(); at += kCatalogRecordSize) {
        records.push_back(bytes.substr(at, kCatalogRecordSize));
    }
    return records;
}

struct Stored {
    std::string catalog;
    // Holds nullopt when VOLTARY.SET does not exist, which differs from any contents, even an
    // empty file.
    std::optional<std::string> settings;
};

Stored StoredFiles(const CommentTest& t) {
    Stored stored{t.CatalogBytes(), std::nullopt};
    if (t.Exists("VOLTARY.SET")) stored.settings = t.ReadFile("VOLTARY.SET");
    return stored;
}

bool FailureShown(const CommentTest& t) {
    for (const char* message : {"Error Saving File.", "Unable To Save File."}) {
        if (t.ShownDuringWait(7, message)) return true;
    }
    return false;
}

// A clean run first gives the before and after images. Run n then fails the n-th counted
// operation, for n from 1 up, until a run ends with no fault fired; that run must equal the clean
// result. Reaching n = 100 fails the test.
void Sweep(const CommentPath& path, FaultPlan::Counted counted, dos::Error error) {
    FreshComments clean;
    path.setUp(clean);
    const Stored before = StoredFiles(clean);
    EXPECT_FALSE(clean.Start());
    const Stored after = StoredFiles(clean);
    const std::vector<std::string> oldRecords = Records(before.catalog);
    const std::vector<std::string> newRecords = Records(after.catalog);
    // Without a change, old and new would be equal and the old-or-new check would pass on
    // anything.
    ASSERT_NE(before.catalog, after.catalog);

    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        FreshComments run;
        path.setUp(run);
        FaultPlan plan;
        plan.failAt = n;
        plan.counted = counted;
        plan.error = error;
        const auto injected = InjectFaults(run.t.dos, 2, plan);
        bool runtimeError = false;
        try {
            run.Start();
        } catch (const RuntimeError&) {
            runtimeError = true;
        }
        const Stored stored = StoredFiles(run);
        // No fault fired, so the run had only n - 1 counted operations and every earlier n was
        // tried. If this happens first at n = 9, faults at 1 to 8 were all checked.
        if (injected->fired.empty()) {
            EXPECT_FALSE(runtimeError);
            EXPECT_EQ(stored.catalog, after.catalog);
            EXPECT_EQ(stored.settings, after.settings);
            std::cout << path.name
                      << (counted == FaultPlan::Counted::kWritesOnly
                              ? ", disk full at write "
                              : ", DOS error " + std::to_string(error) + " at change ")
                      << "1 to " << n - 1 << ": every record old or new\n";
            return;
        }
        SCOPED_TRACE(injected->fired);
        const std::vector<std::string> records = Records(stored.catalog);
        ASSERT_EQ(records.size(), oldRecords.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_TRUE(records[i] == oldRecords[i] || records[i] == newRecords[i])
                << "record " << i << " is torn";
        }
        EXPECT_TRUE(stored.settings == before.settings || stored.settings == after.settings);
        // A run whose files all ended new may stay silent; any other outcome must be reported by a
        // RuntimeError or one of the failure messages.
        const bool changedWhole =
            stored.catalog == after.catalog && stored.settings == after.settings;
        EXPECT_TRUE(changedWhole || runtimeError || FailureShown(run)) << "nothing was said";
    }
    ADD_FAILURE() << "the faults never ran out";
}

class CommentFaults : public ::testing::TestWithParam<CommentPath> {};

TEST_P(CommentFaults, EveryFailingChangeLeavesEachRecordOldOrNew) {
    for (const dos::Error error : {dos::kWriteFault, dos::kAccessDenied}) {
        SCOPED_TRACE("DOS error " + std::to_string(error));
        Sweep(GetParam(), FaultPlan::Counted::kEveryChange, error);
    }
}

TEST_P(CommentFaults, ADiskThatFillsAtAnyWriteLeavesEachRecordOldOrNew) {
    Sweep(GetParam(), FaultPlan::Counted::kWritesOnly, dos::kOk);
}

INSTANTIATE_TEST_SUITE_P(UpdatePaths, CommentFaults, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<CommentPath>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace voltary::comment_test
