#pragma once

#include <array>

#include "common/menu_record.h"
#include "platform/drives/dos.h"

namespace qm {

using voltary::MenuRecord;
using voltary::MenuText;

// Reads "qm.ini" from the current directory into records 1 to 10. A missing, unreadable
// or short file is no error: what could not be read stays as it was. False when there is
// no file to read.
bool LoadMenuFile(dos::Dos& dos, std::array<MenuRecord, 11>& menus);

}  // namespace qm
