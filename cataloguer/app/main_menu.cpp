#include "cataloguer/app/main_menu.h"

#include <array>
#include <string>

#include "cataloguer/app/catalog_dialog.h"
#include "cataloguer/app/dos_shell.h"
#include "cataloguer/app/settings_menu.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/menu_highlight.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/report_destination.h"

namespace voltary {
namespace {

constexpr std::array<int, 14> kReadingOrder = {1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13, 7, 14};

enum class After { kStay, kRedraw, kLeave };

char DriveLetter(int drive) {
    return static_cast<char>('A' + drive);
}

void Markers(Cataloguer& c, int entry, bool on) {
    if (entry <= 7)
        SelectionMarkers(c, 3, 2 * entry + 3, on);
    else
        SelectionMarkers(c, 39, 2 * entry - 11, on);
}

void DrawMainMenu(Cataloguer& c) {
    ClearWorkWindow(c);
    MenuTitle(c, 20, 2, "   * * *   M A I N   M E N U   * * *   ");
    MenuEntry(c, 3, 5, " 1 ", "Set Drive For Cataloging");
    MenuEntry(c, 3, 7, " 2 ", "Settings And Toggles Menu");
    MenuEntry(c, 3, 9, " 3 ", "Label A Disk");
    MenuEntry(c, 3, 11, " 4 ", "Catalog A Disk");
    MenuEntry(c, 3, 13, " 5 ", "UnCatalog A Disk");
    MenuEntry(c, 3, 15, "F1 ", "Add/Change File Comments");
    MenuEntry(c, 3, 17, std::string("A-") + DriveLetter(c.lastDrive),
              "Directory of Specified Drive");
    MenuEntry(c, 39, 5, " 6 ", "Show Disk Summary");
    MenuEntry(c, 39, 7, " 7 ", "Show Files For A Volume");
    MenuEntry(c, 39, 9, " 8 ", "Show Files For An Archive File");
    MenuEntry(c, 39, 11, " 9 ", "Show Files By DOS Wildcard");
    MenuEntry(c, 39, 13, " 0 ", "Show All Files");
    MenuEntry(c, 39, 15, "F2 ", "Show Files By Comment");
    MenuEntry(c, 39, 17, "Esc", "Exit To DOS");
    MenuHelpLine(c, 19);
    Markers(c, c.mainHighlight, true);
}

// The key that Enter stands for on each entry.
dos::Key KeyOfEntry(const Cataloguer& c, int entry) {
    if (entry <= 5) return dos::Key{static_cast<std::uint8_t>('0' + entry), false, 0};
    switch (entry) {
        case 6:
            return dos::Extended(dos::keys::kF1);
        case 7:
            return dos::Key{static_cast<std::uint8_t>(DriveLetter(c.settings.catalogDrive)), false,
                            0};
        case 12:
            return dos::Key{'0', false, 0};
        case 13:
            return dos::Extended(dos::keys::kF2);
        case 14:
            return dos::Key{dos::keys::kEsc, false, 0};
        default:
            return dos::Key{static_cast<std::uint8_t>('6' + entry - 8), false, 0};
    }
}

void Run(Cataloguer& c, const std::function<void(Cataloguer&)>& operation) {
    if (operation) operation(c);
}

After ExtendedKey(Cataloguer& c, std::uint8_t scan) {
    MenuOperations& ops = c.operations;
    if (scan >= dos::keys::kAlt1 && scan <= dos::keys::kAlt9) {
        const int entry = scan - dos::keys::kAlt1 + 1;
        ApplySetting(c, entry);
        return entry == 2 ? After::kRedraw : After::kStay;
    }
    switch (scan) {
        case dos::keys::kF1:
            c.mainHighlight = 6;
            Run(c, ops.fileComments);
            return After::kRedraw;
        case dos::keys::kF2:
            c.mainHighlight = 13;
            RunReport(c, ops.filesByComment);
            return After::kRedraw;
        case dos::keys::kF3:
            Run(c, ops.dosShell ? ops.dosShell : DosShellCommand);
            return After::kRedraw;
        default:
            return After::kStay;
    }
}

// The entries that run an operation of their own, and the report entries.
struct OperationKey {
    std::uint8_t key;
    int highlight;
    std::function<void(Cataloguer&)> MenuOperations::*operation;
};
struct ReportKey {
    std::uint8_t key;
    int highlight;
    std::function<void(Cataloguer&, bool)> MenuOperations::*report;
};
constexpr OperationKey kOperationKeys[] = {{'3', 3, &MenuOperations::labelADisk},
                                           {'4', 4, &MenuOperations::catalogADisk},
                                           {'5', 5, &MenuOperations::uncatalogADisk}};
constexpr ReportKey kReportKeys[] = {{'6', 8, &MenuOperations::diskSummary},
                                     {'7', 9, &MenuOperations::filesForVolume},
                                     {'8', 10, &MenuOperations::filesForArchive},
                                     {'9', 11, &MenuOperations::filesByWildcard}};

After PlainKey(Cataloguer& c, std::uint8_t ch) {
    MenuOperations& ops = c.operations;
    ch = UpperKey(ch);
    for (const OperationKey& entry : kOperationKeys) {
        if (ch != entry.key) continue;
        c.mainHighlight = entry.highlight;
        Run(c, ops.*entry.operation);
        return After::kRedraw;
    }
    for (const ReportKey& entry : kReportKeys) {
        if (ch != entry.key) continue;
        c.mainHighlight = entry.highlight;
        RunReport(c, ops.*entry.report);
        return After::kRedraw;
    }
    switch (ch) {
        case dos::keys::kEsc:
            return After::kLeave;
        case '1':
            c.mainHighlight = 1;
            DrivePrompt(c);
            return After::kRedraw;
        case '2':
            c.mainHighlight = 2;
            SettingsMenu(c);
            return After::kRedraw;
        case '0':
            c.mainHighlight = 12;
            // The listing menu asks for no print flag: it reads the settled destination.
            RunReport(c, [&ops](Cataloguer& cat, bool) { Run(cat, ops.sortedListings); });
            return After::kRedraw;
        default:
            break;
    }
    if (ch >= 'A' && ch <= DriveLetter(c.lastDrive)) {
        c.mainHighlight = 7;
        if (ops.directoryOfDrive) ops.directoryOfDrive(c, ch - 'A');
        return After::kRedraw;
    }
    return After::kStay;
}

}  // namespace

void RunReport(Cataloguer& c, const std::function<void(Cataloguer&, bool print)>& report) {
    RunSettings& s = c.settings;
    const int saved = s.reportLocation;
    if (saved == kAskMe) s.reportLocation = ChooseDestination(c);
    if (s.reportLocation != 0 && report) report(c, s.reportLocation != kToScreen);
    s.reportLocation = saved;
}

void DrivePrompt(Cataloguer& c) {
    ClearWorkWindow(c);
    WriteIn(c, 17, 10, c.config.colourPrompt, "Hit The Letter of The Desired Drive ");
    SetTextColour(c, c.config.colourMessage);
    c.sv.screen.Write(std::string("(A - ") + DriveLetter(c.lastDrive) + ")");
    for (;;) {
        const dos::Key key = ReadKey(c);
        if (key.extended) continue;
        const std::uint8_t ch = UpperKey(key.ch);
        if (ch == dos::keys::kEsc) break;
        if (ch >= 'A' && ch <= DriveLetter(c.lastDrive)) {
            c.settings.catalogDrive = ch - 'A';
            break;
        }
    }
    RefreshStatusValues(c);
}

void MainMenu(Cataloguer& c) {
    for (;;) {
        DrawMainMenu(c);
        After after = After::kStay;
        while (after == After::kStay) {
            dos::Key key = ReadKey(c);
            if (key.extended) {
                const int next = MoveMenuHighlight(c.mainHighlight, key.ch, kReadingOrder);
                if (next != c.mainHighlight) {
                    Markers(c, c.mainHighlight, false);
                    c.mainHighlight = next;
                    Markers(c, c.mainHighlight, true);
                    continue;
                }
            }
            if (!key.extended && key.ch == dos::keys::kEnter) key = KeyOfEntry(c, c.mainHighlight);
            after = key.extended ? ExtendedKey(c, key.ch) : PlainKey(c, key.ch);
        }
        if (after == After::kLeave) return;
    }
}

}  // namespace voltary
