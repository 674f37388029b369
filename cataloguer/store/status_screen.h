#pragma once

#include <string>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The fields of the status area that change during a run.
enum class StatusField {
    kVolumeCount,
    kVolumesLeft,
    kAutoComments,  // with the main ZIP comment copy after it
    kFileCount,
    kFilesLeft,
    kReportLocation,
    kCatalogDrive,
    kActiveCatalog,
    kArchiveExtraction,  // with the comments of unextracted ZIPs after it
    kPauses,
    kPrinterFormat,
    kAliases,
    kFreeMemory,
};

// Frame, labels, boxes and the version line.
void DrawStatusScreen(Cataloguer& cataloguer);
// Counts both files (by opening them) and rewrites every value.
void RefreshStatusValues(Cataloguer& cataloguer);
void RefreshFreeMemory(Cataloguer& cataloguer);
// One value in its place and form, written on the full screen; back to the work window.
void WriteStatusField(Cataloguer& cataloguer, StatusField field);
// The text a field shows for the present state.
std::string StatusFieldText(const Cataloguer& cataloguer, StatusField field);

// The end of the program: full screen, black border, grey on black, cleared, normal cursor.
void RestoreScreen(Cataloguer& cataloguer);

}  // namespace voltary
