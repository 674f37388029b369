/*
 * Runs the main menu: fourteen entries in two columns, a highlight moved by extended keys, and
 * keys turned into actions. Enter is first turned into the key its highlighted entry stands for,
 * so typed keys and Enter share one path. Plain keys go to PlainKey and extended keys (F1, F2, F3,
 * Alt-1 to Alt-9) go to ExtendedKey. Each action records its entry in screen.mainHighlight, runs
 * an operation from cataloguer.operations and asks for a redraw, so the menu comes back showing
 * the entry last used. Report entries pass through RunReport, which settles the destination around
 * the report.
 */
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

// Entries 1 to 7 form the left column and 8 to 14 the right, so alternating them moves the
// highlight along rows: after 1 comes 8, then 2.
constexpr std::array<int, 14> kReadingOrder = {1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13, 7, 14};

// kStay reads the next key, kRedraw draws the whole menu again before reading on, and kLeave
// returns from MainMenu.
enum class After { kStay, kRedraw, kLeave };

char DriveLetter(int drive) {
    return static_cast<char>('A' + drive);
}

// Places the markers on the entry's row: entry 1 at column 3 row 5 and entry 7 at row 17; entry 8
// at column 39 row 5 (2*8-11), entry 14 at row 17, matching the rows of DrawMainMenu.
void Markers(Console& console, int entry, bool on) {
    if (entry <= 7)
        SelectionMarkers(console, 3, 2 * entry + 3, on);
    else
        SelectionMarkers(console, 39, 2 * entry - 11, on);
}

void DrawMainMenu(Cataloguer& cataloguer) {
    ClearWorkWindow(cataloguer);
    MenuTitle(cataloguer, 20, 2, "   * * *   M A I N   M E N U   * * *   ");
    MenuEntry(cataloguer, 3, 5, " 1 ", "Set Drive For Cataloging");
    MenuEntry(cataloguer, 3, 7, " 2 ", "Settings And Toggles Menu");
    MenuEntry(cataloguer, 3, 9, " 3 ", "Label A Disk");
    MenuEntry(cataloguer, 3, 11, " 4 ", "Catalog A Disk");
    MenuEntry(cataloguer, 3, 13, " 5 ", "UnCatalog A Disk");
    MenuEntry(cataloguer, 3, 15, "F1 ", "Add/Change File Comments");
    // The label shows the range of drive letters, for example A-D when the last drive is 3.
    MenuEntry(cataloguer, 3, 17, std::string("A-") + DriveLetter(cataloguer.start.lastDrive),
              "Directory of Specified Drive");
    MenuEntry(cataloguer, 39, 5, " 6 ", "Show Disk Summary");
    MenuEntry(cataloguer, 39, 7, " 7 ", "Show Files For A Volume");
    MenuEntry(cataloguer, 39, 9, " 8 ", "Show Files For An Archive File");
    MenuEntry(cataloguer, 39, 11, " 9 ", "Show Files By DOS Wildcard");
    MenuEntry(cataloguer, 39, 13, " 0 ", "Show All Files");
    MenuEntry(cataloguer, 39, 15, "F2 ", "Show Files By Comment");
    MenuEntry(cataloguer, 39, 17, "Esc", "Exit To DOS");
    MenuHelpLine(cataloguer, 19);
    // Uses the stored highlight, so after an operation the menu reopens on the entry that ran it.
    Markers(cataloguer, cataloguer.screen.mainHighlight, true);
}

// The key that Enter stands for on each entry.
dos::Key KeyOfEntry(const RunSettings& settings, int entry) {
    // Entries 1 to 5 stand for their digits. Entry 7 stands for the letter of the current catalog
    // drive, which PlainKey takes as the directory of that drive.
    if (entry <= 5) return dos::Key{static_cast<std::uint8_t>('0' + entry), false, 0};
    switch (entry) {
        case 6:
            return dos::Extended(dos::keys::kF1);
        case 7:
            return dos::Key{static_cast<std::uint8_t>(DriveLetter(settings.catalogDrive)), false,
                            0};
        case 12:
            return dos::Key{'0', false, 0};
        case 13:
            return dos::Extended(dos::keys::kF2);
        case 14:
            return dos::Key{dos::keys::kEsc, false, 0};
        default:
            // Covers entries 8 to 11, the report digits: 8 gives '6' and 11 gives '9'.
            return dos::Key{static_cast<std::uint8_t>('6' + entry - 8), false, 0};
    }
}

void Run(Cataloguer& cataloguer, const std::function<void(Cataloguer&)>& operation) {
    if (operation) operation(cataloguer);
}

// Alt-digits reach the settings entries directly; only entry 2, the catalog dialog, asks for a
// redraw, while the others only rewrite their status field.
After ExtendedKey(Cataloguer& cataloguer, std::uint8_t scan) {
    MenuOperations& ops = cataloguer.operations;
    if (scan >= dos::keys::kAlt1 && scan <= dos::keys::kAlt9) {
        // Alt-1 gives entry 1.
        const int entry = scan - dos::keys::kAlt1 + 1;
        ApplySetting(cataloguer, entry);
        return entry == 2 ? After::kRedraw : After::kStay;
    }
    switch (scan) {
        case dos::keys::kF1:
            cataloguer.screen.mainHighlight = 6;
            Run(cataloguer, ops.fileComments);
            return After::kRedraw;
        case dos::keys::kF2:
            cataloguer.screen.mainHighlight = 13;
            RunReport(cataloguer, ops.filesByComment);
            return After::kRedraw;
        case dos::keys::kF3:
            // F3 runs an installed dosShell operation when there is one, otherwise
            // DosShellCommand; it leaves the highlight where it was.
            Run(cataloguer, ops.dosShell ? ops.dosShell : DosShellCommand);
            return After::kRedraw;
        default:
            return After::kStay;
    }
}

