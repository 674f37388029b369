#pragma once

#include <cstdint>
#include <string_view>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The blinking messages of an empty result, with a beep and a 2-second wait.
void NoDiskettesCataloged(Cataloguer& c);
void NoRecordsFound(Cataloguer& c);

// The boxes on the frame's bottom line while a list is shown: page and records found.
void ListFooter(Cataloguer& c, int count);
// Leaves colourList as the text colour.
void ListPageNumber(Cataloguer& c, int page);
void EraseListFooter(Cataloguer& c);

// Scrolls the 15 list rows (screen rows 7-21) down (a blank line on top) or up.
void ListScroll(Cataloguer& c, bool down);

// A help line in the list help colours on row 19 of the work window, the window reaching
// down to screen row 24 meanwhile so that its last column does not scroll.
void ListHelpLine(Cataloguer& c, std::string_view text);

// The scroll bar in place of the frame's left line; its thumb position (1-15) lives in
// the state.
void DrawScrollBar(Cataloguer& c);
void SetScrollBar(Cataloguer& c, int current, int total, bool recompute);
// The entry that the thumb stands for.
int ScrollBarTarget(const Cataloguer& c, int total);
// The + and - keys: one place down or up, wrapping around.
void MoveScrollThumb(Cataloguer& c, bool down);
void RemoveScrollBar(Cataloguer& c);

// Called once per catalog record copied unchanged: every 30th call shows the next frame
// at column 35 of the cursor's line.
void ProgressIndicator(Cataloguer& c);

}  // namespace voltary
