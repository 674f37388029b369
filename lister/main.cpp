#include <cstdio>
#include <string>
#include <vector>

#include "common/voltary_config.h"
#include "lister/command_line.h"
#include "lister/lister.h"
#include "lister/report_output.h"
#include "platform/drives/dos.h"
#include "platform/drives/drive_factory.h"
#include "platform/system/clock.h"
#include "platform/system/config_file.h"
#include "platform/system/dos_config.h"
#include "platform/system/memory_budget.h"

int main(int argc, char** argv) {
    volview::ReportOutput out(stdout);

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
    if (!dos::MakeConfiguredDrives(dosConfig, drives, error)) {
        out.Line("VOLVIEW: " + error.Text());
        return volview::kExitFailed;
    }
    dos::Dos dos(std::move(drives));
    dos::MemoryBudget memory(dosConfig.memory);
    dos::HostClock clock;

    volview::Lister lister(options, dos, memory, clock, out);
    volview::SetCatalogFiles(lister, voltaryConfig.catalogDirectory);
    return volview::RunLister(lister);
}
