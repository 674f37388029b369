// libFuzzer target: a catalog and a summary file of any bytes and any length, with a lister
// command line of any bytes, reported as volview reports them (to /dev/null). The input is
// a choice byte (unused), the command line, the summary file, and the rest is the catalog
// (fuzzing::Parts). Every report ends with one of the lister's exit codes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lister/lister.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/system/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzDrive& drive = fuzzing::FuzzDrive::Get();
    drive.Clear();
    fuzzing::Parts parts(data, size);
    parts.Byte();
    const std::string commandLine(parts.Next());
    drive.Put("VOLTARY.SUM", parts.Next());
    drive.Put("VOLTARY.DTA", parts.Rest());

    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    if (nowhere == nullptr) std::abort();
    volview::ReportOutput out(nowhere);
    volview::ListerOptions options;
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start <= commandLine.size();) {
        std::size_t end = commandLine.find(' ', start);
        if (end == std::string::npos) end = commandLine.size();
        if (end > start) arguments.push_back(commandLine.substr(start, end - start));
        start = end + 1;
    }
    if (volview::ParseCommandLine(arguments, options) != volview::ParseResult::kRun) return 0;
    if (options.catalogName.size() > 8) std::abort();

    dos::MemoryBudget memory(dos::MemoryBudget::kDefaultBytes);
    const dos::FixedClock clock(dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0});
    volview::Lister lister(options, drive.Dos(), memory, clock, out);
    volview::SetCatalogFiles(lister, "");
    const int code = volview::RunLister(lister);
    if (code != volview::kExitDone && code != volview::kExitFailed &&
        code != volview::kExitFileError) {
        std::abort();
    }
    if (memory.FreeBytes() != dos::MemoryBudget::kDefaultBytes) std::abort();
    return 0;
}
