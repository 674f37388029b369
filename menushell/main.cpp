/*
 * Entry point of qm. It answers --help and --version, creates the host services, refuses an
 * unusable terminal, starts the terminal and runs the shell until the exit dialog ends it. A
 * configuration or terminal-start failure prints a message and exits with the shell's exit code; a
 * refused terminal exits with 1.
 */
#include <cstdio>
#include <exception>

#include "menushell/linux_help.h"
#include "menushell/shell.h"
#include "platform/screen/terminal.h"
#include "platform/screen/terminal_check.h"
#include "platform/system/linux_options.h"

int main(int argc, char** argv) {
    if (auto code = dos::AnswerHelpOrVersion(argc, argv, "qm", qm::kLinuxHelp)) return *code;

    dos::ConfigError error;
    std::unique_ptr<dos::HostServices> host = dos::HostServices::Create(error);
    if (!host) {
        std::printf("QM: %s\n", error.Text().c_str());
        return qm::kExitCode;
    }
    if (const std::string refusal = dos::TerminalRefusal(); !refusal.empty()) {
        std::fprintf(stderr, "QM: %s\n", refusal.c_str());
        return 1;
    }
    try {
        host->StartTerminal();
    } catch (const std::exception& problem) {
        std::printf("QM: %s\n", problem.what());
        return qm::kExitCode;
    }
    const dos::Services services = host->Get();
    qm::Shell shell(services);
    int code = qm::kExitCode;
    try {
        code = qm::RunShell(shell);
    } catch (const dos::TerminalClosed&) {
    }
    // Reached after a normal end and after a closed terminal alike.
    services.frontEnd.Leave();
    return code;
}
