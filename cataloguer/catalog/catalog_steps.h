#pragma once

#include <string>
#include <string_view>

#include "cataloguer/state/cataloguer.h"
#include "cataloguer/ui/line_editor.h"
#include "common/text_forms.h"

namespace voltary {

// The helpers that labelling, scanning and merging share.

// "A" for drive 0.
char DriveLetter(int drive);

// Makes "X:\PATH" current, drive included, as the scan and the label writer need it:
// the archive readers and the directory search work in the current directory.
bool EnterDirectory(Console& console, std::string_view path);

// A volume name as the catalog keeps it: cut or blank-padded to 11, letters a to z raised.
std::string VolumeName(std::string_view text);

// The entry field of a volume name at (column, row): 11 characters, upper-cased, Esc allowed.
EditField VolumeField(int column, int row);

// The last summary entry (0-based) that holds the volume name, or -1.
int LastVolumeEntry(const CatalogTables& tables, const std::string& name);

// Sorts the summary table by volume label with the external sort (30-byte items) and
// rewrites the summary file.
void SortAndWriteSummary(Cataloguer& cataloguer);
// The same on a cleared work window under "UPDATING SUMMARY FILE".
void RewriteSummaryFile(Cataloguer& cataloguer);

// The screen of a catalog pass: the work window in the list heading colours with the
// title line and the column heading, then the list area (screen rows 8-23) in colourList.
void CatalogPassScreen(Console& console, const std::string& title);

// Today's date from DOS as a packed date-time with time 0.
std::uint32_t TodayPacked(const Console& console);

// The list area of a catalog pass (screen rows 8-23) in colourList; the cursor at its top.
void ListArea(Console& console);

}  // namespace voltary
