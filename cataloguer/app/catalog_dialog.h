#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The result of choosing a catalog at start-up (catalog name "?").
enum class StartupChoice { kChosen, kNoChoice };

// Settings entry 2 and Alt-2: asks for a catalog name (or picks one from the list),
// creates missing files after asking, checks them against the configured maximums and
// makes the catalog active.
void ChooseCatalog(Cataloguer& cataloguer);

// Start-up with the catalog "?": the picker at once; kNoChoice when nothing was chosen
// (the program then ends).
StartupChoice ChooseStartupCatalog(Cataloguer& cataloguer);

}  // namespace voltary
