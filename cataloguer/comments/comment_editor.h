#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The comment editor over the first indexCount entries of the record index table: every
// accepted comment is written straight back into the catalog file. With an empty table it
// returns at once, showing "NO FILES FOUND" when `reportEmpty` is set. Catalog A Disk calls
// it with `reportEmpty` false when autoComments is on.
void EditComments(Cataloguer& cataloguer, bool reportEmpty);

}  // namespace voltary
