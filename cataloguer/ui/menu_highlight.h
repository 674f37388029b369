#pragma once

#include <cstdint>
#include <span>

namespace voltary {

// Where an arrow key (scan code) moves the highlight of a menu with entries 1 to
// readingOrder.size(): Up and Down in number order, Left and Right in reading order (row
// by row across the columns), all wrapping around. Other keys leave it.
int MoveMenuHighlight(int at, std::uint8_t scan, std::span<const int> readingOrder);

}  // namespace voltary
