/*
 * Carries out SET on the processor's own copy of the environment: with no name it lists every
 * entry, with a value it sets the variable, and with an empty value it removes the variable by
 * rebuilding the environment without it.
 */
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/command_text.h"
#include "platform/drives/dos_names.h"

namespace dos {

// SET lists the environment; SET NAME=value sets a variable (the name in capitals);
// SET NAME= removes it.
void CmdSet(CommandSession& session, std::string_view args) {
    std::string_view text = args;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (TrimBlanks(text).empty()) {
        for (const std::string& entry : session.environment.Entries()) session.Line(entry);
        return;
    }
    const std::size_t equals = text.find('=');
    // The name is everything before the first "=", trimmed and upper-cased, while the value keeps
    // its blanks: "path = x" gives PATH and " x".
    const std::string name = UpperAscii(TrimBlanks(text.substr(0, equals)));
    if (equals == std::string_view::npos || name.empty()) {
        session.Line("Syntax error");
        return;
    }
    const std::string_view value = text.substr(equals + 1);
    if (!value.empty()) {
        session.environment.Set(name, value);
        return;
    }
    std::vector<std::string> entries;
    for (const std::string& entry : session.environment.Entries()) {
        // Only entries starting with "NAME=" are dropped, so removing PATH leaves PATHEXT.
        if (entry.compare(0, name.size() + 1, name + "=") != 0) entries.push_back(entry);
    }
    session.environment = Environment(std::move(entries));
}

}  // namespace dos
