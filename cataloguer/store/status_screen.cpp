#include "cataloguer/store/status_screen.h"

#include "cataloguer/store/disk_cache_control.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/report_titles.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

std::string OnOff(bool on) {
    return on ? "ON " : "OFF";
}

struct Place {
    int column, row;
};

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
    return {1, 1};
}

void FrameLine(Cataloguer& c, int row, char left, char right) {
    WriteAt(c, 1, row, left + Repeat(78, '\xCD') + right);
}

}  // namespace

std::string StatusFieldText(const Cataloguer& c, StatusField field) {
    const RunSettings& s = c.settings;
    switch (field) {
        case StatusField::kVolumeCount:
            return RightAligned(c.volumeCount, 4);
        case StatusField::kVolumesLeft:
            return RightAligned(c.config.maxDisks - c.volumeCount, 4);
        case StatusField::kAutoComments:
            return OnOff(s.autoComments) + (s.mainZipCommentCopy ? " Z" : "  ");
        case StatusField::kFileCount:
            return RightAligned(c.fileCount, 5);
        case StatusField::kFilesLeft:
            return RightAligned(c.config.maxFiles - c.fileCount, 5);
        case StatusField::kReportLocation: {
            static const char* const kNames[] = {"SCREEN", "LPT1  ", "LPT2  ", "DISK  ", "ASK ME"};
            return s.reportLocation >= 1 && s.reportLocation <= 5 ? kNames[s.reportLocation - 1]
                                                                  : "      ";
        }
        case StatusField::kCatalogDrive:
            return std::string(1, static_cast<char>('A' + s.catalogDrive)) + ":";
        case StatusField::kActiveCatalog:
            return Fit(s.activeCatalog, 8);
        case StatusField::kArchiveExtraction: {
            static const char* const kNames[] = {"OFF  ", "ON   ", "QUERY"};
            const int x = s.archiveExtraction;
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
            return RightAligned(c.sv.memory.FreeBytes(), 6);
    }
    return {};
}

void DrawStatusScreen(Cataloguer& c) {
    const VoltaryConfig& cf = c.config;
    dos::Screen& screen = c.sv.screen;
    HideCursor(c);
    if (!Monochrome(c) && cf.colourDisplay != 0) screen.SetBorder(cf.colourBorder);
    FullScreen(c);
    SetTextColour(c, 7);
    SetBackground(c, cf.colourBackground);
    screen.ClrScr();

    SetColours(c, cf.colourFrame, cf.colourBackground);
    FrameLine(c, 4, '\xC9', '\xBB');
    for (int row = 5; row <= 23; ++row) {
        WriteAt(c, 1, row, "\xBA");
        WriteAt(c, 80, row, "\xBA");
    }
    FrameLine(c, 24, '\xC8', '\xBC');
    WriteAt(c, 9, 4, "[            ]");
    WriteAt(c, 29, 4, "[                            ]");
    WriteAt(c, 63, 4, "[             ]");
    WriteAt(c, 20, 24, "[ Free:        ]");
    WriteAt(c, 37, 24, "[ Cache: ");
    SetColours(c, cf.colourStatusValue, cf.colourBackground);
    screen.Write(RightAligned(c.cacheKilobytes, 3));
    SetColours(c, cf.colourFrame, cf.colourBackground);
    screen.Write(" K ]");

    SetColours(c, cf.colourStatusLabel, cf.colourBackground);
    WriteAt(c, 1, 1, " Disks Cataloged:         Space Remaining:                Auto Comments:");
    WriteAt(c, 1, 2, " Files Cataloged:         Space Remaining:           Report Destination:");
    WriteAt(c, 1, 3, "   Catalog Drive:             Active File:           Archive Extraction:");
    WriteAt(c, 10, 4, " Pauses: ");
    WriteAt(c, 30, 4, " Report Type: ");
    WriteAt(c, 64, 4, " Aliases: ");

    SetColours(c, cf.colourVersionFg, cf.colourVersionBg);
    WriteAt(c, 2, 25, "    ORBELAN V" + std::string(kProgramVersion));
    WorkWindow(c);
}

void WriteStatusField(Cataloguer& c, StatusField field) {
    const Place place = PlaceOf(field);
    FullScreen(c);
    SetColours(c, c.config.colourStatusValue, c.config.colourBackground);
    WriteAt(c, place.column, place.row, StatusFieldText(c, field));
    WorkWindow(c);
}

void RefreshStatusValues(Cataloguer& c) {
    c.volumeCount = CountRecords(c, c.summaryPath, kSummaryRecordSize);
    c.fileCount = CountRecords(c, c.catalogPath, kCatalogRecordSize);
    for (StatusField field :
         {StatusField::kVolumeCount, StatusField::kVolumesLeft, StatusField::kAutoComments,
          StatusField::kFileCount, StatusField::kFilesLeft, StatusField::kReportLocation,
          StatusField::kCatalogDrive, StatusField::kActiveCatalog, StatusField::kArchiveExtraction,
          StatusField::kPauses, StatusField::kPrinterFormat, StatusField::kAliases,
          StatusField::kFreeMemory}) {
        WriteStatusField(c, field);
    }
}

void RefreshFreeMemory(Cataloguer& c) {
    // The free-memory figure is also refreshed from the buffered catalog access, which may
    // run while another window is current: keep that window.
    dos::Screen& screen = c.sv.screen;
    const int left = screen.WindowLeft(), top = screen.WindowTop();
    const int right = screen.WindowRight(), bottom = screen.WindowBottom();
    const int x = screen.WhereX(), y = screen.WhereY();
    const std::uint8_t attr = screen.TextAttr();
    WriteStatusField(c, StatusField::kFreeMemory);
    screen.Window(left, top, right, bottom);
    screen.GotoXY(x, y);
    screen.SetTextAttr(attr);
}

void RestoreScreen(Cataloguer& c) {
    EndDiskCache(c);
    FullScreen(c);
    if (!Monochrome(c)) c.sv.screen.SetBorder(0);
    SetTextColour(c, 7);
    SetBackground(c, 0);
    c.sv.screen.ClrScr();
    NormalCursor(c);
}

}  // namespace voltary
