/*
 * Starts a host program with fork and execve and waits for it, turning the way it ended into one
 * exit code. RunHostProgram builds every argument and environment array before forking. The child
 * then only changes directory, redirects standard input and output through Redirect, and executes
 * the program. PointersTo turns owned strings into the null-terminated char* arrays that execve
 * takes.
 */
#include "platform/command/host_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace dos {
namespace {

// The pointers point into `texts`, so that vector must outlive them and must not be resized. The
// trailing nullptr ends the list, as execve requires.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool Redirect(const std::string& path, int flags, int target) {
    // An empty path keeps the inherited descriptor, which is the terminal.
    if (path.empty()) return true;
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return false;
    // When open already returned the target number because the target was closed, dup2 and close
    // are skipped. Closing it here would undo the redirection.
    if (fd != target) {
        if (dup2(fd, target) < 0) return false;
        close(fd);
    }
    return true;
}

}  // namespace

int RunHostProgram(const HostProgram& program) {
    // Everything the child needs is built before the fork: it may only make system calls.
    std::vector<std::string> argv = {program.path};
    argv.insert(argv.end(), program.arguments.begin(), program.arguments.end());
    // /bin/sh followed by the program path and its arguments, so the shell reads the file as a
    // script with the same parameters.
    std::vector<std::string> shellArgv = {"/bin/sh"};
    shellArgv.insert(shellArgv.end(), argv.begin(), argv.end());
    std::vector<std::string> environment = program.environment;
    std::vector<char*> argvPointers = PointersTo(argv);
    std::vector<char*> shellPointers = PointersTo(shellArgv);
    std::vector<char*> environmentPointers = PointersTo(environment);
    const int outputFlags = O_WRONLY | O_CREAT | (program.appendOutput ? O_APPEND : O_TRUNC);

    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!program.workingDirectory.empty() && chdir(program.workingDirectory.c_str()) != 0) {
            // The parent then reads 127 as the exit code of a child that could not start.
            _exit(127);
        }
        if (!Redirect(program.input, O_RDONLY, STDIN_FILENO) ||
            !Redirect(program.output, outputFlags, STDOUT_FILENO)) {
            _exit(127);
        }
        execve(program.path.c_str(), argvPointers.data(), environmentPointers.data());
        // An executable text without "#!" is a shell script, as a shell would take it.
        if (errno == ENOEXEC) {
            execve("/bin/sh", shellPointers.data(), environmentPointers.data());
        }
        _exit(127);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it. Any other failure returns -1, and the
    // child's status is lost.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // For example, a child killed by signal 9 returns 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace dos
