/*
 * Carries out VOL. ReadVolumeLabel finds a drive's label with an FCB search for label entries, and
 * CmdVol checks the drive argument and then prints the label or says there is none.
 */
#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {

Error ReadVolumeLabel(Dos& dos, int drive, std::string& label) {
    label.clear();
    ExtendedFcb transfer{};
    bool failed = false;
    const std::uint8_t result =
        dos.FcbFindFirst(LabelFcb(drive + 1, "???????????"), transfer, failed);
    // A failed search counts as a missing file when the drive is ready, and as a not-ready drive
    // otherwise.
    if (failed) return dos.DriveReady(drive) ? kFileNotFound : kDriveNotReady;
    // A nonzero result without failure means no label was found, which is success with an empty
    // label.
    if (result != 0) return kOk;
    // The label is the 11 bytes from offset 8 of the extended FCB, name and extension run together
    // and padded with blanks, which are stripped.
    label.assign(transfer.begin() + 8, transfer.begin() + 19);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return kOk;
}

void CmdVol(CommandSession& session, std::string_view args) {
    const std::string_view path = TrimBlanks(args);
    // Only no argument or a bare "X:" is accepted, so "C:\" is an invalid drive.
    if (!path.empty() && !IsDriveOnly(path)) {
        session.Line(ErrorText(kInvalidDrive));
        return;
    }
    const int drive = DriveOf(session.dos, path);
    // DriveOf does not check the letter, so drives past LastDrive are refused here.
    if (drive > session.dos.LastDrive()) {
        session.Line(ErrorText(kInvalidDrive));
        return;
    }
    std::string label;
    if (const Error error = ReadVolumeLabel(session.dos, drive, label); error != kOk) {
        session.Line(ErrorMessage(error));
        return;
    }
    const std::string letter(1, static_cast<char>('A' + drive));
    session.Line();
    if (label.empty()) {
        session.Line(" Volume in drive " + letter + " has no label");
    } else {
        session.Line(" Volume in drive " + letter + " is " + label);
    }
}

}  // namespace dos
