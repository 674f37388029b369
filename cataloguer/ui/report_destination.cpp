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
constexpr std::array<int, kEntries> kOrder = {1, 2, 3, 4, 5};

void DrawDestinationMenu(Cataloguer& c) {
    ClearWorkWindow(c);
    MenuTitle(c, 7, 3, " * * *   S E L E C T   R E P O R T   D E S T I N A T I O N   * * * ");
    MenuEntry(c, 28, 7, " 1 ", "SCREEN");
    MenuEntry(c, 28, 9, " 2 ", "LPT1");
    MenuEntry(c, 28, 11, " 3 ", "LPT2");
    MenuEntry(c, 28, 13, " 4 ", "DISK");
    MenuEntry(c, 28, 15, "Esc", "Abort This Report");
    MenuHelpLine(c, 18);
}

}  // namespace

int ChooseDestination(Cataloguer& c) {
    DrawDestinationMenu(c);
    int highlight = 1;
    SelectionMarkers(c, 28, 2 * highlight + 5, true);
    for (;;) {
        const dos::Key key = ReadKey(c);
        if (key.extended) {
            // One column: Left and Right step like Up and Down.
            const int next = MoveMenuHighlight(highlight, key.ch, kOrder);
            if (next != highlight) {
                SelectionMarkers(c, 28, 2 * highlight + 5, false);
                highlight = next;
                SelectionMarkers(c, 28, 2 * highlight + 5, true);
            }
            continue;
        }
        std::uint8_t ch = key.ch;
        if (ch == dos::keys::kEnter)
            ch = highlight == kEntries ? dos::keys::kEsc
                                       : static_cast<std::uint8_t>('0' + highlight);
        if (ch >= '1' && ch <= '4') return ch - '0';
        if (ch == dos::keys::kEsc) return 0;
    }
}

bool OpenReportFile(Cataloguer& c, dos::File& file) {
    std::string name =
        (c.config.catalogDirectory + c.settings.activeCatalog + ".LST").substr(0, 32);
    for (;;) {
        ClearWorkWindow(c);
        WriteIn(c, 11, 10, c.config.colourPrompt, "Enter Output File Name ==>");
        EscToAbortLine(c, 31, 18, c.config.colourHelp);
        EditField field;
        field.column = 38;
        field.row = 10;
        field.maxLength = 32;
        field.upperCase = true;
        const EditResult edited = EditLine(c, field, name);
        if (edited.escaped) return false;
        name = edited.text;

        dos::File existing;
        if (c.sv.dos.Open(name, dos::OpenMode::kRead, 1, existing) == dos::kOk) {
            existing.Close();
            WriteIn(c, 14, 13, c.config.colourPrompt, "This File Already Exists... Overwrite It? ");
            Beep(c, 1000, 250);
            if (!AskYesNo(c, c.config.colourMessage, c.config.colourMessage, true)) continue;
        }
        if (c.sv.dos.Create(name, 1, file) != dos::kOk) {
            WriteIn(c, 14, 13, c.config.colourMessage,
                    "Cannot Open This File For Output... Please Try Again");
            Beep(c, 1000, 250);
            Pause(c, 2000);
            continue;
        }
        return true;
    }
}

}  // namespace voltary
