#pragma once

#include <string>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The label of the disk in catalogDrive.
struct LabelReadResult {
    bool ok = false;
    std::string raw;    // the 11 characters as DOS keeps them, for display; "" for no label
    std::string label;  // the same with characters 0-31 and 127 blanked; "" for no label
};

LabelReadResult LabelRead(Console& console, const RunSettings& settings);

// Writes `name` (cut or padded to 11) as the label of the disk in catalogDrive, deleting
// the old one first when `labelExists`. False after the writing error was shown.
bool LabelWrite(Cataloguer& cataloguer, const std::string& name, bool labelExists);

// Asks for a new label and writes it. For cataloging, the user may decline the writing and
// catalogue under the typed name. True with `name` (padded to 11) unless Esc or a failure
// ended it.
bool LabelDialog(Cataloguer& cataloguer, bool forCataloging, std::string& name);

// Main menu entry 3.
void LabelADisk(Cataloguer& cataloguer);

// Asks for the name to catalogue under, starting from `volumeName`; false on Esc.
bool AliasPrompt(Console& console, const RunSettings& settings, std::string& volumeName);

// Offers to rename the volume in the summary and catalog files after a label change.
void VolumeRenameOffer(Cataloguer& cataloguer, const std::string& oldName,
                       const std::string& newName);

// "Insert A Diskette In Drive X and Hit Any Key When Ready"; false on Esc.
bool DiskInsertPrompt(Console& console, int drive);

}  // namespace voltary
