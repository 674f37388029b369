#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {

// ECHO alone tells the state; ECHO ON and ECHO OFF set it; "ECHO." writes an empty line.
void CmdEcho(CommandSession& session, std::string_view args) {
    if (args.empty()) {
        session.Line(session.echo ? "ECHO is on" : "ECHO is off");
        return;
    }
    const char delimiter = args.front();
    const std::string_view text = args.substr(1);
    if (delimiter != ' ' && delimiter != '\t') {
        session.Line(text);
        return;
    }
    const std::string_view word = TrimBlanks(text);
    if (word.empty()) {
        session.Line(session.echo ? "ECHO is on" : "ECHO is off");
    } else if (EqualsIgnoreCase(word, "ON")) {
        session.echo = true;
    } else if (EqualsIgnoreCase(word, "OFF")) {
        session.echo = false;
    } else {
        session.Line(text);
    }
}

}  // namespace dos
