// Standard output that cannot take the report: a full disk, a file size limit, a reader
// that goes away. The first two are said on standard error with exit code 2; a closed
// pipe ends volview by SIGPIPE with nothing said, whatever the caller did with the signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "sample_catalogs.h"

namespace volview_test {
namespace {

struct Spawned {
    int status = 0;
    std::string err;
};

// Runs volview in the sandbox with standard output on `out` (a descriptor the child takes
// over) and the file size limited to `sizeLimit` bytes when not 0; standard error is read.
Spawned RunWithOutput(const Sandbox& sandbox, const std::vector<std::string>& arguments, int out,
                      rlim_t sizeLimit = 0) {
    int errPipe[2];
    EXPECT_EQ(pipe(errPipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, 1);
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        if (chdir((sandbox.Root() + "/c").c_str()) != 0) _exit(120);
        setenv("XDG_CONFIG_HOME", (sandbox.Root() + "/config").c_str(), 1);
        setenv("HOME", sandbox.Root().c_str(), 1);
        // As a careless caller may leave it: volview must not inherit the choice.
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
        if (sizeLimit > 0) {
            rlimit limit{sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const char* bin = std::getenv("BIN_DIR");
        const std::string program = std::string(bin != nullptr ? bin : ".") + "/volview";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(121);
    }
    close(errPipe[1]);
    Spawned result;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0) result.err.append(buffer, n);
    close(errPipe[0]);
    waitpid(child, &result.status, 0);
    return result;
}

class VolviewOutput : public ::testing::Test {
  protected:
    void SetUp() override { WriteSamples(sandbox); }
    Sandbox sandbox;
};

TEST_F(VolviewOutput, AFullDiskIsSaidOnStandardErrorWithExitCodeTwo) {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    // A report, the usage text and a message: whatever volview writes, it must arrive.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/E1"}, {"/S"}, {"/X"}, {"nothing"}}) {
        SCOPED_TRACE(arguments[0]);
        const Spawned result = RunWithOutput(sandbox, arguments, full);
        ASSERT_TRUE(WIFEXITED(result.status)) << result.status;
        EXPECT_EQ(WEXITSTATUS(result.status), 2);
        EXPECT_EQ(result.err,
                  "VOLVIEW: Error writing to standard output: No space left on device\n");
    }
    close(full);
}

TEST_F(VolviewOutput, AReportCutShortByTheFileSizeLimitIsNotTakenAsDone) {
    const std::string path = sandbox.Root() + "/report.txt";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    const Spawned result = RunWithOutput(sandbox, {"/E0"}, file, 100);
    close(file);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.status;
    EXPECT_EQ(WEXITSTATUS(result.status), 2);
    EXPECT_EQ(result.err, "VOLVIEW: Error writing to standard output: File too large\n");
}

TEST_F(VolviewOutput, AClosedPipeEndsItBySigpipeWithNothingSaid) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    close(out[0]);  // the reader is gone before anything is written
    const Spawned result = RunWithOutput(sandbox, {"/E0"}, out[1]);
    close(out[1]);
    ASSERT_TRUE(WIFSIGNALED(result.status)) << result.status;
    EXPECT_EQ(WTERMSIG(result.status), SIGPIPE);
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace volview_test
