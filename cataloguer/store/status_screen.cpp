/*
 * Draws the status area around the work window and writes its values into it. DrawStatusScreen
 * lays down the frame, brackets, labels and version line, but no values. WriteStatusField then
 * places one value at PlaceOf's fixed full-screen spot, formatted by StatusFieldText, and always
 * returns to the work window inside the frame. RefreshStatusValues recounts the summary and
 * catalog files and rewrites all thirteen fields. RefreshFreeMemory rewrites only the memory
 * figure and restores whatever window, cursor and attribute were current. RestoreScreen ends the
 * cache and leaves a plain screen.
 */
#include "cataloguer/store/status_screen.h"

#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/report_titles.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// Both forms are three characters wide, so "OFF" written over "ON " leaves no stray letter.
std::string OnOff(bool on) {
    return on ? "ON " : "OFF";
}

struct Place {
    int column, row;
};

// Each place is a full-screen column and row just past its label or bracket. For example, "
// Pauses: " fills columns 10 to 18 of row 4, so the value starts at 19 and ends inside the bracket
// that closes at 22.
Place PlaceOf(StatusField field) {
    switch (field) {
        case StatusField::kVolumeCount:
            return {20, 1};
        case StatusField::kVolumesLeft:
            return {45, 1};
        case StatusField::kAutoComments:
            return {74, 1};
        case StatusField::kFileCount:
            return {19, 2};
        case StatusField::kFilesLeft:
            return {44, 2};
        case StatusField::kReportLocation:
            return {74, 2};
        case StatusField::kCatalogDrive:
            return {19, 3};
        case StatusField::kActiveCatalog:
            return {44, 3};
        case StatusField::kArchiveExtraction:
            return {74, 3};
        case StatusField::kPauses:
            return {19, 4};
        case StatusField::kPrinterFormat:
            return {44, 4};
        case StatusField::kAliases:
            return {74, 4};
        case StatusField::kFreeMemory:
            return {28, 24};
    }
    // Reached only for a value outside the enumeration.
    return {1, 1};
}

// One full row, columns 1 to 80: the left character, 78 copies of the fill character, then the
// right character.
void FrameLine(Console& console, int row, char left, char right) {
    WriteAt(console, 1, row, left + Repeat(78, '\xCD') + right);
}

}  // namespace

// Every value has a fixed width, so writing it in place fully covers the previous one. A setting
// out of its range shows blanks of that width instead of indexing past a name table.
std::string StatusFieldText(const Cataloguer& cataloguer, StatusField field) {
    const RunSettings& s = cataloguer.settings;
    switch (field) {
        case StatusField::kVolumeCount:
            return RightAligned(cataloguer.tables.volumeCount, 4);
        case StatusField::kVolumesLeft:
            // maxDisks 500 with 120 volumes recorded shows 380 in four columns.
            return RightAligned(cataloguer.config.maxDisks - cataloguer.tables.volumeCount, 4);
        case StatusField::kAutoComments:
            return OnOff(s.autoComments) + (s.mainZipCommentCopy ? " Z" : "  ");
        case StatusField::kFileCount:
            return RightAligned(cataloguer.tables.fileCount, 5);
        case StatusField::kFilesLeft:
            return RightAligned(cataloguer.config.maxFiles - cataloguer.tables.fileCount, 5);
        case StatusField::kReportLocation: {
            static const char* const kNames[] = {"SCREEN", "LPT1  ", "LPT2  ", "DISK  ", "ASK ME"};
            // reportLocation starts at 1 (kToScreen), so 4 (kToDisk) picks kNames[3], "DISK  ".
            return s.reportLocation >= 1 && s.reportLocation <= 5 ? kNames[s.reportLocation - 1]
                                                                  : "      ";
        }
        case StatusField::kCatalogDrive:
            // catalogDrive 0 gives "A:" and 1 gives "B:".
            return std::string(1, static_cast<char>('A' + s.catalogDrive)) + ":";
        case StatusField::kActiveCatalog:
            return Fit(s.activeCatalog, 8);
        case StatusField::kArchiveExtraction: {
            static const char* const kNames[] = {"OFF  ", "ON   ", "QUERY"};
            const int x = s.archiveExtraction;
            // Mode 2 shows "QUERY", followed by " Z" when the comments of unextracted ZIPs are
            // kept.
            return std::string(x >= 0 && x <= 2 ? kNames[x] : "     ") +
                   (s.zipCommentUnextracted ? " Z" : "  ");
        }
        case StatusField::kPauses:
            return OnOff(s.pausesOn);
        case StatusField::kPrinterFormat: {
            static const char* const kNames[] = {"STATISTICS    ", "COMMENTS      ",
                                                 "STATS+COMMENTS"};
            const int f = s.printerFormat;
            return f >= 0 && f <= 2 ? kNames[f] : Repeat(14, ' ');
        }
        case StatusField::kAliases:
            return OnOff(s.aliasesOn);
        case StatusField::kFreeMemory:
            return RightAligned(cataloguer.services.memory.FreeBytes(), 6);
    }
    return {};
}

