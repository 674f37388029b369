#pragma once

#include <string>
#include <vector>

namespace dos {

// How a host program is started: its file, arguments, working directory, environment and
// the host files its standard input and output come from or go to ("" = the terminal).
struct HostProgram {
    std::string path;
    std::vector<std::string> arguments;  // without the program name
    std::string workingDirectory;
    std::vector<std::string> environment;
    std::string input;
    std::string output;
    bool appendOutput = false;
};

// Runs the program and waits for it. Returns its exit code (128 + the signal when a
// signal ended it), or -1 when it could not be started at all.
int RunHostProgram(const HostProgram& program);

}  // namespace dos
