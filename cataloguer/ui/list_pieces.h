#pragma once

#include <cstdint>
#include <string_view>

#include "cataloguer/state/console.h"
#include "cataloguer/state/run_settings.h"

namespace voltary {

// The blinking messages of an empty result, with a beep and a 2-second wait.
void NoDiskettesCataloged(Console& console);
void NoRecordsFound(Console& console);

// The boxes on the frame's bottom line while a list is shown: page and records found.
void ListFooter(Console& console, int count);
// Leaves colourList as the text colour.
void ListPageNumber(Console& console, int page);
void EraseListFooter(Console& console);

// Scrolls the 15 list rows (screen rows 7-21) down (a blank line on top) or up.
void ListScroll(Console& console, bool down);

// A help line in the list help colours on row 19 of the work window, the window reaching
// down to screen row 24 meanwhile so that its last column does not scroll.
void ListHelpLine(Console& console, std::string_view text);

// The scroll bar in place of the frame's left line; its thumb position (1-15) lives in
// the state.
void DrawScrollBar(Console& console);
void SetScrollBar(Console& console, int current, int total, bool recompute);
// The entry that the thumb stands for.
int ScrollBarTarget(const Console& console, int total);
// The + and - keys: one place down or up, wrapping around.
void MoveScrollThumb(Console& console, bool down);
void RemoveScrollBar(Console& console);

// Called once per catalog record copied unchanged: every 30th call shows the next frame
// at column 35 of the cursor's line, when the status indicators are on.
void ProgressIndicator(Console& console, const RunSettings& settings);

}  // namespace voltary
