// voltary killed (SIGKILL) during Catalog A Disk and UnCatalog A Disk: at each write,
// flush, rename and delete of the update (strace's fault injection), after random delays,
// and, end to end in a terminal, at the rename of its work file. Every time, the catalog
// and the summary file are the old ones or the new ones, and the next start finds them so
// and clears what the killed run left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "support/tmux_session.h"
#include "update_fixture.h"

namespace voltary::catalog_test {
namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
    const char* bin = std::getenv("BIN_DIR");
    return bin != nullptr ? fs::path(bin) : fs::path(".");
}

bool HaveStrace() {
    return std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Files {
    std::string catalog, summary;
    bool operator==(const Files&) const = default;
};

// Drive A: (the disk), drive C: (the catalog files, the current directory) and the
// configuration, in a folder of their own.
class Sandbox {
  public:
    Sandbox() {
        fs::create_directories(a());
        fs::create_directories(c());
        fs::create_directories(root.path() / "config" / "voltary");
        std::ofstream(root.path() / "config" / "voltary" / "dos.conf")
            << "delays = off\nsound = off\n[drives]\nA = " << a().string()
            << "\nC = " << c().string() << "\n";
    }

    fs::path a() const { return root.path() / "a"; }
    fs::path c() const { return root.path() / "c"; }

    // The old catalog and the disk WORK of the update tests.
    void OldFiles() const {
        for (const fs::path& dir : {a(), c()}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        std::ofstream(c() / "VOLTARY.DTA", std::ios::binary)
            << CatalogTest::CatalogBytes(UpdateTestCatalog());
        std::ofstream(c() / "VOLTARY.SUM", std::ios::binary)
            << CatalogTest::Encoded<SummaryRecord, kSummaryRecordSize>(UpdateTestSummary(),
                                                                       EncodeSummaryRecord);
        setxattr(a().c_str(), "user.dos.label", "WORK", 4, 0);
        for (const char* name : kUpdateTestDiskFiles) {
            std::ofstream(a() / name) << "contents of " << name;
            CatalogTest::SetLocalTime(a() / name, 1993, 6, 7, 8, 9, 10);
        }
    }

    Files Stored() const { return {ReadAll(c() / "VOLTARY.DTA"), ReadAll(c() / "VOLTARY.SUM")}; }

    // Work files that an update leaves when it is stopped.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> left;
        for (const char* name : {"VOLTARY.NEW", "VOLTARY.SU$", "SOWRK.$$$"}) {
            if (fs::exists(c() / name)) left.emplace_back(name);
        }
        return left;
    }

    // Runs `command` (argv) in drive C:'s folder with the sandbox's configuration; the
    // wait status. With `killAfter`, the process is killed after that long.
    int Spawn(const std::vector<std::string>& command,
              std::chrono::microseconds killAfter = std::chrono::microseconds::zero()) const {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(c().c_str()) != 0) _exit(120);
            setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
            // The leak checker of a sanitizer build cannot run under strace.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            std::vector<char*> argv;
            for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(121);
        }
        if (killAfter.count() > 0) {
            std::this_thread::sleep_for(killAfter);
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // voltary with the keys; under strace killed at the `when`-th call of `calls`.
    int Voltary(const std::string& keys, const std::string& calls = "", int when = 0) const {
        const std::string program = (BinDir() / "voltary_scripted").string();
        if (calls.empty()) return Spawn({program, keys});
        return Spawn({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                      "inject=" + calls + ":signal=SIGKILL:when=" + std::to_string(when), program,
                      keys});
    }

    TempDir root{"kill"};
};

bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

struct Operation {
    const char* name;
    const char* keys;
};

const Operation kOperations[] = {
    {"CatalogADisk", "4y"},
    {"UncatalogADisk", "5work\r"},
};

// The next start on what a killed run left: the files stay as they are, the work files go.
void ExpectCleanRestart(const Sandbox& box, const Files& stored) {
    const int status = box.Voltary("");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(box.Stored(), stored);
    EXPECT_EQ(box.Leftovers(), std::vector<std::string>{});
}

// Old and new files of the operation, from a run that is not stopped.
void OldAndNew(const Sandbox& box, const Operation& operation, Files& before, Files& after) {
    box.OldFiles();
    before = box.Stored();
    const int status = box.Voltary(operation.keys);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    after = box.Stored();
    ASSERT_NE(after.catalog, before.catalog);
    ASSERT_NE(after.summary, before.summary);
}

class KillDuringUpdate : public ::testing::TestWithParam<Operation> {};

TEST_P(KillDuringUpdate, AKillAtEachWriteFlushRenameAndDeleteLeavesTheOldFilesOrTheNew) {
    if (!HaveStrace()) GTEST_SKIP() << "strace cannot trace here";
    const Operation& operation = GetParam();
    Sandbox box;
    Files before, after;
    OldAndNew(box, operation, before, after);
    // strace counts the calls of each system call on its own: every call of every kind.
    int kills = 0, oldCatalog = 0, newSummaryOldCatalog = 0;
    for (const char* calls : {"write", "fsync", "rename", "unlink"}) {
        for (int when = 1;; ++when) {
            SCOPED_TRACE("killed at " + std::string(calls) + " " + std::to_string(when));
            ASSERT_LT(when, 100) << "the program was never let through";
            box.OldFiles();
            const int status = box.Voltary(operation.keys, calls, when);
            const Files stored = box.Stored();
            if (!Killed(status)) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                EXPECT_EQ(stored, after);
                break;
            }
            ++kills;
            EXPECT_TRUE(stored.catalog == before.catalog || stored.catalog == after.catalog);
            EXPECT_TRUE(stored.summary == before.summary || stored.summary == after.summary);
            oldCatalog += stored.catalog == before.catalog;
            newSummaryOldCatalog +=
                stored.catalog == before.catalog && stored.summary == after.summary;
            ExpectCleanRestart(box, stored);
        }
    }
    std::cout << operation.name << ": " << kills << " kills at a write, flush, rename or delete: "
              << "old catalog " << oldCatalog << " times (with the new summary "
              << newSummaryOldCatalog << "), new catalog " << kills - oldCatalog << " times\n";
    EXPECT_GE(kills, 8);  // two of each: the summary file's and the catalog's
}

