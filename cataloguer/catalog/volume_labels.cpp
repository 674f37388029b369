/*
 * Reads and writes the volume label of the catalog drive through extended-FCB calls, and runs the
 * dialogs around it. These are labelling a disk from the main menu, naming a disk for cataloging
 * with or without writing the label, and entering an alias that is never written to disk.
 * LabelDialog reads the label, asks for a non-blank name, and writes it unless it holds ? or *. It
 * then reads the label back and accepts the name only when the two match, asking again otherwise.
 * After a label change made outside cataloging, it hands over to VolumeRenameOffer so the summary
 * and catalog can follow the new name.
 */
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

// In the area the search fills, the label's characters start at byte 8 and run for 11.
constexpr std::size_t kFcbName = 8;
constexpr std::size_t kLabelLength = 11;

// Empty text counts as blank too.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' '; });
}

// The entry of a name of up to 11 characters that may not be blank: the complaint is
// shown, held and erased again until a name comes or Esc ends the entry.
EditResult NonBlankName(Console& console, const EditField& field, const std::string& initial,
                        int column, const std::string& complaint, int colour, int frequency) {
    // The complaint goes two rows below the field. It beeps, stays for 2 seconds, then is
    // overwritten with the same number of blanks before the entry is asked for again.
    for (;;) {
        EditResult edited = EditLine(console, field, initial);
        if (edited.escaped || !Blank(edited.text)) return edited;
        WriteIn(console, column, field.row + 2, colour, complaint);
        Beep(console, frequency, 250);
        Pause(console, 2000);
        WriteIn(console, column, field.row + 2, colour,
                Repeat(static_cast<int>(complaint.size()), ' '));
    }
}

}  // namespace

LabelReadResult LabelRead(Console& console, const RunSettings& settings) {
    LabelReadResult result;
    dos::ExtendedFcb transfer{};
    bool error = false;
    // FCB drive numbers count from 1, hence catalogDrive + 1. The all-? name matches whatever
    // label the disk has, and 0 means one was found.
    const std::uint8_t found = console.services.dos.FcbFindFirst(
        dos::LabelFcb(settings.catalogDrive + 1, "???????????"), transfer, error);
    // A nonzero result with the error flag is a read failure (ok stays false). Without the flag,
    // the disk simply has no label: ok, with raw and label left empty.
    if (found != 0) {
        if (error) {
            ShowMessage(console, 26, 10, console.config.colourMessage,
                        "Error Reading The Disk Label", 1000, 250, 2000);
            return result;
        }
        result.ok = true;
        return result;
    }
    // raw keeps the bytes as stored for display. label blanks control characters so it can be
    // compared and turned into a volume name.
    result.raw.assign(transfer.begin() + kFcbName, transfer.begin() + kFcbName + kLabelLength);
    result.label = result.raw;
    for (char& ch : result.label) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127) ch = ' ';
    }
    result.ok = true;
    return result;
}

bool LabelWrite(Cataloguer& cataloguer, const std::string& name, bool labelExists) {
    const int drive = cataloguer.settings.catalogDrive;
    // The label is written with the root of the catalog drive as the current directory. The start
    // directory is restored whether or not the write worked.
    bool ok = EnterDirectory(cataloguer, std::string(1, DriveLetter(drive)) + ":\\");
    if (ok) {
        dos::Dos& dos = cataloguer.services.dos;
        // The existing label is deleted before the create; the create's 0 means success.
        if (labelExists) dos.FcbDelete(dos::LabelFcb(drive + 1, "???????????"));
        ok = dos.FcbCreate(dos::LabelFcb(drive + 1, Fit(name, kLabelLength))) == 0;
    }
    ReturnToStartDirectory(cataloguer.services, cataloguer.start);
    if (!ok) {
        ShowMessage(cataloguer, 26, 10, cataloguer.config.colourMessage,
                    "Error Writing The Disk Label", 1000, 250, 2000);
    }
    return ok;
}

