#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// "Show All Files": the sort-report menu until Esc, each report to the settled destination.
void SortedListings(Cataloguer& cataloguer);

}  // namespace voltary
