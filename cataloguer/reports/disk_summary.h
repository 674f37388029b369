#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// "Show Disk Summary": one row per catalogued volume, browsed or printed.
void DiskSummary(Cataloguer& cataloguer, bool print);

}  // namespace voltary