// Kills at random moments of a run; VOLTARY_RANDOM_KILLS sets how many (default 25).
TEST_P(KillDuringUpdate, AKillAfterARandomDelayLeavesTheOldFilesOrTheNew) {
    const Operation& operation = GetParam();
    Sandbox box;
    Files before, after;
    OldAndNew(box, operation, before, after);
    // The delays spread over the time a whole run takes (the shortest of three).
    auto span = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
        box.OldFiles();
        const auto start = std::chrono::steady_clock::now();
        box.Voltary(operation.keys);
        span = std::min(span, std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - start));
    }

    const char* wanted = std::getenv("VOLTARY_RANDOM_KILLS");
    const int runs = wanted != nullptr ? std::atoi(wanted) : 25;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::int64_t> delay(1, span.count());
    int oldCatalog = 0, newCatalog = 0, finished = 0;
    for (int run = 0; run < runs; ++run) {
        box.OldFiles();
        const std::chrono::microseconds wait(delay(random));
        SCOPED_TRACE("killed after " + std::to_string(wait.count()) + " us");
        const int status =
            box.Spawn({(BinDir() / "voltary_scripted").string(), operation.keys}, wait);
        const Files stored = box.Stored();
        finished += !Killed(status);
        EXPECT_TRUE(stored.catalog == before.catalog || stored.catalog == after.catalog);
        EXPECT_TRUE(stored.summary == before.summary || stored.summary == after.summary);
        oldCatalog += stored.catalog == before.catalog;
        newCatalog += stored.catalog == after.catalog;
        ExpectCleanRestart(box, stored);
    }
    std::cout << operation.name << ": " << runs << " runs killed after random delays up to "
              << span.count() << " us (" << finished << " had finished): old catalog " << oldCatalog
              << ", new catalog " << newCatalog << "\n";
}

INSTANTIATE_TEST_SUITE_P(Operations, KillDuringUpdate, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             return std::string(info.param.name);
                         });

// The real program in a terminal, killed by strace at the rename that puts its new
// catalog in place (the second rename of Catalog A Disk: the summary file's comes first);
// the next start finds the old catalog or the new one and no ".NEW".
TEST(KillEndToEnd, VoltaryKilledAtTheRenameOfItsWorkFileStartsAgainOnACatalog) {
    using testing_support::TmuxSession;
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!HaveStrace()) GTEST_SKIP() << "strace cannot trace here";
    const fs::path program = BinDir() / "voltary";
    ASSERT_TRUE(fs::exists(program)) << program;
    Sandbox box;
    Files before, after;
    OldAndNew(box, kOperations[0], before, after);
    box.OldFiles();

    TmuxSession session;
    const std::string calls = "rename,renameat,renameat2";
    const std::string environment =
        "export XDG_CONFIG_HOME=" + TmuxSession::Quote((box.root.path() / "config").string()) +
        "\ncd " + TmuxSession::Quote(box.c().string()) +
        "\nexport TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0\n";
    session.Start(environment + "strace -f -qq -o /dev/null -e trace=" + calls + " -e inject=" +
                  calls + ":signal=SIGKILL:when=2 " + TmuxSession::Quote(program.string()) +
                  "\necho \"exit status $?\"\nstty sane\nread line\n" +
                  TmuxSession::Quote(program.string()) + "\necho \"second exit status $?\"");
    ASSERT_TRUE(session.WaitFor("Exit To DOS")) << session.Screen();
    session.Send("4");
    ASSERT_TRUE(session.WaitFor("Do You Wish To Continue?")) << session.Screen();
    session.Send("y");
    ASSERT_TRUE(session.WaitFor("exit status 137")) << session.Screen();
    // The program's own clock dates the summary record: the new files are recognised by
    // their sizes (the catalog gains one record) rather than compared byte for byte.
    const Files killed = box.Stored();
    EXPECT_TRUE(killed.catalog == before.catalog || killed.catalog.size() == after.catalog.size());
    EXPECT_NE(killed.summary, before.summary) << "the summary file is replaced first";
    EXPECT_EQ(killed.summary.size(), before.summary.size());

    session.Send("Enter");
    ASSERT_TRUE(session.WaitFor("Exit To DOS")) << session.Screen();
    const std::vector<std::string> rows = session.Lines();
    ASSERT_GE(rows.size(), 2u);
    const bool old = killed.catalog == before.catalog;
    EXPECT_EQ(rows[1].substr(0, 23),
              " Files Cataloged:  " + std::to_string(kUpdateOldRecords + (old ? 0 : 1)))
        << session.Screen();
    EXPECT_EQ(box.Leftovers(), std::vector<std::string>{});
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("second exit status 0")) << session.Screen();
    EXPECT_EQ(box.Stored().catalog, killed.catalog);
}

}  // namespace
}  // namespace voltary::catalog_test
