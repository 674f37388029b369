#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// A cell of the catalog grid: column 0-7, row 1-16; it holds name column * 16 + row.
struct GridCell {
    int column = 0;
    int row = 1;
    bool operator==(const GridCell&) const = default;
};

// Where an arrow key (scan code) moves the highlight in a grid of `count` names.
GridCell MoveGridHighlight(GridCell at, int count, std::uint8_t scan);

// Up to 128 names of "*.SUM" files of the current directory, in directory order, sorted
// by selection sort.
std::vector<std::string> CatalogNames(Console& console);

// Lists the catalogs of the catalog directory and lets the user pick one. False when the
// directory cannot be entered. `name` gets the choice; it keeps its value after Esc or
// when there is no catalog.
bool CatalogPicker(Cataloguer& cataloguer, std::string& name);

}  // namespace voltary
