/*
 * Tests the host-facing services: a memory budget that blocks draw from and give back to, a DOS
 * environment built from the host's, and printer ports that append to files, feed shell commands,
 * or fall back to lpr or an LPTn.PRN file. Each printer test works in a folder of its own that the
 * fixture makes and removes. Several tests change process-wide state (environment variables,
 * working directory, standard error) and set it back before they end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/environment.h"
#include "platform/system/memory_budget.h"
#include "platform/system/printers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// Binary mode hands back the bytes exactly, so the CR LF and form feeds the printer tests expect
// are compared unchanged.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MemoryBudget, BlocksComeOutOfTheBudgetAndGoBack) {
    MemoryBudget budget(1000);
    {
        // With 1000 bytes, taking 600 leaves 400 free, so 400 is the largest block and 401 must
        // fail.
        MemoryBlock a = budget.Allocate(600);
        ASSERT_TRUE(a);
        EXPECT_EQ(budget.FreeBytes(), 400u);
        EXPECT_EQ(budget.LargestBlock(), 400u);
        EXPECT_FALSE(budget.Allocate(401)) << "a request larger than what is free fails";
        MemoryBlock b = budget.Allocate(400);
        ASSERT_TRUE(b);
        EXPECT_EQ(budget.FreeBytes(), 0u);
        // The move hands b's 400 bytes to `moved`. After Release, neither object may give them
        // back again when destroyed; otherwise the count at the end would be 1400 instead of 1000.
        MemoryBlock moved = std::move(b);
        EXPECT_EQ(budget.FreeBytes(), 0u) << "moving a block keeps its bytes taken";
        moved.Release();
        EXPECT_EQ(budget.FreeBytes(), 400u);
    }
    EXPECT_EQ(budget.FreeBytes(), 1000u) << "blocks give their bytes back when destroyed";
}

TEST(Environment, HostBlockGetsComspecWhenTheHostHasNone) {
    // The pointer from getenv may not survive unsetenv, so its text is copied into `keep` first.
    const char* saved = getenv("COMSPEC");
    const std::string keep = saved ? saved : "";
    unsetenv("COMSPEC");
    // VOLTARY starts with VOLT, so the lookup of VOLT below shows that names are matched whole.
    setenv("VOLTARY", "/NS", 1);
    Environment env = Environment::FromHost();
    EXPECT_EQ(env.Get("COMSPEC").value_or(""), "C:\\COMMAND.COM");
    EXPECT_EQ(env.Get("VOLTARY").value_or(""), "/NS");
    EXPECT_FALSE(env.Get("VOLT")) << "a name matches whole, not as a prefix";
    setenv("COMSPEC", "/bin/sh", 1);
    EXPECT_EQ(Environment::FromHost().Get("COMSPEC").value_or(""), "/bin/sh");
    if (saved)
        setenv("COMSPEC", keep.c_str(), 1);
    else
        unsetenv("COMSPEC");
    unsetenv("VOLTARY");
}

class PrintersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing a folder.
        dir_ = fs::temp_directory_path() / ("prntest-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PrintersTest, FileTargetsAreAppendedTo) {
    const fs::path file = dir_ / "LPT1.PRN";
    // The targets are given in port order: the first is LPT1 and the second is LPT2. Opening LPT1
    // twice shows that the second text is appended, not written over the first.
    Printers printers({file.string(), "unused"});
    for (const char* text : {"first\r\n", "second\f"}) {
        std::unique_ptr<PrinterStream> stream;
        ASSERT_EQ(printers.Open(1, stream), kOk);
        EXPECT_EQ(stream->Write(text), kOk);
        EXPECT_EQ(stream->Close(), kOk);
    }
    EXPECT_EQ(ReadAll(file), "first\r\nsecond\f");
}

TEST_F(PrintersTest, PipeTargetsFeedTheCommand) {
    const fs::path file = dir_ / "piped.txt";
    // A leading '|' makes the target a shell command. The path is quoted because the shell parses
    // it.
    Printers printers({"unused", "|cat > '" + file.string() + "'"});
    std::unique_ptr<PrinterStream> stream;
    ASSERT_EQ(printers.Open(2, stream), kOk);
    EXPECT_EQ(stream->Write("report line\n"), kOk);
    EXPECT_EQ(stream->Close(), kOk);
    EXPECT_EQ(ReadAll(file), "report line\n");
}

// An unset port prints through lpr when the PATH has it, else into LPTn.PRN in the
// working directory; the PATH is read when the port is opened, not before.
TEST_F(PrintersTest, UnsetPortsPrintThroughLprOnThePathElseToAFile) {
    const fs::path bin = dir_ / "bin", work = dir_ / "work";
    fs::create_directories(bin);
    fs::create_directories(work);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    const fs::path oldDir = fs::current_path();
    fs::current_path(work);
    // Empty targets leave both ports unset. PATH is changed only after construction, to show that
    // it is read when a port is opened.
    Printers printers({"", ""});
    // The bin folder has no lpr yet, so LPT2 falls back to LPT2.PRN in the working directory.
    setenv("PATH", bin.c_str(), 1);
    std::unique_ptr<PrinterStream> stream;
    ASSERT_EQ(printers.Open(2, stream), kOk);
    EXPECT_EQ(stream->Write("to the file"), kOk);
    EXPECT_EQ(stream->Close(), kOk);
    EXPECT_EQ(ReadAll(work / "LPT2.PRN"), "to the file");

    const fs::path printed = dir_ / "printed.txt";
    std::ofstream(bin / "lpr") << "#!/bin/sh\ncat > '" << printed.string() << "'\n";
    fs::permissions(bin / "lpr", fs::perms::owner_all);
    // /usr/bin and /bin stay on the PATH so that the fake lpr script can still find cat.
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    ASSERT_EQ(printers.Open(1, stream), kOk);
    EXPECT_EQ(stream->Write("through lpr"), kOk);
    EXPECT_EQ(stream->Close(), kOk);
    setenv("PATH", oldPath.c_str(), 1);
    fs::current_path(oldDir);
    EXPECT_EQ(ReadAll(printed), "through lpr");
    // LPT1 went through lpr, so no LPT1.PRN file may appear.
    EXPECT_FALSE(fs::exists(work / "LPT1.PRN"));
}

TEST_F(PrintersTest, FailuresAreReportedNotFatal) {
    // The file's parent folders do not exist, so opening LPT1 fails and leaves the stream null.
    // The command target still opens, because starting the command succeeds.
    Printers printers({(dir_ / "no/such/dir/LPT1.PRN").string(), "|exit 3"});
    std::unique_ptr<PrinterStream> stream;
    EXPECT_EQ(printers.Open(1, stream), kDriveNotReady);
    EXPECT_EQ(stream, nullptr);
    ASSERT_EQ(printers.Open(2, stream), kOk);
    // The command is gone before the text arrives: the close reports the failure.
    stream->Write(std::string(200000, 'x'));
    EXPECT_EQ(stream->Close(), kWriteFault);
    // Only two targets were given, so port 3 is not a printer at all.
    EXPECT_EQ(printers.Open(3, stream), kInvalidDrive);
}

// What a print command writes stays off the program's own output; a failure is told in a
// line that names the port and the command, with what the command said when it is short.
TEST_F(PrintersTest, ACommandsOutputIsCapturedAndItsFailureTold) {
    const std::string longText(200, 'x');
    struct Case {
        std::string command;
        std::string written;
        std::string problem;  // "" when it succeeds
    };
    const Case cases[] = {
        {"cat >/dev/null; echo fine; echo noise >&2", "report\n", ""},
        {"cat >/dev/null; echo 'No default destination' >&2; exit 2", "report\n",
         "LPT1: \"cat >/dev/null; echo 'No default destination' >&2; exit 2\" failed with exit "
         "code 2: No default destination"},
        {"cat >/dev/null; printf '%0200d' 0 >&2; exit 1", "report\n",
         "LPT1: \"cat >/dev/null; printf '%0200d' 0 >&2; exit 1\" failed with exit code 1"},
        {"kill -9 $$", "report\n", "LPT1: \"kill -9 $$\" was ended by signal 9"},
        {"exit 0", std::string(200000, 'x'), "LPT1: \"exit 0\" stopped reading the report"},
    };
    for (const Case& c : cases) {
        // The program's standard error goes to a file meanwhile, to be read afterwards.
        const fs::path caught = dir_ / "stderr.txt";
        // Flushing first keeps earlier buffered error text out of the capture file.
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        const int file = open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDERR_FILENO);
        Printers printers({"|" + c.command, "unused"});
        std::unique_ptr<PrinterStream> stream;
        ASSERT_EQ(printers.Open(1, stream), kOk);
        stream->Write(c.written);
        const Error closed = stream->Close();
        // Standard error is put back before the checks, so failure messages reach the real stream.
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(file);
        EXPECT_EQ(closed, c.problem.empty() ? kOk : kWriteFault) << c.command;
        EXPECT_EQ(stream->Problem(), c.problem);
        // An empty capture shows that neither the command's standard output nor its standard error
        // reached the program's own.
        EXPECT_EQ(ReadAll(caught), "") << c.command;
    }

    Printers unopenable({(dir_ / "no" / "LPT1.PRN").string(), "unused"});
    std::unique_ptr<PrinterStream> stream;
    std::string problem;
    // The optional third argument receives the text describing why the open failed.
    EXPECT_EQ(unopenable.Open(1, stream, &problem), kDriveNotReady);
    EXPECT_EQ(problem, "LPT1: cannot open \"" + (dir_ / "no" / "LPT1.PRN").string() +
                           "\": No such file or directory");
}

}  // namespace
}  // namespace dos