// The border is set only on a colour display that is not monochrome. The clear runs after
// FullScreen, so the whole screen is wiped, and the final WorkWindow makes later output land
// inside the frame.
void DrawStatusScreen(Cataloguer& cataloguer) {
    const VoltaryConfig& cf = cataloguer.config;
    dos::Screen& screen = cataloguer.services.screen;
    HideCursor(cataloguer);
    if (!Monochrome(cataloguer) && cf.colourDisplay != 0) screen.SetBorder(cf.colourBorder);
    FullScreen(cataloguer);
    SetTextColour(cataloguer, 7);
    SetBackground(cataloguer, cf.colourBackground);
    screen.ClrScr();

    SetColours(cataloguer, cf.colourFrame, cf.colourBackground);
    FrameLine(cataloguer, 4, '\xC9', '\xBB');
    // Side bars at columns 1 and 80 on rows 5 to 23, the rows the work window occupies.
    for (int row = 5; row <= 23; ++row) {
        WriteAt(cataloguer, 1, row, "\xBA");
        WriteAt(cataloguer, 80, row, "\xBA");
    }
    FrameLine(cataloguer, 24, '\xC8', '\xBC');
    // The brackets go onto frame row 4 first; the labels written later at columns 10, 30 and 64
    // then sit inside them.
    WriteAt(cataloguer, 9, 4, "[            ]");
    WriteAt(cataloguer, 29, 4, "[                            ]");
    WriteAt(cataloguer, 63, 4, "[             ]");
    WriteAt(cataloguer, 20, 24, "[ Free:        ]");
    WriteAt(cataloguer, 37, 24, "[ Cache: ");
    // The cache size follows "[ Cache: " at the cursor, in the value colour, before the bracket
    // closes.
    SetColours(cataloguer, cf.colourStatusValue, cf.colourBackground);
    screen.Write(RightAligned(cataloguer.diskCache.kilobytes, 3));
    SetColours(cataloguer, cf.colourFrame, cf.colourBackground);
    screen.Write(" K ]");

    SetColours(cataloguer, cf.colourStatusLabel, cf.colourBackground);
    WriteAt(cataloguer, 1, 1,
            " Disks Cataloged:         Space Remaining:                Auto Comments:");
    WriteAt(cataloguer, 1, 2,
            " Files Cataloged:         Space Remaining:           Report Destination:");
    WriteAt(cataloguer, 1, 3,
            "   Catalog Drive:             Active File:           Archive Extraction:");
    WriteAt(cataloguer, 10, 4, " Pauses: ");
    WriteAt(cataloguer, 30, 4, " Report Type: ");
    WriteAt(cataloguer, 64, 4, " Aliases: ");

    SetColours(cataloguer, cf.colourVersionFg, cf.colourVersionBg);
    WriteAt(cataloguer, 2, 25, "    ORBELAN V" + std::string(kProgramVersion));
    WorkWindow(cataloguer);
}

// The full screen is needed because every place lies outside the work window.
void WriteStatusField(Cataloguer& cataloguer, StatusField field) {
    const Place place = PlaceOf(field);
    FullScreen(cataloguer);
    SetColours(cataloguer, cataloguer.config.colourStatusValue, cataloguer.config.colourBackground);
    WriteAt(cataloguer, place.column, place.row, StatusFieldText(cataloguer, field));
    WorkWindow(cataloguer);
}

// CountRecords treats a file that will not open as a run-time error, and it caps each count at
// 32767.
void RefreshStatusValues(Cataloguer& cataloguer) {
    cataloguer.tables.volumeCount =
        CountRecords(cataloguer.services.dos, cataloguer.tables.summaryPath, kSummaryRecordSize);
    cataloguer.tables.fileCount =
        CountRecords(cataloguer.services.dos, cataloguer.tables.catalogPath, kCatalogRecordSize);
    for (StatusField field :
         {StatusField::kVolumeCount, StatusField::kVolumesLeft, StatusField::kAutoComments,
          StatusField::kFileCount, StatusField::kFilesLeft, StatusField::kReportLocation,
          StatusField::kCatalogDrive, StatusField::kActiveCatalog, StatusField::kArchiveExtraction,
          StatusField::kPauses, StatusField::kPrinterFormat, StatusField::kAliases,
          StatusField::kFreeMemory}) {
        WriteStatusField(cataloguer, field);
    }
}

void RefreshFreeMemory(Cataloguer& cataloguer) {
    // The free-memory figure is also refreshed from the buffered catalog access, which may
    // run while another window is current: keep that window.
    dos::Screen& screen = cataloguer.services.screen;
    // WriteStatusField changes the window, cursor and colours, so all three are saved first and
    // put back afterwards.
    const int left = screen.WindowLeft(), top = screen.WindowTop();
    const int right = screen.WindowRight(), bottom = screen.WindowBottom();
    const int x = screen.WhereX(), y = screen.WhereY();
    const std::uint8_t attr = screen.TextAttr();
    WriteStatusField(cataloguer, StatusField::kFreeMemory);
    screen.Window(left, top, right, bottom);
    screen.GotoXY(x, y);
    screen.SetTextAttr(attr);
}

void RestoreScreen(Cataloguer& cataloguer) {
    // The cache is ended before the screen is reset.
    EndDiskCache(cataloguer.diskCache);
    FullScreen(cataloguer);
    // The border is reset only on a non-monochrome screen, matching the drawing code.
    if (!Monochrome(cataloguer)) cataloguer.services.screen.SetBorder(0);
    SetTextColour(cataloguer, 7);
    SetBackground(cataloguer, 0);
    cataloguer.services.screen.ClrScr();
    NormalCursor(cataloguer);
}

}  // namespace voltary
