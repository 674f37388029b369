#include "platform/command/builtins.h"

namespace dos {

// A drive up to the last drive becomes current even when it is not ready: the caller
// finds that out when it next reads the drive.
void ChangeDrive(CommandSession& session, int drive) {
    if (drive < 0 || drive > session.dos.LastDrive()) {
        session.Line(ErrorText(kInvalidDrive));
        return;
    }
    session.dos.SelectDisk(drive);
}

}  // namespace dos