// The entries that run an operation of their own, and the report entries.
struct OperationKey {
    std::uint8_t key;
    int highlight;
    // A pointer to a member of MenuOperations, so these constant tables fetch the operation from
    // this cataloguer's table only when the key is pressed.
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
// Report keys 6 to 9 sit on entries 8 to 11, so key and highlight differ here.
constexpr ReportKey kReportKeys[] = {{'6', 8, &MenuOperations::diskSummary},
                                     {'7', 9, &MenuOperations::filesForVolume},
                                     {'8', 10, &MenuOperations::filesForArchive},
                                     {'9', 11, &MenuOperations::filesByWildcard}};

After PlainKey(Cataloguer& cataloguer, std::uint8_t ch) {
    MenuOperations& ops = cataloguer.operations;
    // Upper-cased so drive letters match in either case.
    ch = UpperKey(ch);
    for (const OperationKey& entry : kOperationKeys) {
        if (ch != entry.key) continue;
        cataloguer.screen.mainHighlight = entry.highlight;
        Run(cataloguer, ops.*entry.operation);
        return After::kRedraw;
    }
    for (const ReportKey& entry : kReportKeys) {
        if (ch != entry.key) continue;
        cataloguer.screen.mainHighlight = entry.highlight;
        RunReport(cataloguer, ops.*entry.report);
        return After::kRedraw;
    }
    switch (ch) {
        case dos::keys::kEsc:
            return After::kLeave;
        case '1':
            cataloguer.screen.mainHighlight = 1;
            DrivePrompt(cataloguer);
            return After::kRedraw;
        case '2':
            cataloguer.screen.mainHighlight = 2;
            SettingsMenu(cataloguer);
            return After::kRedraw;
        case '0':
            // Entry 12 is the listing menu, which settles its own output; the adapter drops the
            // print flag that RunReport passes.
            cataloguer.screen.mainHighlight = 12;
            // The listing menu asks for no print flag: it reads the settled destination.
            RunReport(cataloguer, [&ops](Cataloguer& cat, bool) { Run(cat, ops.sortedListings); });
            return After::kRedraw;
        default:
            break;
    }
    // Any letter from A to the last drive lists that drive; for a last drive of 3, 'C' gives drive
    // 2. The fixed keys are tested first, so Esc and the digits never reach here.
    if (ch >= 'A' && ch <= DriveLetter(cataloguer.start.lastDrive)) {
        cataloguer.screen.mainHighlight = 7;
        if (ops.directoryOfDrive) ops.directoryOfDrive(cataloguer, ch - 'A');
        return After::kRedraw;
    }
    return After::kStay;
}

}  // namespace

// While the report runs it sees the chosen destination in reportLocation, not kAskMe. Its print
// flag is true for every destination but the screen, so the printers and the disk file alike.
void RunReport(Cataloguer& cataloguer, const std::function<void(Cataloguer&, bool print)>& report) {
    RunSettings& s = cataloguer.settings;
    const int saved = s.reportLocation;
    if (saved == kAskMe) s.reportLocation = ChooseDestination(cataloguer);
    if (s.reportLocation != 0 && report) report(cataloguer, s.reportLocation != kToScreen);
    s.reportLocation = saved;
}

// Extended keys and letters outside the range are ignored and the loop waits again. Esc leaves
// catalogDrive as it was, and the status values are refreshed either way.
void DrivePrompt(Cataloguer& cataloguer) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 17, 10, cataloguer.config.colourPrompt,
            "Hit The Letter of The Desired Drive ");
    SetTextColour(cataloguer, cataloguer.config.colourMessage);
    cataloguer.services.screen.Write(std::string("(A - ") +
                                     DriveLetter(cataloguer.start.lastDrive) + ")");
    for (;;) {
        const dos::Key key = ReadKey(cataloguer);
        if (key.extended) continue;
        const std::uint8_t ch = UpperKey(key.ch);
        if (ch == dos::keys::kEsc) break;
        if (ch >= 'A' && ch <= DriveLetter(cataloguer.start.lastDrive)) {
            cataloguer.settings.catalogDrive = ch - 'A';
            break;
        }
    }
    RefreshStatusValues(cataloguer);
}

// The outer loop redraws the menu; the inner loop reads keys until an action asks for a redraw or
// to leave.
void MainMenu(Cataloguer& cataloguer) {
    for (;;) {
        DrawMainMenu(cataloguer);
        After after = After::kStay;
        while (after == After::kStay) {
            dos::Key key = ReadKey(cataloguer);
            if (key.extended) {
                // When the key leaves the highlight where it was, the key falls through and is
                // handled as a command, as F1 is.
                const int next =
                    MoveMenuHighlight(cataloguer.screen.mainHighlight, key.ch, kReadingOrder);
                if (next != cataloguer.screen.mainHighlight) {
                    Markers(cataloguer, cataloguer.screen.mainHighlight, false);
                    cataloguer.screen.mainHighlight = next;
                    Markers(cataloguer, cataloguer.screen.mainHighlight, true);
                    continue;
                }
            }
            // Enter becomes the highlighted entry's own key, so it runs exactly what typing that
            // key runs.
            if (!key.extended && key.ch == dos::keys::kEnter)
                key = KeyOfEntry(cataloguer.settings, cataloguer.screen.mainHighlight);
            after = key.extended ? ExtendedKey(cataloguer, key.ch) : PlainKey(cataloguer, key.ch);
        }
        if (after == After::kLeave) return;
    }
}

}  // namespace voltary
