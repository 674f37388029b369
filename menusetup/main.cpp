#include <cstdio>
#include <exception>

#include "menusetup/linux_help.h"
#include "menusetup/setup.h"
#include "platform/screen/terminal.h"
#include "platform/system/linux_options.h"

int main(int argc, char** argv) {
    if (auto code = dos::AnswerHelpOrVersion(argc, argv, "qmsetup", qmsetup::kLinuxHelp))
        return *code;

    dos::ConfigError error;
    std::unique_ptr<dos::HostServices> host = dos::HostServices::Create(error);
    if (!host) {
        std::printf("QMSETUP: %s\n", error.Text().c_str());
        return 0;
    }
    qmsetup::SetupRecords records{};
    qmsetup::FillDots(records);
    if (!qmsetup::LoadSetupFile(host->GetDos(), records)) {
        std::printf("\a\n\r%s\n", qmsetup::kMissingFile);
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
    try {
        code = qmsetup::RunSetup(setup);
    } catch (const dos::TerminalClosed&) {
    }
    host->Get().frontEnd.Leave();
    // After the full screen has ended, so that the line stays in the terminal.
    if (setup.saveError != dos::kOk)
        std::printf("\a%s\n", qmsetup::SaveFailedText(setup.saveError).c_str());
    return code;
}
