/*
 * The PAUSE prompt waits for one character and ends the line; the end of the input simply lets it
 * go on.
 */
#include "platform/command/builtins.h"

namespace dos {

void PauseForKey(CommandSession& session) {
    session.Write("Press any key to continue . . .");
    std::uint8_t ch = 0;
    session.in->ReadChar(ch);
    session.Line();
}

void CmdPause(CommandSession& session, std::string_view) {
    PauseForKey(session);
}

}  // namespace dos
