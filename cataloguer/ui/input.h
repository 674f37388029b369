#pragma once

#include <string_view>

#include "cataloguer/state/console.h"
#include "platform/screen/keyboard.h"

namespace voltary {

// Waits for one key.
dos::Key ReadKey(Console& console);
// True when a key is waiting and it is Esc; any other waiting key is taken and dropped.
bool EscPending(Console& console);

void Beep(Console& console, int frequency, int milliseconds);
// Shows the screen as it stands, then waits.
void Pause(Console& console, int milliseconds);

// Cursor shapes: the normal line, the insert block, and none.
void NormalCursor(Console& console);
void InsertCursor(Console& console);
void HideCursor(Console& console);

// The usual failure: work window cleared, the message at its place, a beep, a wait.
void ShowMessage(Console& console, int column, int row, int colour, std::string_view text,
                 int frequency, int milliseconds, int waitMilliseconds);
// A one-line notice of our own, centred on row 10 of the work window, with a short beep.
void ShowCentredNotice(Console& console, std::string_view text, int waitMilliseconds);

// Plain keys compared as typed; letters a-z upper-cased.
std::uint8_t UpperKey(std::uint8_t ch);

}  // namespace voltary
