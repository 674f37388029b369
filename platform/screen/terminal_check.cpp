/*
 * Loads the terminfo entry that TERM names and checks that it can address the cursor, putting back
 * whatever terminal curses already had current.
 */
#include "platform/screen/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace dos {

std::string TerminalRefusal() {
    constexpr char kNeeded[] = ": a full-screen terminal is needed";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return std::string("TERM is not set") + kNeeded;
    // setupterm replaces cur_term, so the earlier one is kept here and put back at the end.
    TERMINAL* const previous = cur_term;
    int status = 0;
    std::string refusal;
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        refusal = "TERM=" + std::string(term) + " is not in the terminfo database";
    } else {
        char* const address = tigetstr("cup");
        // tigetstr gives null for an absent capability and -1 for a name that is not a string
        // capability.
        if (address == nullptr || address == reinterpret_cast<char*>(-1)) {
            refusal = "TERM=" + std::string(term) + " cannot move the cursor" + kNeeded;
        }
        del_curterm(cur_term);
    }
    set_curterm(previous);
    return refusal;
}

}  // namespace dos
