#pragma once

#include <string_view>

#include "cataloguer/state/cataloguer.h"
#include "platform/screen/keyboard.h"

namespace voltary {

// Waits for one key.
dos::Key ReadKey(Cataloguer& c);
// True when a key is waiting and it is Esc; any other waiting key is taken and dropped.
bool EscPending(Cataloguer& c);

void Beep(Cataloguer& c, int frequency, int milliseconds);
// Shows the screen as it stands, then waits.
void Pause(Cataloguer& c, int milliseconds);

// Cursor shapes: the normal line, the insert block, and none.
void NormalCursor(Cataloguer& c);
void InsertCursor(Cataloguer& c);
void HideCursor(Cataloguer& c);

// The usual failure: work window cleared, the message at its place, a beep, a wait.
void ShowMessage(Cataloguer& c, int column, int row, int colour, std::string_view text,
                 int frequency, int milliseconds, int waitMilliseconds);
// A one-line notice of our own, centred on row 10 of the work window, with a short beep.
void ShowCentredNotice(Cataloguer& c, std::string_view text, int waitMilliseconds);

// Plain keys compared as typed; letters a-z upper-cased.
std::uint8_t UpperKey(std::uint8_t ch);

}  // namespace voltary
