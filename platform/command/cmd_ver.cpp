/*
 * Prints the version banner between two blank lines.
 */
#include "platform/command/builtins.h"

namespace dos {

void CmdVer(CommandSession& session, std::string_view) {
    session.Line();
    session.Line("Voltary DOS Version 5.00");
    session.Line();
}

}  // namespace dos
