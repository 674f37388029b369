#pragma once

#include <string>

#include "cataloguer/state/console.h"

namespace voltary {

// Settles the work files that an interrupted update leaves beside the catalog `name` of
// the catalog directory, when that catalog becomes active. A ".NEW" of whole records where
// the catalog file is missing (an older build deleted the catalog before renaming) becomes
// the catalog; one beside a catalog that holds records is an unfinished copy and goes, as
// do an unfinished summary work file and a sort work file ("SOWRK.$$$") in the catalog
// directory and the current one. A ".NEW" beside an empty catalog, or one of a broken
// size where the catalog is missing or empty, stays: it may be the only copy. Returns the
// line that tells the user what was done, "" when there is nothing to tell.
std::string RecoverCatalogFiles(Console& console, const std::string& name);

// Shows that line in the work window (nothing for "").
void ShowRecoveryNotice(Console& console, const std::string& notice);

}  // namespace voltary
