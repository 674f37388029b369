/*
 * Implements REN. Each name matched by the source pattern is renamed in the same directory to a
 * name built by ApplyNamePattern from the second parameter. All matches are gathered before any
 * rename, so a renamed file is not found again by the same search. The failure message is shown
 * once at the end.
 */
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/command_text.h"
#include "platform/drives/dos_names.h"

namespace dos {

// Both the pattern and the name are put in 11-character form (8 base, 3 extension). Trailing
// blanks are then trimmed, and the dot is added only when an extension remains: "B?ZZ" applied to
// "ABC.TXT" gives "BBZZ".
std::string ApplyNamePattern(std::string_view pattern, std::string_view name) {
    const FcbName form = FcbForm(pattern);
    const FcbName source = FcbForm(name);
    std::string base, extension;
    for (std::size_t i = 0; i < 11; ++i) {
        const char c = form[i] == '?' ? source[i] : form[i];
        (i < 8 ? base : extension) += c;
    }
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!extension.empty() && extension.back() == ' ') extension.pop_back();
    return extension.empty() ? base : base + "." + extension;
}

// REN old new: the files that match `old` get names made from the pattern `new` in the
// same directory.
void CmdRen(CommandSession& session, std::string_view args) {
    const std::vector<std::string> parameters = Parameters(args);
    if (parameters.size() < 2) {
        session.Line("Required parameter missing");
        return;
    }
    // The new name must be a bare name, with no drive or directory, so a file stays where it is.
    if (parameters.size() > 2 || NameStart(parameters[1]) != 0) {
        session.Line("Invalid parameter");
        return;
    }
    const std::string& source = parameters[0];
    const std::string directory = source.substr(0, NameStart(source));
    std::vector<std::string> names;
    FindData found;
    for (Error error = session.dos.FindFirst(source, 0, found); error == kOk;
         error = session.dos.FindNext(found)) {
        names.push_back(found.name);
    }
    // No match counts as failure; a failed rename does not stop the others, and one message covers
    // all failures.
    bool failed = names.empty();
    for (const std::string& name : names) {
        const std::string target = ApplyNamePattern(parameters[1], name);
        if (session.dos.Rename(directory + name, directory + target) != kOk) failed = true;
    }
    if (failed) session.Line("Duplicate file name or file not found");
}

}  // namespace dos
