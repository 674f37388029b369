#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/voltary_config.h"
#include "lister/command_line.h"
#include "lister/linux_help.h"
#include "lister/lister.h"
#include "lister/report_output.h"
#include "platform/drives/dos.h"
#include "platform/drives/drive_factory.h"
#include "platform/system/clock.h"
#include "platform/system/config_file.h"
#include "platform/system/dos_config.h"
#include "platform/system/linux_options.h"
#include "platform/system/locale_text.h"
#include "platform/system/memory_budget.h"

namespace {

// Standard output is where reports and messages go; when it cannot take them, the
// message goes to standard error and the exit code is that of a file error.
int Finish(volview::ReportOutput& out, int code) {
    out.Close();
    if (out.Error() == 0) return code;
    std::fprintf(stderr, "VOLVIEW: Error writing to standard output: %s\n",
                 std::strerror(out.Error()));
    return volview::kExitFileError;
}

int Run(volview::ReportOutput& out, int argc, char** argv) {
    volview::ListerOptions options;
    switch (volview::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options)) {
        case volview::ParseResult::kUsage:
            volview::WriteUsage(out);
            return volview::kExitFailed;
        case volview::ParseResult::kNothingToDo:
            out.Line("VOLVIEW: nothing to do!");
            return volview::kExitFailed;
        case volview::ParseResult::kRun:
            break;
    }

    // A broken configuration stops the lister before it opens any data file.
    const std::string configDirectory = dos::ConfigDirectory();
    dos::DosConfig dosConfig;
    voltary::VoltaryConfig voltaryConfig;
    dos::ConfigError error;
    if (!dos::LoadDosConfig(configDirectory, dosConfig, error) ||
        !voltary::LoadVoltaryConfig(configDirectory, voltaryConfig, error)) {
        out.Line("VOLVIEW: " + error.Text());
        return volview::kExitFailed;
    }
    std::array<std::unique_ptr<dos::Drive>, 26> drives;
    auto bios = std::make_shared<dos::BiosDisk>();
    if (!dos::MakeConfiguredDrives(dosConfig, bios, drives, error)) {
        out.Line("VOLVIEW: " + error.Text());
        return volview::kExitFailed;
    }
    dos::Dos dos(std::move(drives), bios);
    dos::MemoryBudget memory(dosConfig.memory);
    dos::HostClock clock;

    volview::Lister lister(options, dos, memory, clock, out);
    volview::SetCatalogFiles(lister, voltaryConfig.catalogDirectory);
    return volview::RunLister(lister);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto code = dos::AnswerHelpOrVersion(argc, argv, "volview", volview::kLinuxHelp))
        return *code;

    // A reader that goes away (volview ... | head) ends the lister quietly, whatever the
    // caller left the signal at.
    std::signal(SIGPIPE, SIG_DFL);
    // A UTF-8 terminal would show code page 437 bytes as garbage.
    volview::ReportOutput out(stdout, dos::LocaleIsUtf8());
    return Finish(out, Run(out, argc, argv));
}
