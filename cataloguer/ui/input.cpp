#include "cataloguer/ui/input.h"

#include "cataloguer/ui/colours.h"

namespace voltary {

dos::Key ReadKey(Cataloguer& c) {
    return c.sv.frontEnd.ReadKey();
}

bool EscPending(Cataloguer& c) {
    if (!c.sv.frontEnd.KeyPressed()) return false;
    const dos::Key key = c.sv.frontEnd.ReadKey();
    return !key.extended && key.ch == dos::keys::kEsc;
}

void Beep(Cataloguer& c, int frequency, int milliseconds) {
    // What the beep draws attention to is on the screen by then.
    c.sv.frontEnd.Flush();
    c.sv.sound.Beep(frequency, milliseconds);
}

void Pause(Cataloguer& c, int milliseconds) {
    // The delay service shows the screen before it waits.
    c.sv.delays.Delay(milliseconds);
}

void NormalCursor(Cataloguer& c) {
    if (Monochrome(c))
        c.sv.screen.SetCursorShape(11, 12);
    else
        c.sv.screen.SetCursorShape(6, 7);
}

void InsertCursor(Cataloguer& c) {
    if (Monochrome(c))
        c.sv.screen.SetCursorShape(7, 12);
    else
        c.sv.screen.SetCursorShape(4, 7);
}

void HideCursor(Cataloguer& c) {
    c.sv.screen.SetCursorShape(32, 7);
}

void ShowMessage(Cataloguer& c, int column, int row, int colour, std::string_view text,
                 int frequency, int milliseconds, int waitMilliseconds) {
    ClearWorkWindow(c);
    WriteIn(c, column, row, colour, text);
    Beep(c, frequency, milliseconds);
    Pause(c, waitMilliseconds);
}

void ShowCentredNotice(Cataloguer& c, std::string_view text, int waitMilliseconds) {
    ShowMessage(c, (78 - static_cast<int>(text.size())) / 2 + 1, 10, c.config.colourMessage, text,
                800, 250, waitMilliseconds);
}

std::uint8_t UpperKey(std::uint8_t ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

}  // namespace voltary
