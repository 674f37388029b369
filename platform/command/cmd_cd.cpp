#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {

// CD shows the current directory of a drive; CD path changes it (on its own drive only).
void CmdCd(CommandSession& session, std::string_view args) {
    const std::string_view path = TrimBlanks(args);
    if (path.empty() || IsDriveOnly(path)) {
        const int drive = DriveOf(session.dos, path);
        std::string directory;
        if (const Error error = session.dos.GetCurrentDirectory(drive + 1, directory);
            error != kOk) {
            session.Line(ErrorMessage(error));
            return;
        }
        session.Line(CurrentDirectoryOf(session.dos, drive));
        return;
    }
    const Error error = session.dos.ChangeDirectory(path);
    if (error == kInvalidDrive || error == kDriveNotReady) {
        session.Line(ErrorMessage(error));
    } else if (error != kOk) {
        session.Line("Invalid directory");
    }
}

}  // namespace dos
