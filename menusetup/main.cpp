/*
 * Starts qmsetup. It answers --help and --version first, then creates the host services and
 * refuses a terminal it cannot use. With /NEW it creates a first qm.ini, then loads the menu
 * records over dots, starts the full screen and runs the setup screens. A save failure is reported
 * after the full screen has ended. Host, missing-file and terminal-start failures exit with 0, a
 * refused terminal with 1, and otherwise the exit code is RunSetup's.
 */
#include <strings.h>

#include <cstdio>
#include <exception>
#include <string>

#include "menusetup/linux_help.h"
#include "menusetup/setup.h"
#include "platform/screen/terminal.h"
#include "platform/screen/terminal_check.h"
#include "platform/system/linux_options.h"

namespace {

bool AsksForNewFile(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // /NEW may appear anywhere among the arguments and in any letter case; for example, /new
        // counts.
        if (strcasecmp(argv[i], "/NEW") == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto code = dos::AnswerHelpOrVersion(argc, argv, "qmsetup", qmsetup::kLinuxHelp))
        return *code;

    dos::ConfigError error;
    std::unique_ptr<dos::HostServices> host = dos::HostServices::Create(error);
    if (!host) {
        std::printf("QMSETUP: %s\n", error.Text().c_str());
        return 0;
    }
    if (const std::string refusal = dos::TerminalRefusal(); !refusal.empty()) {
        std::fprintf(stderr, "QMSETUP: %s\n", refusal.c_str());
        return 1;
    }
    // This comes after the terminal check, so a refused terminal never leads to a file being
    // created.
    if (AsksForNewFile(argc, argv)) qmsetup::CreateFirstSetupFile(host->GetDos());
    qmsetup::SetupRecords records{};
    // Dots go in first, so records that the file does not hold whole keep them.
    qmsetup::FillDots(records);
    if (!qmsetup::LoadSetupFile(host->GetDos(), records)) {
        std::printf("\a\n\r%s\n%s\n", qmsetup::kMissingFile, qmsetup::kHowToCreate);
        return 0;
    }
    try {
        host->StartTerminal();
    } catch (const std::exception& problem) {
        std::printf("QMSETUP: %s\n", problem.what());
        return 0;
    }
    qmsetup::Setup setup(host->Get());
    setup.records = records;
    int code = 0;
    // A closed terminal ends the screens early. The save in RunSetup is then skipped, and the exit
    // code stays 0.
    try {
        code = qmsetup::RunSetup(setup);
    } catch (const dos::TerminalClosed&) {
    }
    // The front end is left whether the screens ended normally or by a closed terminal.
    host->Get().frontEnd.Leave();
    // After the full screen has ended, so that the line stays in the terminal.
    if (setup.saveError != dos::kOk)
        std::printf("\a%s\n", qmsetup::SaveFailedText(setup.saveError).c_str());
    return code;
}
