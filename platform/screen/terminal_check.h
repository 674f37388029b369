#pragma once

#include <string>

namespace dos {

// Why the terminal that TERM names cannot run a full-screen program (TERM unset, no
// terminfo entry, no cursor addressing, as with "dumb"), in one line; empty when it can.
// Looks only at terminfo: nothing is sent to the terminal.
std::string TerminalRefusal();

}  // namespace dos
