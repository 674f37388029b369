#pragma once

#include "cataloguer/state/cataloguer.h"
#include "platform/drives/dos.h"

namespace voltary {

// The destination menu of ASK ME: 1 SCREEN, 2 LPT1, 3 LPT2, 4 DISK, or 0 for Esc.
int ChooseDestination(Cataloguer& c);

// The file name dialog of a disk report: proposes the catalog's ".LST" file, asks before
// overwriting, and asks again when the file cannot be created. True with `file` open on
// the new, empty file; false after Esc.
bool OpenReportFile(Cataloguer& c, dos::File& file);

}  // namespace voltary
