/*
 * Thin helpers over the console's services for keys, beeps, waits and cursor shapes, plus a
 * message sequence built on the colour helpers. ShowMessage clears the work window, writes, beeps
 * and waits, and ShowCentredNotice works out a centring column and then calls it. Cursor shapes
 * are chosen through Monochrome, so one call suits either display.
 */
#include "cataloguer/ui/input.h"

#include "cataloguer/ui/colours.h"

namespace voltary {

dos::Key ReadKey(Console& console) {
    return console.services.frontEnd.ReadKey();
}

bool EscPending(Console& console) {
    if (!console.services.frontEnd.KeyPressed()) return false;
    // The waiting key is read whether or not it is Esc, so any other key typed meanwhile is
    // consumed.
    const dos::Key key = console.services.frontEnd.ReadKey();
    return !key.extended && key.ch == dos::keys::kEsc;
}

void Beep(Console& console, int frequency, int milliseconds) {
    // What the beep draws attention to is on the screen by then.
    console.services.frontEnd.Flush();
    console.services.sound.Beep(frequency, milliseconds);
}

void Pause(Console& console, int milliseconds) {
    // The delay service shows the screen before it waits.
    console.services.delays.Delay(milliseconds);
}

void NormalCursor(Console& console) {
    // The two display kinds take different shape arguments for the same line cursor.
    if (Monochrome(console))
        console.services.screen.SetCursorShape(11, 12);
    else
        console.services.screen.SetCursorShape(6, 7);
}

void InsertCursor(Console& console) {
    if (Monochrome(console))
        console.services.screen.SetCursorShape(7, 12);
    else
        console.services.screen.SetCursorShape(4, 7);
}

void HideCursor(Console& console) {
    console.services.screen.SetCursorShape(32, 7);
}

void ShowMessage(Console& console, int column, int row, int colour, std::string_view text,
                 int frequency, int milliseconds, int waitMilliseconds) {
    ClearWorkWindow(console);
    WriteIn(console, column, row, colour, text);
    Beep(console, frequency, milliseconds);
    Pause(console, waitMilliseconds);
}

void ShowCentredNotice(Console& console, std::string_view text, int waitMilliseconds) {
    // This centres the text in the 78-column work window: a 20-character text starts at (78 - 20)
    // / 2 + 1 = 30.
    ShowMessage(console, (78 - static_cast<int>(text.size())) / 2 + 1, 10,
                console.config.colourMessage, text, 800, 250, waitMilliseconds);
}

std::uint8_t UpperKey(std::uint8_t ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

}  // namespace voltary
