/*
 * Carries out TYPE: it opens one named file through DOS and copies it to the command's output in
 * blocks of 4096 bytes.
 */
#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {

// TYPE writes a file as it is, up to its end or a Ctrl-Z.
void CmdType(CommandSession& session, std::string_view args) {
    const std::string_view path = TrimBlanks(args);
    if (path.empty()) {
        session.Line("Required parameter missing");
        return;
    }
    // Wildcards are refused before any open is tried.
    if (HasWildcards(path)) {
        session.Line("Invalid filename or file not found");
        return;
    }
    File file;
    if (const Error error = session.dos.Open(path, OpenMode::kRead, 1, file); error != kOk) {
        session.Line(ErrorMessage(error));
        return;
    }
    char buffer[4096];
    for (;;) {
        std::int32_t done = 0;
        // A read error and the end of the file both end the copy without a message.
        if (file.Read(buffer, sizeof buffer, done) != kOk || done == 0) break;
        const std::string_view block(buffer, static_cast<std::size_t>(done));
        // Only the text before a Ctrl-Z is written, and nothing after it is read. With no Ctrl-Z,
        // substr keeps the whole block.
        const std::size_t end = block.find('\x1A');
        session.Write(block.substr(0, end));
        if (end != std::string_view::npos) break;
    }
}

}  // namespace dos
