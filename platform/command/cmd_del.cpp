#include <algorithm>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/command_text.h"
#include "platform/drives/dos_names.h"

namespace dos {
namespace {

// "Are you sure (Y/N)?" until Y or N; the end of the input counts as N.
bool Confirmed(CommandSession& session) {
    session.Line("All files in directory will be deleted!");
    for (;;) {
        session.Write("Are you sure (Y/N)?");
        std::uint8_t answer = 0;
        if (!session.in->ReadChar(answer)) {
            session.Line();
            return false;
        }
        if (answer >= 32) session.Write(std::string(1, static_cast<char>(answer)));
        session.Line();
        if (answer == 'Y' || answer == 'y') return true;
        if (answer == 'N' || answer == 'n') return false;
    }
}

}  // namespace

// DEL pattern: every plain file that matches (a directory means all its files); a
// read-only file is refused with "Access denied" and the others go on.
void CmdDel(CommandSession& session, std::string_view args) {
    std::vector<std::string> parameters = Parameters(args);
    TakeSwitches(parameters);
    if (parameters.empty()) {
        session.Line("Required parameter missing");
        return;
    }
    const std::string pattern = SearchPattern(session.dos, parameters[0]);
    const std::string directory = pattern.substr(0, NameStart(pattern));
    const FcbName form = FcbForm(pattern.substr(NameStart(pattern)));
    if (std::all_of(form.begin(), form.end(), [](char c) { return c == '?'; }) &&
        !Confirmed(session)) {
        return;
    }
    std::vector<std::string> names;
    FindData found;
    Error error = session.dos.FindFirst(pattern, 0, found);
    if (error != kOk) {
        session.Line(ErrorMessage(error));
        return;
    }
    for (; error == kOk; error = session.dos.FindNext(found)) names.push_back(found.name);
    for (const std::string& name : names) {
        if (const Error failed = session.dos.Delete(directory + name); failed != kOk) {
            session.Line(ErrorMessage(failed));
        }
    }
}

}  // namespace dos
