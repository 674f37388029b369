/*
 * CLS clears the console only when output goes there; redirected, it writes nothing.
 */
#include "platform/command/builtins.h"

namespace dos {

void CmdCls(CommandSession& session, std::string_view) {
    if (session.out->IsConsole()) session.console.Clear();
}

}  // namespace dos
