// libFuzzer target: a catalog and a summary file of any bytes and any length, read by voltary
// at start-up and shown by its reports: the disk summary, the four queries, and the sorted
// reports, on the screen or printed (LPT1 is a file on the scratch drive). The input is a
// choice byte (which report, and where and how it goes), the summary file, and the rest is the
// catalog (fuzzing::Parts).
#include <cstdlib>

#include "cataloguer/app/fuzz/fuzz_cataloguer.h"
#include "cataloguer/reports/report_operations.h"

namespace {

using fuzzing::Ext;
using fuzzing::kEnter;
using fuzzing::kEsc;
using fuzzing::Type;
namespace keys = dos::keys;

constexpr int kReports = 14;

// The keys of one report from the main menu, and a walk through what it lists.
std::vector<dos::Key> ReportKeys(int report) {
    std::vector<dos::Key> k;
    const auto query = [&k](std::string_view entry, std::string_view typed) {
        if (entry == "F2") {
            k.push_back(Ext(keys::kF2));
        } else {
            Type(k, entry);
        }
        k.push_back(Ext(keys::kCtrlEnd));
        Type(k, typed);
        k.push_back(kEnter);
    };
    switch (report) {
        case 0:
            Type(k, "6");  // the disk summary
            break;
        case 1:
            query("9", "");  // every file
            break;
        case 2:
            query("9", "*.ZIP");
            break;
        case 3:
            query("7", "");  // a blank volume opens the volume picker
            k.push_back(Ext(keys::kDown));
            k.push_back(kEnter);
            break;
        case 4:
            query("8", "");
            break;
        case 5:
            query("F2", "A");
            break;
        default:
            Type(k, "0");  // the sorted reports, keys 1 to 8
            Type(k, std::string(1, static_cast<char>('1' + report - 6)));
            break;
    }
    for (std::uint8_t scan : {keys::kPgDn, keys::kDown, keys::kEnd, keys::kPgUp, keys::kHome})
        k.push_back(Ext(scan));
    k.push_back(kEsc);
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Clear();
    fuzzing::Parts parts(data, size);
    const std::uint8_t choice = parts.Byte();
    drive.Put("VOLTARY.SUM", parts.Next());
    drive.Put("VOLTARY.DTA", parts.Rest());

    fuzzing::CataloguerRun run(ReportKeys(choice % kReports));
    voltary::InstallReportOperations(run.cataloguer->operations);
    // On the screen in two of its modes, or printed to LPT1 in two formats.
    static const std::vector<std::string> kOptions[] = {
        {}, {"/CO"}, {"/R2", "/P2", "/NP"}, {"/R2", "/P0", "/SD", "/NP"}};
    run.Run(kOptions[choice / kReports % 4]);
    return 0;
}
