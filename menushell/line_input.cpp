#include "menushell/shell.h"

namespace qm {

std::string ReadInput(Shell& shell, std::size_t maxLength) {
    dos::Screen& screen = shell.services.screen;
    std::string text;
    for (;;) {
        const dos::Key key = shell.services.frontEnd.ReadKey();
        if (key.extended) continue;
        if (key.ch == dos::keys::kEnter) return text;
        if (key.ch == dos::keys::kEsc) return {};
        if (key.ch == dos::keys::kBackspace) {
            if (!text.empty()) {
                text.pop_back();
                screen.Write("\b \b");
            }
        } else if (key.ch >= 32 && text.size() < maxLength) {
            text += static_cast<char>(key.ch);
            screen.WriteChar(key.ch);
        }
    }
}

}  // namespace qm
