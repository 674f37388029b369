// Replacing a file whole: Dos::ReplaceFile (flush, rename over, never neither file under
// the name) and WriteWholeFile through the work file, under every injected fault.
#include <sys/stat.h>

#include <span>

#include "platform/drives/dos.h"
#include "platform/drives/whole_file.h"
#include "support/faulty_drive.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;
using testing_support::FaultPlan;
using testing_support::InjectFaults;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ReplaceFile, TheWorkFileTakesTheNameOfTheTargetWhetherOrNotItExists) {
    TempTree tree;
    tree.File("CAT.DTA", "old");
    tree.File("CAT.NEW", "new");
    tree.File("SUB.NEW", "made");
    tree.Dir("DIR");
    Dos dos(MapC(tree));
    EXPECT_EQ(dos.ReplaceFile("CAT.NEW", "cat.dta"), kOk);
    EXPECT_EQ(tree.Read("CAT.DTA"), "new");
    EXPECT_FALSE(tree.Exists("CAT.NEW"));
    // A missing target is made; a work file in another directory of the drive moves.
    EXPECT_EQ(dos.ReplaceFile("C:\\SUB.NEW", "C:\\DIR\\SUB.DAT"), kOk);
    EXPECT_EQ(tree.Read("DIR/SUB.DAT"), "made");
    EXPECT_FALSE(tree.Exists("SUB.NEW"));
}

TEST(ReplaceFile, RefusalsLeaveBothFilesAsTheyWere) {
    TempTree tree;
    tree.File("WORK.NEW", "new");
    tree.File("LOCKED.DTA", "old");
    chmod(tree.Path("LOCKED.DTA").c_str(), 0444);
    tree.Dir("SUB");
    TempTree other;
    DriveMap map = MapC(tree);
    map.hostRoot[3] = other.Root();
    Dos dos(map);
    const struct {
        const char* work;
        const char* target;
        Error error;
    } cases[] = {
        {"WORK.NEW", "LOCKED.DTA", kAccessDenied},  // read-only, as Delete refuses it
        {"WORK.NEW", "SUB", kAccessDenied},         // a directory
        {"MISSING.NEW", "NEW.DTA", kFileNotFound}, {"WORK.NEW", "NODIR\\NEW.DTA", kPathNotFound},
        {"SUB", "NEW.DTA", kAccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.work) + " -> " + c.target);
        EXPECT_EQ(dos.ReplaceFile(c.work, c.target), c.error);
        EXPECT_EQ(tree.Read("WORK.NEW"), "new");
        EXPECT_EQ(tree.Read("LOCKED.DTA"), "old");
        EXPECT_FALSE(tree.Exists("NEW.DTA"));
    }
}

// A drive that keeps the interface's own Replace: the one every backend that cannot
// write gets, such as a disk image.
class NoReplaceDrive : public testing_support::FaultyDrive {
  public:
    using FaultyDrive::FaultyDrive;
    Error Replace(const DosParts& from, const DosParts& to) override {
        return Drive::Replace(from, to);
    }
};

TEST(ReplaceFile, ADriveThatCannotWriteRefusesAsWriteProtectedAndChangesNothing) {
    TempTree tree;
    tree.File("CAT.DTA", "old");
    tree.File("CAT.NEW", "new");
    Dos dos(MapC(tree));
    auto plan = std::make_shared<FaultPlan>();
    dos.WrapDrive(2, [&](std::unique_ptr<Drive> inner) -> std::unique_ptr<Drive> {
        return std::make_unique<NoReplaceDrive>(std::move(inner), plan);
    });
    EXPECT_EQ(dos.ReplaceFile("CAT.NEW", "CAT.DTA"), kWriteProtected);
    EXPECT_EQ(tree.Read("CAT.DTA"), "old");
    EXPECT_EQ(tree.Read("CAT.NEW"), "new");
}

TEST(WorkFileName, TheLastCharacterOfTheExtensionBecomesADollar) {
    const struct {
        const char* target;
        const char* work;
    } cases[] = {
        {"VOLTARY.SUM", "VOLTARY.SU$"},
        {"C:\\CAT\\X.SET", "C:\\CAT\\X.SE$"},
        {"qm.ini", "qm.in$"},
        {"SOWRK.$$$", "SOWRK.$$~"},
        {"A.B", "A.$"},
        {"NOEXT", "NOEXT.$"},
        {"D.IR\\NOEXT", "D.IR\\NOEXT.$"},
        {"C:NAME.", "C:NAME.$"},
    };
    for (const auto& c : cases) EXPECT_EQ(WorkFileName(c.target), c.work) << c.target;
}

TEST(WriteWholeFile, WritesThroughTheWorkFileAndFlushesBeforeTheRename) {
    TempTree tree;
    tree.File("QM.INI", "old contents");
    Dos dos(MapC(tree));
    const auto plan = InjectFaults(dos, 2, FaultPlan{});
    EXPECT_EQ(WriteWholeFile(dos, "QM.INI", Bytes("new")), kOk);
    EXPECT_EQ(tree.Read("QM.INI"), "new");
    EXPECT_FALSE(tree.Exists("QM.IN$"));
    EXPECT_EQ(plan->seen,
              (std::vector<std::string>{"create", "write", "close", "flush", "rename"}));
    EXPECT_EQ(WriteWholeFile(dos, "EMPTY.DAT", {}), kOk);
    EXPECT_EQ(tree.Read("EMPTY.DAT"), "");
}

// Each step failing in turn, with an error and with a full disk: the old file or the new
// one, never anything else, the work file gone, and the error returned.
TEST(WriteWholeFile, AnyFailureLeavesTheOldFileAndNoWorkFile) {
    for (const FaultPlan::Counted counted :
         {FaultPlan::Counted::kEveryChange, FaultPlan::Counted::kWritesOnly}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            TempTree tree;
            tree.File("QM.INI", "old contents");
            Dos dos(MapC(tree));
            FaultPlan fault;
            fault.failAt = n;
            fault.counted = counted;
            const auto plan = InjectFaults(dos, 2, fault);
            const Error result = WriteWholeFile(dos, "QM.INI", Bytes("new contents, longer"));
            EXPECT_FALSE(tree.Exists("QM.IN$"));
            if (plan->fired.empty()) {
                EXPECT_EQ(result, kOk);
                EXPECT_EQ(tree.Read("QM.INI"), "new contents, longer");
                break;
            }
            EXPECT_EQ(result, counted == FaultPlan::Counted::kWritesOnly ? kDiskFull : kWriteFault)
                << plan->fired;
            EXPECT_EQ(tree.Read("QM.INI"), "old contents") << plan->fired;
        }
    }
}

}  // namespace
}  // namespace dos
