/*
 * Two dialogs before a report. The first is a one-column destination menu driven by
 * MoveMenuHighlight and SelectionMarkers. The second is a file-name prompt that uses EditLine,
 * AskYesNo and the DOS services to get a new output file. Both loop until they have an answer, and
 * the file dialog redraws the whole work window on each try.
 */
#include "cataloguer/ui/report_destination.h"

#include <array>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/menu_highlight.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/yes_no.h"

namespace voltary {
namespace {

constexpr int kEntries = 5;
// Reading order equals number order, since the menu is a single column.
constexpr std::array<int, kEntries> kOrder = {1, 2, 3, 4, 5};

void DrawDestinationMenu(Console& console) {
    ClearWorkWindow(console);
    MenuTitle(console, 7, 3, " * * *   S E L E C T   R E P O R T   D E S T I N A T I O N   * * * ");
    MenuEntry(console, 28, 7, " 1 ", "SCREEN");
    MenuEntry(console, 28, 9, " 2 ", "LPT1");
    MenuEntry(console, 28, 11, " 3 ", "LPT2");
    MenuEntry(console, 28, 13, " 4 ", "DISK");
    MenuEntry(console, 28, 15, "Esc", "Abort This Report");
    MenuHelpLine(console, 18);
}

}  // namespace

int ChooseDestination(Console& console) {
    DrawDestinationMenu(console);
    int highlight = 1;
    // Entry k sits on row 2k + 5: entry 1 on row 7 and entry 5 (Esc) on row 15, matching
    // DrawDestinationMenu.
    SelectionMarkers(console, 28, 2 * highlight + 5, true);
    for (;;) {
        const dos::Key key = ReadKey(console);
        if (key.extended) {
            // One column: Left and Right step like Up and Down.
            const int next = MoveMenuHighlight(highlight, key.ch, kOrder);
            if (next != highlight) {
                SelectionMarkers(console, 28, 2 * highlight + 5, false);
                highlight = next;
                SelectionMarkers(console, 28, 2 * highlight + 5, true);
            }
            continue;
        }
        std::uint8_t ch = key.ch;
        // Enter turns the highlight into the key it stands for: highlight 3 gives '3', and
        // highlight 5 gives Esc.
        if (ch == dos::keys::kEnter)
            ch = highlight == kEntries ? dos::keys::kEsc
                                       : static_cast<std::uint8_t>('0' + highlight);
        // Any other plain key is ignored and the loop waits again.
        if (ch >= '1' && ch <= '4') return ch - '0';
        if (ch == dos::keys::kEsc) return 0;
    }
}

bool OpenReportFile(Console& console, std::string_view catalogName, dos::File& file) {
    std::string name =
        (console.config.catalogDirectory + std::string(catalogName) + ".LST").substr(0, 32);
    for (;;) {
        ClearWorkWindow(console);
        WriteIn(console, 11, 10, console.config.colourPrompt, "Enter Output File Name ==>");
        EscToAbortLine(console, 31, 18, console.config.colourHelp);
        EditField field;
        field.column = 38;
        field.row = 10;
        field.maxLength = 32;
        field.upperCase = true;
        const EditResult edited = EditLine(console, field, name);
        if (edited.escaped) return false;
        // The edited name is kept, so a later retry starts from what was typed.
        name = edited.text;

        dos::File existing;
        // Opening for reading only tests whether the file exists; the handle is closed at once.
        if (console.services.dos.Open(name, dos::OpenMode::kRead, 1, existing) == dos::kOk) {
            existing.Close();
            WriteIn(console, 14, 13, console.config.colourPrompt,
                    "This File Already Exists... Overwrite It? ");
            Beep(console, 1000, 250);
            // A No answer returns to the name prompt; otherwise the file is created over the old
            // one.
            if (!AskYesNo(console, console.config.colourMessage, console.config.colourMessage,
                          true))
                continue;
        }
        // A failed create shows its message for two seconds, then asks for a name again.
        if (console.services.dos.Create(name, 1, file) != dos::kOk) {
            WriteIn(console, 14, 13, console.config.colourMessage,
                    "Cannot Open This File For Output... Please Try Again");
            Beep(console, 1000, 250);
            Pause(console, 2000);
            continue;
        }
        return true;
    }
}

}  // namespace voltary
