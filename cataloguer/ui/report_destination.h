#pragma once

#include <string_view>

#include "cataloguer/state/console.h"
#include "platform/drives/dos.h"

namespace voltary {

// The destination menu of ASK ME: 1 SCREEN, 2 LPT1, 3 LPT2, 4 DISK, or 0 for Esc.
int ChooseDestination(Console& console);

// The file name dialog of a disk report: proposes the catalog's ".LST" file (catalogName
// in the catalog directory), asks before
// overwriting, and asks again when the file cannot be created. True with `file` open on
// the new, empty file; false after Esc.
bool OpenReportFile(Console& console, std::string_view catalogName, dos::File& file);

}  // namespace voltary
