#pragma once

#include <string>

#include "lister/command_line.h"
#include "lister/report_output.h"
#include "platform/drives/dos.h"
#include "platform/system/clock.h"
#include "platform/system/memory_budget.h"

namespace volview {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;     // usage, nothing to do, memory, sort error
inline constexpr int kExitFileError = 2;  // catalog or summary file

// The lister's one state object, owned by main.
struct Lister {
    Lister(const ListerOptions& chosen, dos::Dos& dosServices, dos::MemoryBudget& budget,
           const dos::Clock& dosClock, ReportOutput& output)
        : options(chosen), dos(dosServices), memory(budget), clock(dosClock), out(output) {}

    ListerOptions options;
    std::string catalogPath;  // catalog directory + base name + ".DTA"
    std::string summaryPath;  // the same with ".SUM"
    dos::Dos& dos;
    dos::MemoryBudget& memory;
    const dos::Clock& clock;
    ReportOutput& out;
    dos::MemoryBlock readBuffer;  // the catalog read buffer, reserved for the whole run
};

// The catalog and summary file names from the catalog directory ("" = the current one).
void SetCatalogFiles(Lister& lister, std::string catalogDirectory);

// Writes the report that the options choose; returns the exit code.
int RunLister(Lister& lister);

void WriteUsage(ReportOutput& out);

}  // namespace volview
