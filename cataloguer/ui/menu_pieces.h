#pragma once

#include <string_view>

#include "cataloguer/state/console.h"

namespace voltary {

// One menu entry in the work window: the key box " " + key + " " (keys are 3 characters)
// and then "  " + text.
void MenuEntry(Console& console, int column, int row, std::string_view key, std::string_view text);

// The blinking triangles on the first and fifth column of a key box; off writes blanks.
void SelectionMarkers(Console& console, int column, int row, bool on);

// "Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option".
void MenuHelpLine(Console& console, int row);

// A menu title in the title colours.
void MenuTitle(Console& console, int column, int row, std::string_view title);

// "Hit <Esc> To Abort", the first word in `hitColour`.
void EscToAbortLine(Console& console, int column, int row, int hitColour);

}  // namespace voltary
