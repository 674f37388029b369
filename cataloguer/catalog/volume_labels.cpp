#include "cataloguer/catalog/volume_labels.h"

#include <algorithm>

#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/yes_no.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::size_t kFcbName = 8;
constexpr std::size_t kLabelLength = 11;

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' '; });
}

// The entry of a name of up to 11 characters that may not be blank: the complaint is
// shown, held and erased again until a name comes or Esc ends the entry.
EditResult NonBlankName(Cataloguer& c, const EditField& field, const std::string& initial,
                        int column, const std::string& complaint, int colour, int frequency) {
    for (;;) {
        EditResult edited = EditLine(c, field, initial);
        if (edited.escaped || !Blank(edited.text)) return edited;
        WriteIn(c, column, field.row + 2, colour, complaint);
        Beep(c, frequency, 250);
        Pause(c, 2000);
        WriteIn(c, column, field.row + 2, colour, Repeat(static_cast<int>(complaint.size()), ' '));
    }
}

}  // namespace

LabelReadResult LabelRead(Cataloguer& c) {
    LabelReadResult result;
    dos::ExtendedFcb transfer{};
    bool error = false;
    const std::uint8_t found = c.sv.dos.FcbFindFirst(
        dos::LabelFcb(c.settings.catalogDrive + 1, "???????????"), transfer, error);
    if (found != 0) {
        if (error) {
            ShowMessage(c, 26, 10, c.config.colourMessage, "Error Reading The Disk Label", 1000,
                        250, 2000);
            return result;
        }
        result.ok = true;
        return result;
    }
    result.raw.assign(transfer.begin() + kFcbName, transfer.begin() + kFcbName + kLabelLength);
    result.label = result.raw;
    for (char& ch : result.label) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127) ch = ' ';
    }
    result.ok = true;
    return result;
}

bool LabelWrite(Cataloguer& c, const std::string& name, bool labelExists) {
    const int drive = c.settings.catalogDrive;
    bool ok = EnterDirectory(c, std::string(1, DriveLetter(drive)) + ":\\");
    if (ok) {
        dos::Dos& dos = c.sv.dos;
        if (labelExists) dos.FcbDelete(dos::LabelFcb(drive + 1, "???????????"));
        ok = dos.FcbCreate(dos::LabelFcb(drive + 1, Fit(name, kLabelLength))) == 0;
    }
    ReturnToStartDirectory(c);
    if (!ok) {
        ShowMessage(c, 26, 10, c.config.colourMessage, "Error Writing The Disk Label", 1000, 250,
                    2000);
    }
    return ok;
}

bool LabelDialog(Cataloguer& c, bool forCataloging, std::string& name) {
    const int prompt = c.config.colourPrompt;
    const int message = c.config.colourMessage;
    for (;;) {
        const LabelReadResult before = LabelRead(c);
        if (!before.ok) return false;
        const std::string oldName = before.raw.empty() ? "" : VolumeName(before.label);
        ClearWorkWindow(c);
        WriteIn(c, 20, 9, prompt,
                std::string("Volume In Drive ") + DriveLetter(c.settings.catalogDrive) + " " +
                    (before.raw.empty() ? "Has No Label." : "Is " + before.raw));
        WriteIn(c, 20, 11, prompt, "Enter New Label Name ==>");
        const EditResult edited = NonBlankName(c, VolumeField(46, 11), "", 27,
                                               "Label Name Cannot Be Blank", message, 800);
        if (edited.escaped) return false;
        name = Fit(edited.text, kLabelLength);
        if (forCataloging) {
            WriteIn(c, 23, 13, prompt, "Write This Label To Disk? ");
            if (!AskYesNo(c, prompt, message, true)) return true;
        }
        if (name.find_first_of("?*") == std::string::npos &&
            !LabelWrite(c, name, !oldName.empty())) {
            return false;
        }
        const LabelReadResult after = LabelRead(c);
        if (!after.ok) return false;
        if (Fit(after.label, kLabelLength) == name) {
            if (!forCataloging) VolumeRenameOffer(c, oldName, name);
            return true;
        }
        ShowMessage(c, 33, 10, message + 16, "BAD LABEL NAME", 600, 250, 2000);
    }
}

void LabelADisk(Cataloguer& c) {
    if ((c.settings.pausesOn || c.settings.catalogDrive == c.startDrive) &&
        !DiskInsertPrompt(c, c.settings.catalogDrive)) {
        return;
    }
    std::string name;
    LabelDialog(c, false, name);
}

bool AliasPrompt(Cataloguer& c, std::string& volumeName) {
    const int prompt = c.config.colourPrompt;
    ClearWorkWindow(c);
    WriteIn(c, 20, 7, prompt,
            std::string("Volume In Drive ") + DriveLetter(c.settings.catalogDrive) + " Is " +
                volumeName);
    WriteIn(c, 2, 9, prompt, "Enter Label Name (Alias) For Cataloging Only (<Esc> Aborts) ==>");
    WriteIn(c, 5, 14, prompt,
            "The name you enter here for cataloging purposes will not be written");
    WriteIn(c, 5, 15, prompt,
            "to the disk.  It is therefore up to you to be sure and specify this");
    WriteIn(c, 5, 16, prompt,
            "name when re-cataloging this disk, otherwise duplication in the catalog");
    WriteIn(c, 5, 17, prompt, "file will occur.");
    const EditResult edited =
        NonBlankName(c, VolumeField(66, 9), Trim(volumeName), 27, "The name cannot be blank.",
                     c.config.colourMessage + 16, 1000);
    if (edited.escaped) return false;
    volumeName = Fit(edited.text, kLabelLength);
    return true;
}

bool DiskInsertPrompt(Cataloguer& c, int drive) {
    ClearWorkWindow(c);
    WriteIn(c, 12, 10, c.config.colourPrompt,
            std::string("Insert A Diskette In Drive ") + DriveLetter(drive) +
                " and Hit Any Key When Ready");
    const dos::Key key = ReadKey(c);
    return key.extended || key.ch != dos::keys::kEsc;
}

}  // namespace voltary
