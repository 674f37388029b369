#include "cataloguer/ui/yes_no.h"

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"

namespace voltary {

bool AskYesNo(Cataloguer& c, int promptColour, int answerColour, bool echo) {
    SetTextColour(c, promptColour);
    c.sv.screen.Write("<Y/N>");
    for (;;) {
        const dos::Key key = ReadKey(c);
        SetTextColour(c, answerColour);
        if (key.extended) continue;
        const std::uint8_t ch = UpperKey(key.ch);
        if (ch == 'Y') {
            if (echo) c.sv.screen.Write(" YES");
            return true;
        }
        if (ch == 'N' || ch == dos::keys::kEsc) {
            if (echo) c.sv.screen.Write(" NO");
            return false;
        }
    }
}

}  // namespace voltary
