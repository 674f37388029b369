#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The settings and toggles menu, until Esc.
void SettingsMenu(Cataloguer& cataloguer);

// Entries 1 and 3 to 9 change their setting and rewrite its status field; entry 2 runs
// the catalog dialog. Also reached from the main menu by Alt-1 to Alt-9.
void ApplySetting(Cataloguer& cataloguer, int entry);

}  // namespace voltary
