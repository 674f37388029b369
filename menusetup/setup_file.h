#pragma once

#include <array>
#include <string_view>

#include "common/menu_record.h"
#include "platform/drives/dos.h"

namespace qmsetup {

using voltary::kMenuRecords;
using voltary::kMenuRecordSize;
using voltary::MenuRecord;
using voltary::MenuText;

using SetupRecords = std::array<MenuRecord, kMenuRecords>;

// Every title, entry name 1 to 10 and command string 1 to 10 becomes ".".
void FillDots(SetupRecords& records);

// Reads "\qm.ini" of the current drive after making sure it can be renamed (to "ini.qm"
// in the current directory and back). False when it is missing or cannot be renamed.
// Only whole records are read; the others keep what they held.
bool LoadSetupFile(dos::Dos& dos, SetupRecords& records);

// Writes the ten records to "qm.ini" in the current directory (or to `path`), replacing
// any file there atomically (through a work file): a failure, returned as its DOS error,
// keeps the old file.
dos::Error SaveSetupFile(dos::Dos& dos, const SetupRecords& records,
                         std::string_view path = "qm.ini");

// `qmsetup /NEW`: when "\qm.ini" of the current drive does not exist yet, writes a first
// one there: ten records of "." with the command area white on red and files sorted by
// name. An existing file is left as it is.
void CreateFirstSetupFile(dos::Dos& dos);

}  // namespace qmsetup
