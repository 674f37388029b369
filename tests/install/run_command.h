/*
 * Runs shell commands for the install tests and captures what they print. Shell wraps the command
 * in a subshell, sends stderr to a file in a scratch directory, and reads stdout through popen.
 * Quote turns any string into one single-quoted shell word. Have uses Shell to ask whether a tool
 * can be found.
 */
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_services.h"

namespace install_test {

// What a shell command wrote and how it ended.
struct Result {
    int code = -1;  // the exit status, -1 when it did not exit normally
    std::string out;
    std::string err;

    std::string FirstLine() const { return out.substr(0, out.find('\n')); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // Each quote becomes '\'', which closes the quoted word, adds an escaped quote and reopens it,
    // so it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs `command` with sh, standard input from /dev/null.
inline Result Shell(const std::string& command) {
    testing_support::TempDir scratch("cmd");
    const std::string errFile = scratch.str() + "/err";
    Result result;
    // The parentheses make the redirections apply to the whole command, even when it is a
    // pipeline.
    FILE* pipe = popen(("(" + command + ") </dev/null 2>" + Quote(errFile)).c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    // A command ended by a signal gives -1 instead of an exit status.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(err), {});
    return result;
}

inline bool Have(const std::string& tool) {
    return Shell("command -v " + tool).code == 0;
}

}  // namespace install_test
