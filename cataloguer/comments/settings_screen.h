#pragma once

#include "cataloguer/comments/import_settings.h"
#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The settings screen of the comment import: reads the settings file (offering to create a
// missing one) and edits the fields, saving changes on the way out. True when F10 proceeds
// with settings that pass the checks; false after Esc.
bool ImportSettingsScreen(Cataloguer& cataloguer, ImportSettings& settings);

}  // namespace voltary
