/*
 * EXIT only sets the session's exit flag; REM does nothing.
 */
#include "platform/command/builtins.h"

namespace dos {

void CmdExit(CommandSession& session, std::string_view) {
    session.exit = true;
}

void CmdRem(CommandSession&, std::string_view) {}

}  // namespace dos
