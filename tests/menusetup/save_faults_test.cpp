// qmsetup's save with the n-th change of its drive failing, for every n until it goes
// through: qm.ini is then the old file or the new one, and a failed save is said (exit
// code 1, a line left on the terminal) with the old file in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "menusetup/setup.h"
#include "platform/screen/headless.h"
#include "support/faulty_drive.h"
#include "support/test_services.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FaultPlan;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SaveRun {
    bool loaded = false;
    int code = -1;
    dos::Error saveError = dos::kOk;
    std::string file;
    bool workFileLeft = false;
    std::shared_ptr<FaultPlan> plan;
};

// Loads qm.ini as start-up does, steps the text colour once and saves.
SaveRun Save(const std::string& old, const FaultPlan& plan) {
    testing_support::TestServices services;
    std::ofstream(services.root.path() / "QM.INI", std::ios::binary) << old;
    SaveRun run;
    run.plan = testing_support::InjectFaults(services.dos, 2, plan);
    qmsetup::Setup setup(services.Get());
    qmsetup::FillDots(setup.records);
    run.loaded = qmsetup::LoadSetupFile(services.dos, setup.records);
    if (run.loaded) {
        using dos::Extended;
        using dos::Plain;
        namespace keys = dos::keys;
        for (const dos::Key key :
             {Plain(keys::kEsc), Plain(keys::kEnter), Extended(keys::kDown), Extended(keys::kDown),
              Extended(keys::kDown), Plain(keys::kEnter)})
            services.headless.Add(key);
        run.code = qmsetup::RunSetup(setup);
        run.saveError = setup.saveError;
    }
    run.file = ReadAll(services.root.path() / "QM.INI");
    run.workFileLeft = fs::exists(services.root.path() / "QM.IN$");
    return run;
}

TEST(SetupSave, EveryFailingChangeKeepsTheOldFileOrWritesTheNewOne) {
    const std::string old(4650, '\0');
    const SaveRun clean = Save(old, FaultPlan{});
    ASSERT_EQ(clean.code, 0);
    ASSERT_NE(clean.file, old);
    for (const FaultPlan::Counted counted :
         {FaultPlan::Counted::kEveryChange, FaultPlan::Counted::kWritesOnly}) {
        int failures = 0;
        for (int n = 1; n < 50; ++n) {
            SCOPED_TRACE("failing operation " + std::to_string(n));
            FaultPlan plan;
            plan.failAt = n;
            plan.counted = counted;
            const SaveRun run = Save(old, plan);
            if (run.plan->fired.empty()) {
                EXPECT_EQ(run.code, 0);
                EXPECT_EQ(run.file, clean.file);
                break;
            }
            ++failures;
            SCOPED_TRACE(run.plan->fired);
            EXPECT_FALSE(run.workFileLeft);
            if (!run.loaded) {
                // The renames that test the disk at start-up: nothing is written.
                EXPECT_EQ(run.file, old);
                continue;
            }
            EXPECT_TRUE(run.file == old || run.file == clean.file);
            EXPECT_EQ(run.code == 1, run.file == old);
            EXPECT_EQ(run.saveError != dos::kOk, run.file == old);
        }
        // Every change: the two renames of the load, create, write, close, flush, rename.
        EXPECT_GT(failures, counted == FaultPlan::Counted::kEveryChange ? 6 : 0);
    }
}

TEST(SetupSave, TheLineOfAFailedSaveNamesTheError) {
    EXPECT_EQ(qmsetup::SaveFailedText(dos::kDiskFull),
              "QM.INI kunde inte sparas (DOS-fel 39, Insufficient disk space). Inget har ändrats.");
}

// The built program, saving where qm.ini cannot be replaced (a directory of that name in
// the current directory): exit code 1 and the line in the terminal.
TEST(SetupSaveEndToEnd, AFailedSaveEndsWithOneAndLeavesItsLineInTheTerminal) {
    using testing_support::TmuxSession;
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* binDir = std::getenv("BIN_DIR");
    const fs::path program = fs::path(binDir ? binDir : ".") / "qmsetup";
    ASSERT_TRUE(fs::exists(program)) << program;
    TmuxSession session;
    const fs::path drive = session.Dir() / "c";
    fs::create_directories(drive / "WORK" / "QM.INI");
    fs::create_directories(session.Dir() / "config");
    std::ofstream(drive / "QM.INI", std::ios::binary) << std::string(4650, '\0');
    session.Start("cd " + TmuxSession::Quote((drive / "WORK").string()) +
                  "\nXDG_CONFIG_HOME=" + TmuxSession::Quote((session.Dir() / "config").string()) +
                  " DOSDRIVE_C=" + TmuxSession::Quote(drive.string()) + " TERM=xterm-256color " +
                  TmuxSession::Quote(program.string()) + "\necho \"exit status $?\"");
    ASSERT_TRUE(session.WaitFor("ESC slutar, Enter väljer.")) << session.Screen();
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("Text Default:")) << session.Screen();
    session.Send("Down");
    session.Send("Down");
    session.Send("Down");
    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("exit status 1")) << session.Screen();
    EXPECT_TRUE(
        session.WaitFor("QM.INI kunde inte sparas (DOS-fel 5, Access denied). Inget har ändrats."))
        << session.Screen();
    EXPECT_TRUE(fs::is_directory(drive / "WORK" / "QM.INI"));
    EXPECT_FALSE(fs::exists(drive / "WORK" / "QM.IN$"));
    EXPECT_EQ(ReadAll(drive / "QM.INI"), std::string(4650, '\0'));
}

}  // namespace
