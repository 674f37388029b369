/*
 * Reads keys until one answers the <Y/N> prompt, switching to the answer colour after each key so
 * that any echo is drawn in it.
 */
#include "cataloguer/ui/yes_no.h"

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"

namespace voltary {

bool AskYesNo(Console& console, int promptColour, int answerColour, bool echo) {
    SetTextColour(console, promptColour);
    console.services.screen.Write("<Y/N>");
    for (;;) {
        const dos::Key key = ReadKey(console);
        SetTextColour(console, answerColour);
        // Extended keys are skipped, and UpperKey lets y and n count as well.
        if (key.extended) continue;
        const std::uint8_t ch = UpperKey(key.ch);
        if (ch == 'Y') {
            if (echo) console.services.screen.Write(" YES");
            return true;
        }
        if (ch == 'N' || ch == dos::keys::kEsc) {
            if (echo) console.services.screen.Write(" NO");
            return false;
        }
    }
}

}  // namespace voltary
