/*
 * Serves a DOS exec request either in this process or as a host program. Exec hands COMMAND names
 * to a new CommandProcessor that shares this object's Dos, console and environment. Any other name
 * is resolved to an executable host file, either through the Dos path mapping or as an absolute
 * host path. RunHostProgram then runs it after the console hands over the terminal. The console is
 * built on the given line terminal, or else on a HostLineTerminal owned by hostLine_.
 */
#include "platform/command/program_execution.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/command/command_processor.h"
#include "platform/command/host_program.h"
#include "platform/command/program_lookup.h"
#include "platform/system/locale_text.h"

namespace dos {
namespace {

// This runs inside the member initializer list. hostLine_ is declared before console_, so it is
// already constructed when this fills it.
LineTerminal& LineOrHost(LineTerminal* line, std::unique_ptr<LineTerminal>& host) {
    if (line != nullptr) return *line;
    host = std::make_unique<HostLineTerminal>();
    return *host;
}

bool IsHostProgram(const std::string& path) {
    struct stat info {};
    // Only a regular file that this process may execute counts. A directory with the execute bit
    // fails S_ISREG.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The words of a parameter text, in the locale's character set.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Each run of non-blank characters becomes one argument. Quotes get no special treatment,
        // so a quoted "a b" still splits into two words.
        if (i > start) words.push_back(ToLocaleText(text.substr(start, i - start)));
    }
    return words;
}

}  // namespace

ProgramExecution::ProgramExecution(Dos& dos, Screen& screen, FrontEnd& frontEnd,
                                   const Environment& environment, LineTerminal* line)
    : dos_(dos),
      environment_(environment),
      console_(screen, frontEnd, LineOrHost(line, hostLine_)) {}

Error ProgramExecution::Exec(std::string_view program, std::string_view parameters, int& exitCode) {
    if (NamesCommandProcessor(program)) {
        CommandProcessor processor(dos_, console_, environment_);
        exitCode = processor.Run(parameters);
        return kOk;
    }
    // A DOS path first; a host path (COMSPEC=/bin/sh) as it stands.
    HostProgram host;
    std::uint8_t attr = 0;
    // Any failure on the DOS route, including a name that is a directory, falls back to the
    // program text itself as an absolute host path, as with COMSPEC=/bin/sh.
    if (dos_.GetAttributes(program, attr) != kOk || (attr & kAttrDirectory) != 0 ||
        dos_.HostPath(program, host.path) != kOk || !IsHostProgram(host.path)) {
        host.path = std::string(program);
        if (host.path.empty() || host.path.front() != '/' || !IsHostProgram(host.path)) {
            return kFileNotFound;
        }
    }
    host.arguments = Words(parameters);
    // A host program needs a host folder to start in, which a disk image has not.
    if (const Error error = dos_.HostPath(".", host.workingDirectory); error == kInvalidFunction) {
        return error;
    }
    host.environment = environment_.Entries();
    // The console stays handed over even when the start then fails.
    console_.HandOver();
    const int code = RunHostProgram(host);
    // RunHostProgram returns -1 only when fork or waitpid fails, and that is reported as file not
    // found. A child that could not execute returns 127, which counts here as a run with exit code
    // 127.
    if (code < 0) return kFileNotFound;
    exitCode = code;
    return kOk;
}

Error ProgramExecution::ExecComspec(std::string_view parameters, int& exitCode) {
    const std::optional<std::string> comspec = environment_.Get("COMSPEC");
    if (!comspec) return kFileNotFound;
    return Exec(*comspec, parameters, exitCode);
}

}  // namespace dos
