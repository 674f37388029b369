/*
 * RD path removes one directory; trying to remove the current directory gets its own DOS message,
 * and every other failure gets one fixed two-line message.
 */
#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {

void CmdRd(CommandSession& session, std::string_view args) {
    const std::string_view path = TrimBlanks(args);
    if (path.empty()) {
        session.Line("Required parameter missing");
        return;
    }
    const Error error = session.dos.RemoveDirectory(path);
    if (error == kRemoveCurrentDirectory) {
        session.Line(ErrorMessage(error));
    } else if (error != kOk) {
        session.Line("Invalid path, not directory,");
        session.Line("or directory not empty");
    }
}

}  // namespace dos
