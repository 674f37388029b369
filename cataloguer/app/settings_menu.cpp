/*
 * Runs the settings and toggles menu: nine settings in two columns plus Esc, a highlight moved by
 * extended keys in reading order, and digits or Enter applying an entry through ApplySetting. The
 * main menu also calls ApplySetting for Alt-digits, so a change made either way rewrites the same
 * status field. The highlight starts on entry 1 each time the menu opens.
 */
#include "cataloguer/app/settings_menu.h"

#include <array>

#include "cataloguer/app/catalog_dialog.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/menu_highlight.h"
#include "cataloguer/ui/menu_pieces.h"

namespace voltary {
namespace {

// Entries 1 to 5 form the left column and 6 to 10 the right; alternating them moves along rows.
constexpr std::array<int, 10> kReadingOrder = {1, 6, 2, 7, 3, 8, 4, 9, 5, 10};

void Markers(Console& console, int entry, bool on) {
    // Entry 7 lands at column 39 ((7-1)/5*36+3) and row 9 ((7-1)%5*2+7). Entry 10, Esc, lands at
    // row 15.
    SelectionMarkers(console, (entry - 1) / 5 * 36 + 3, (entry - 1) % 5 * 2 + 7, on);
}

void DrawSettingsMenu(Console& console, int highlight) {
    ClearWorkWindow(console);
    MenuTitle(console, 7, 3, "   * * *   S E T T I N G S   &   T O G G L E S   M E N U   * * *   ");
    MenuEntry(console, 3, 7, " 1 ", "Pauses On/Off");
    MenuEntry(console, 3, 9, " 2 ", "Set Current Catalog File");
    MenuEntry(console, 3, 11, " 3 ", "Change Printer Report Type");
    MenuEntry(console, 3, 13, " 4 ", "File Comments On The Fly");
    MenuEntry(console, 3, 15, " 5 ", "Main ZIP File Comment Copy");
    MenuEntry(console, 39, 7, " 6 ", "Set Current Report Location");
    MenuEntry(console, 39, 9, " 7 ", "Archive Extract Setting");
    MenuEntry(console, 39, 11, " 8 ", "Comments When ZIPS Not Extracted");
    MenuEntry(console, 39, 13, " 9 ", "Aliases On/Off");
    MenuEntry(console, 39, 15, "Esc", "Exit To Main Menu");
    MenuHelpLine(console, 18);
    Markers(console, highlight, true);
}

}  // namespace

void ApplySetting(Cataloguer& cataloguer, int entry) {
    RunSettings& s = cataloguer.settings;
    // Every case that reaches WriteStatusField sets its own field.
    StatusField field = StatusField::kPauses;
    switch (entry) {
        case 1:
            s.pausesOn = !s.pausesOn;
            field = StatusField::kPauses;
            break;
        case 2:
            ChooseCatalog(cataloguer);
            return;
        case 3:
            // Cycles 0, 1, 2 and back to 0.
            s.printerFormat = (s.printerFormat + 1) % 3;
            field = StatusField::kPrinterFormat;
            break;
        case 4:
            s.autoComments = !s.autoComments;
            field = StatusField::kAutoComments;
            break;
        case 5:
            s.mainZipCommentCopy = !s.mainZipCommentCopy;
            // Rewrites the same status field as entry 4, and entry 8 the same as entry 7.
            field = StatusField::kAutoComments;
            break;
        case 6:
            // Cycles 1 to 5: 3 becomes 4 and 5 becomes 1, so ASK ME is part of the cycle.
            s.reportLocation = s.reportLocation % 5 + 1;
            field = StatusField::kReportLocation;
            break;
        case 7:
            s.archiveExtraction = (s.archiveExtraction + 1) % 3;
            field = StatusField::kArchiveExtraction;
            break;
        case 8:
            s.zipCommentUnextracted = !s.zipCommentUnextracted;
            field = StatusField::kArchiveExtraction;
            break;
        case 9:
            s.aliasesOn = !s.aliasesOn;
            field = StatusField::kAliases;
            break;
        default:
            return;
    }
    WriteStatusField(cataloguer, field);
}

void SettingsMenu(Cataloguer& cataloguer) {
    int highlight = 1;
    DrawSettingsMenu(cataloguer, highlight);
    for (;;) {
        const dos::Key key = ReadKey(cataloguer);
        if (key.extended) {
            const int next = MoveMenuHighlight(highlight, key.ch, kReadingOrder);
            if (next != highlight) {
                Markers(cataloguer, highlight, false);
                highlight = next;
                Markers(cataloguer, highlight, true);
            }
            continue;
        }
        std::uint8_t ch = key.ch;
        if (ch == dos::keys::kEnter)
            ch = highlight == 10 ? dos::keys::kEsc : static_cast<std::uint8_t>('0' + highlight);
        if (ch == dos::keys::kEsc) return;
        // '0' and other keys do nothing.
        if (ch < '1' || ch > '9') continue;
        const int entry = ch - '0';
        ApplySetting(cataloguer, entry);
        // After the catalog dialog the whole menu is drawn again; other entries only move the
        // markers to the entry just used.
        if (entry == 2) {
            highlight = 2;
            DrawSettingsMenu(cataloguer, highlight);
        } else if (entry != highlight) {
            Markers(cataloguer, highlight, false);
            highlight = entry;
            Markers(cataloguer, highlight, true);
        }
    }
}

}  // namespace voltary
