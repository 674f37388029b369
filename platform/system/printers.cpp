/*
 * Opens LPT1 or LPT2 either as a file opened for appending or as a /bin/sh command fed through a
 * pipe, and turns any failure into one line for the user. Printers::Open resolves the target and
 * builds a PrinterStream. Write keeps only the first errno. Close flushes and closes; for a
 * command it then waits for the child, reads back the output captured in a temporary file and
 * words the problem. Close may run again, as it does from the destructor, and then only repeats
 * the verdict already reached.
 */
#include "platform/system/printers.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dos {
namespace {

// What a command said is shown only when it fits in a message of a few lines.
constexpr std::size_t kShortOutput = 160;

// The captured output as one line: line ends and runs of blanks become single blanks.
std::string CapturedText(std::FILE* capture) {
    // Reads at most four times the shown limit; anything longer fails the size check in
    // CloseCommand anyway.
    std::string bytes(kShortOutput * 4, '\0');
    std::rewind(capture);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), capture));
    std::string text;
    for (char c : bytes) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // Leading blanks and repeats are dropped, so "  lpr:\n  no printer\n" becomes "lpr: no
        // printer" once the trailing blank is trimmed.
        if (blank && (text.empty() || text.back() == ' ')) continue;
        text += blank ? ' ' : c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

PrinterStream::PrinterStream(std::string port, std::string target, std::FILE* file)
    : port_(std::move(port)), target_(std::move(target)), file_(file) {}

PrinterStream::PrinterStream(std::string port, std::string target, std::FILE* pipe, pid_t command,
                             std::FILE* capture)
    : port_(std::move(port)),
      target_(std::move(target)),
      file_(pipe),
      command_(command),
      capture_(capture) {}

PrinterStream::~PrinterStream() {
    Close();
}

Error PrinterStream::Write(std::string_view bytes) {
    // A stream already closed refuses further writes.
    if (file_ == nullptr) return kInvalidHandle;
    if (bytes.empty()) return kOk;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        // Later failures, such as every write after a command has gone, keep the errno of the
        // first one.
        if (writeError_ == 0) writeError_ = errno;
        return kWriteFault;
    }
    return kOk;
}

Error PrinterStream::Close() {
    // A repeated Close gives the same answer as the first, taken from problem_.
    if (file_ == nullptr) return problem_.empty() ? kOk : kWriteFault;
    if (std::fflush(file_) != 0 && writeError_ == 0) writeError_ = errno;
    if (std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno;
    file_ = nullptr;
    // For a command the exit status is judged first; a write error only counts when the command
    // itself exited cleanly.
    if (command_ >= 0) {
        CloseCommand();
    } else if (writeError_ != 0) {
        problem_ = port_ + ": cannot write " + Quoted(target_) + ": " + std::strerror(writeError_);
    }
    return problem_.empty() ? kOk : kWriteFault;
}

namespace {

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    for (std::string_view dirs = path; !dirs.empty();) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        // Empty PATH entries are skipped rather than taken as the current directory; the first
        // executable match ends the search.
        if (!dir.empty() && access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

std::string Printers::Target(int port) const {
    // port must be 1 or 2, as Open checks before calling.
    const std::string& target = targets_[port - 1];
    if (!target.empty()) return target;
    return ProgramOnPath("lpr") ? "|lpr" : "LPT" + std::to_string(port) + ".PRN";
}

// Waits for the command and tells what went wrong with it, if anything.
void PrinterStream::CloseCommand() {
    int status = 0;
    // Retries when a signal interrupts the wait, so the real exit status is read.
    while (waitpid(command_, &status, 0) < 0 && errno == EINTR) {
    }
    command_ = -1;
    const std::string said = CapturedText(capture_);
    std::fclose(capture_);
    capture_ = nullptr;
    // target_ starts with '|'; the rest is the command as the user wrote it.
    const std::string command = Quoted(target_.substr(1));
    if (WIFSIGNALED(status)) {
        problem_ =
            port_ + ": " + command + " was ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        problem_ = port_ + ": " + command + " failed with exit code " +
                   std::to_string(WEXITSTATUS(status));
    } else if (writeError_ != 0) {
        problem_ = port_ + ": " + command + " stopped reading the report";
    } else {
        return;
    }
    // Longer output is left out, so the message stays a few lines.
    if (!said.empty() && said.size() <= kShortOutput) problem_ += ": " + said;
}

Error Printers::Open(int port, std::unique_ptr<PrinterStream>& stream, std::string* problem) const {
    stream.reset();
    if (port < 1 || port > 2) return kInvalidDrive;
    const std::string name = "LPT" + std::to_string(port);
    const std::string target = Target(port);
    const auto fail = [&](const std::string& what) {
        if (problem != nullptr) {
            *problem = name + ": cannot " + what + " " + Quoted(target.substr(target[0] == '|')) +
                       ": " + std::strerror(errno);
        }
        return kDriveNotReady;
    };
    if (target.empty() || target[0] != '|') {
        std::FILE* file = std::fopen(target.c_str(), "ab");
        if (file == nullptr) return fail("open");
        stream = std::make_unique<PrinterStream>(name, target, file);
        return kOk;
    }

    // A printer command that dies must give a write fault, not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    // The child's standard output and error go into this file, which CloseCommand reads after the
    // child ends.
    std::FILE* capture = std::tmpfile();
    if (capture == nullptr) return fail("start");
    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of other programs; dup2 makes a copy without the flag, so
    // the shell still reads its standard input.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::fclose(capture);
        return fail("start");
    }
    const char* argv[] = {"/bin/sh", "-c", target.c_str() + 1, nullptr};
    const int captureFd = fileno(capture);
    const pid_t child = fork();
    if (child == 0) {
        // The ignored SIGPIPE would be inherited through exec, so the command gets the default
        // back.
        signal(SIGPIPE, SIG_DFL);
        if (dup2(ends[0], STDIN_FILENO) < 0 || dup2(captureFd, STDOUT_FILENO) < 0 ||
            dup2(captureFd, STDERR_FILENO) < 0) {
            // _exit leaves the parent's stdio buffers, copied by fork, unflushed in the child.
            _exit(127);
        }
        execv("/bin/sh", const_cast<char* const*>(argv));
        _exit(127);
    }
    // Only the child may hold the read end, so the command sees end of input once Close closes the
    // write end.
    close(ends[0]);
    // A failed fork also ends in the clean-up below, with fork's errno.
    std::FILE* input = child < 0 ? nullptr : fdopen(ends[1], "w");
    if (input == nullptr) {
        const int error = errno;
        close(ends[1]);
        std::fclose(capture);
        if (child > 0) waitpid(child, nullptr, 0);
        // close, fclose and waitpid may change errno before fail words the message.
        errno = error;
        return fail("start");
    }
    stream = std::make_unique<PrinterStream>(name, target, input, child, capture);
    return kOk;
}

}  // namespace dos