bool LabelDialog(Cataloguer& cataloguer, bool forCataloging, std::string& name) {
    const int prompt = cataloguer.config.colourPrompt;
    const int message = cataloguer.config.colourMessage;
    for (;;) {
        const LabelReadResult before = LabelRead(cataloguer, cataloguer.settings);
        if (!before.ok) return false;
        // oldName stays empty for an unlabelled disk. LabelWrite is then told there is nothing to
        // delete, and VolumeRenameOffer makes no offer.
        const std::string oldName = before.raw.empty() ? "" : VolumeName(before.label);
        ClearWorkWindow(cataloguer);
        WriteIn(cataloguer, 20, 9, prompt,
                std::string("Volume In Drive ") + DriveLetter(cataloguer.settings.catalogDrive) +
                    " " + (before.raw.empty() ? "Has No Label." : "Is " + before.raw));
        WriteIn(cataloguer, 20, 11, prompt, "Enter New Label Name ==>");
        const EditResult edited = NonBlankName(cataloguer, VolumeField(46, 11), "", 27,
                                               "Label Name Cannot Be Blank", message, 800);
        if (edited.escaped) return false;
        name = Fit(edited.text, kLabelLength);
        if (forCataloging) {
            WriteIn(cataloguer, 23, 13, prompt, "Write This Label To Disk? ");
            // Declining writes nothing but still returns true, so cataloging goes on under the
            // typed name.
            if (!AskYesNo(cataloguer, prompt, message, true)) return true;
        }
        // A name holding ? or * is not written. The read-back below then finds the old label, so
        // the name is refused as BAD LABEL NAME unless it matches the old label exactly.
        if (name.find_first_of("?*") == std::string::npos &&
            !LabelWrite(cataloguer, name, !oldName.empty())) {
            return false;
        }
        const LabelReadResult after = LabelRead(cataloguer, cataloguer.settings);
        if (!after.ok) return false;
        // name is already padded to 11, so the label read back is padded the same way before
        // comparing.
        if (Fit(after.label, kLabelLength) == name) {
            if (!forCataloging) VolumeRenameOffer(cataloguer, oldName, name);
            return true;
        }
        ShowMessage(cataloguer, 33, 10, message + 16, "BAD LABEL NAME", 600, 250, 2000);
    }
}

void LabelADisk(Cataloguer& cataloguer) {
    // The insert prompt appears when pauses are on or when the catalog drive is the one the
    // program started on; Esc there skips the dialog.
    if ((cataloguer.settings.pausesOn ||
         cataloguer.settings.catalogDrive == cataloguer.start.drive) &&
        !DiskInsertPrompt(cataloguer, cataloguer.settings.catalogDrive)) {
        return;
    }
    std::string name;
    // The name and result are not needed here. The label is already written, and any rename offer
    // is made inside the dialog.
    LabelDialog(cataloguer, false, name);
}

bool AliasPrompt(Console& console, const RunSettings& settings, std::string& volumeName) {
    const int prompt = console.config.colourPrompt;
    ClearWorkWindow(console);
    WriteIn(
        console, 20, 7, prompt,
        std::string("Volume In Drive ") + DriveLetter(settings.catalogDrive) + " Is " + volumeName);
    WriteIn(console, 2, 9, prompt,
            "Enter Label Name (Alias) For Cataloging Only (<Esc> Aborts) ==>");
    WriteIn(console, 5, 14, prompt,
            "The name you enter here for cataloging purposes will not be written");
    WriteIn(console, 5, 15, prompt,
            "to the disk.  It is therefore up to you to be sure and specify this");
    WriteIn(console, 5, 16, prompt,
            "name when re-cataloging this disk, otherwise duplication in the catalog");
    WriteIn(console, 5, 17, prompt, "file will occur.");
    // The entry starts from the current name without its padding; the answer is padded back to 11.
    const EditResult edited =
        NonBlankName(console, VolumeField(66, 9), Trim(volumeName), 27, "The name cannot be blank.",
                     console.config.colourMessage + 16, 1000);
    if (edited.escaped) return false;
    volumeName = Fit(edited.text, kLabelLength);
    return true;
}

bool DiskInsertPrompt(Console& console, int drive) {
    ClearWorkWindow(console);
    WriteIn(console, 12, 10, console.config.colourPrompt,
            std::string("Insert A Diskette In Drive ") + DriveLetter(drive) +
                " and Hit Any Key When Ready");
    const dos::Key key = ReadKey(console);
    // Any extended key counts as ready; only a plain Esc cancels.
    return key.extended || key.ch != dos::keys::kEsc;
}

}  // namespace voltary
