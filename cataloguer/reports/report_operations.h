#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The searches, lists, sorted reports and the disk summary behind the main menu's report
// entries.
void InstallReportOperations(MenuOperations& operations);

}  // namespace voltary
