/*
 * Reads keys until Enter or Esc, keeping the typed text and its echo at the cursor in step.
 */
#include "platform/screen/line_input.h"

namespace dos {

std::string ReadTypedLine(Screen& screen, Keyboard& keyboard, std::size_t maxLength) {
    std::string text;
    for (;;) {
        const Key key = keyboard.ReadKey();
        if (key.extended) continue;
        if (key.ch == keys::kEnter) return text;
        if (key.ch == keys::kEsc) return {};
        if (key.ch == keys::kBackspace) {
            if (!text.empty()) {
                text.pop_back();
                // BS alone does not erase, so back, blank, back removes the echoed character.
                screen.Write("\b \b");
            }
        } else if (key.ch >= 32 && text.size() < maxLength) {
            text += static_cast<char>(key.ch);
            screen.WriteChar(key.ch);
        }
    }
}

}  // namespace dos
