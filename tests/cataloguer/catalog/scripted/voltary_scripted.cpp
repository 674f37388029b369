// voltary on the headless screen, for the tests that kill it at chosen moments: the same
// start-up, menus and catalog passes as the program, with dos.conf and voltary.conf read
// as it reads them, but the keys taken from the first argument (Enter as "\r", Esc as
// "\x1b"). Exit codes: the program's own; 0 when the keys run out; 100 + the number of
// a run-time error modulo 100.
#include <cstdio>
#include <string>
#include <vector>

#include "cataloguer/app/startup.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/comments/comment_operations.h"
#include "cataloguer/reports/report_operations.h"
#include "cataloguer/state/cataloguer.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/voltary_config.h"
#include "platform/screen/headless.h"
#include "platform/services.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: voltary_scripted KEYS [PARAMETERS...]\n");
        return 2;
    }
    dos::ConfigError error;
    std::unique_ptr<dos::HostServices> host = dos::HostServices::Create(error);
    voltary::VoltaryConfig config;
    if (!host || !voltary::LoadVoltaryConfig(dos::ConfigDirectory(), config, error)) {
        std::fprintf(stderr, "voltary_scripted: %s\n", error.Text().c_str());
        return 1;
    }
    dos::Headless headless(host->GetScreen(), dos::TextKeys(argv[1]));
    dos::FixedClock clock{dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0}};
    dos::RecordingSound sound;
    dos::RecordingDelays delays;
    dos::Printers printers({"LPT1.PRN", "LPT2.PRN"});
    dos::Environment environment = dos::Environment::FromHost();
    voltary::Cataloguer cataloguer(
        dos::Services{host->GetDos(), host->GetScreen(), headless, clock, sound, delays,
                      host->Memory(), printers, environment},
        config);
    voltary::InstallCatalogOperations(cataloguer.operations);
    voltary::InstallReportOperations(cataloguer.operations);
    voltary::InstallCommentOperations(cataloguer.operations);
    try {
        return voltary::RunVoltary(cataloguer, std::vector<std::string>(argv + 2, argv + argc));
    } catch (const dos::ScriptExhausted&) {
        return 0;
    } catch (const voltary::RuntimeError& failure) {
        return 100 + failure.Code() % 100;
    }
}
