#pragma once

#include "cataloguer/state/catalog_tables.h"
#include "cataloguer/state/console.h"

namespace voltary {

// Catalogs written before member names were kept as DOS names may hold ZIP, LHarc and
// LArc members under lower-case names, which would no longer meet their upper-case
// successors in a merge. When the active catalog holds such records, this brings it to
// the rule once: names upper-cased, the records re-sorted into catalog order and written
// to the ".NEW" work file (comments and every other field kept), which then takes the
// catalog file's place; a one-line notice says so. On any failure the catalog stays as it
// was and the next activation tries again. Runs whenever a catalog becomes active.
void UpgradeMemberNames(Console& console, CatalogTables& tables);

}  // namespace voltary
