/*
 * Entry point of the Linux build. It answers --help and --version first and registers disk-cache
 * removal for fatal signals. It then loads host services and configuration, refuses unusable
 * terminals, builds the front end and the Cataloguer, and fills its operation table from the
 * catalog, report and comment modules. RunVoltary then runs with the parameters after the program
 * name. Run-time errors and other exceptions leave the terminal and become exit codes. On a normal
 * end, the lines kept in leftBehind are printed once the front end has left the screen.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "cataloguer/app/linux_help.h"
#include "cataloguer/app/startup.h"
#include "cataloguer/app/terminal_on_demand.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/comments/comment_operations.h"
#include "cataloguer/reports/report_operations.h"
#include "cataloguer/state/cataloguer.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/voltary_config.h"
#include "platform/screen/terminal_check.h"
#include "platform/services.h"
#include "platform/system/config_file.h"
#include "platform/system/fatal_signals.h"
#include "platform/system/linux_options.h"

namespace {

// Flushes so the lines reach the user's terminal before main returns.
void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // When a code comes back, the program ends with it before any configuration or terminal is
    // touched.
    if (auto code = dos::AnswerHelpOrVersion(argc, argv, "voltary", voltary::kLinuxHelp))
        return *code;
    // Before the terminal takes the signals: its handling ends in this one.
    dos::RunAtFatalSignal(voltary::DiskCache::RemoveAtSignal);

    // A broken configuration stops the program before it touches any data file.
    dos::ConfigError error;
    std::unique_ptr<dos::HostServices> host = dos::HostServices::Create(error);
    voltary::VoltaryConfig config;
    // A failed host creation and a failed configuration load report through the same error object.
    if (!host || !voltary::LoadVoltaryConfig(dos::ConfigDirectory(), config, error)) {
        std::fprintf(stderr, "voltary: %s\n", error.Text().c_str());
        return 1;
    }
    // An empty refusal text means the terminal can be used.
    if (const std::string refusal = dos::TerminalRefusal(); !refusal.empty()) {
        std::fprintf(stderr, "voltary: %s\n", refusal.c_str());
        return 1;
    }

    // Declared before the cataloguer, whose services come from host->Get(frontEnd), so it is
    // destroyed after the cataloguer.
    voltary::TerminalOnDemand frontEnd(*host);
    voltary::Cataloguer cataloguer(host->Get(frontEnd), config);
    // These must be installed before RunVoltary reaches the menus, which run entries through this
    // table; Run and RunReport do nothing for an entry left empty.
    voltary::InstallCatalogOperations(cataloguer.operations);
    voltary::InstallReportOperations(cataloguer.operations);
    voltary::InstallCommentOperations(cataloguer.operations);
    int exitCode = voltary::kExitDone;
    try {
        exitCode = voltary::RunVoltary(cataloguer, std::vector<std::string>(argv + 1, argv + argc));
    } catch (const voltary::RuntimeError& failure) {
        // Leaving first makes the message appear on the user's terminal rather than inside the
        // text screen.
        frontEnd.Leave();
        std::printf("Runtime error %u\n", static_cast<unsigned>(failure.Code()));
        // An exit status keeps 8 bits, so the code is taken modulo 256, with 255 in place of a
        // multiple of 256 so the exit never reads as success: 300 gives 44, 512 gives 255.
        return failure.Code() % 256 != 0 ? failure.Code() % 256 : 255;
    } catch (const std::exception& failure) {
        // No terminal to run on, or the terminal went away.
        frontEnd.Leave();
        std::fprintf(stderr, "voltary: %s\n", failure.what());
        return 1;
    }
    frontEnd.Leave();
    // Holds any usage text or stop lines that RunVoltary left for the terminal.
    PrintLines(cataloguer.leftBehind);
    return exitCode;
}
