#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// Fills the main menu's label, catalog and uncatalog entries and the drive letters.
void InstallCatalogOperations(MenuOperations& operations);

}  // namespace voltary
