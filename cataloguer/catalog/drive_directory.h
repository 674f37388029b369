#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// A drive letter on the main menu: the files of that disk (archive members and automatic
// comments included) in the list screen, through a ".DIR" file of their own; the catalog,
// the summary file and the settings stay as they were.
void DriveDirectoryShow(Cataloguer& cataloguer, int drive);

}  // namespace voltary
