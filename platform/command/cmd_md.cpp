/*
 * MD path creates one directory, and any failure gets one fixed message rather than the DOS error.
 */
#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {

void CmdMd(CommandSession& session, std::string_view args) {
    const std::string_view path = TrimBlanks(args);
    if (path.empty()) {
        session.Line("Required parameter missing");
        return;
    }
    if (session.dos.MakeDirectory(path) != kOk) session.Line("Unable to create directory");
}

}  // namespace dos
