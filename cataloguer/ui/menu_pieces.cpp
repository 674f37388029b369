#include "cataloguer/ui/menu_pieces.h"

#include <string>

#include "cataloguer/ui/colours.h"

namespace voltary {

void MenuEntry(Cataloguer& c, int column, int row, std::string_view key, std::string_view text) {
    SetColours(c, c.config.colourKeyFg, c.config.colourKeyBg);
    WriteAt(c, column, row, " " + std::string(key) + " ");
    SetColours(c, c.config.colourItem, c.config.colourBackground);
    c.sv.screen.Write("  " + std::string(text));
}

void SelectionMarkers(Cataloguer& c, int column, int row, bool on) {
    const int fg = on ? c.config.colourKeyFg + 16 : c.config.colourKeyFg;
    SetColours(c, fg, c.config.colourKeyBg);
    WriteAt(c, column, row, on ? "\x10" : " ");
    WriteAt(c, column + 4, row, on ? "\x11" : " ");
}

void MenuHelpLine(Cataloguer& c, int row) {
    const int plain = c.config.colourHelp, key = c.config.colourHelpKey;
    WriteIn(c, 2, row, plain, "Use ");
    const struct {
        int colour;
        std::string_view text;
    } parts[] = {{key, "Cursor Keys"}, {plain, " And "},
                 {key, "<Ret>"},       {plain, " To Select or Hit The "},
                 {key, "Key"},         {plain, " Beside The Desired "},
                 {key, "Option"}};
    for (const auto& part : parts) {
        SetColours(c, part.colour, c.config.colourBackground);
        c.sv.screen.Write(part.text);
    }
}

void MenuTitle(Cataloguer& c, int column, int row, std::string_view title) {
    SetColours(c, c.config.colourTitleFg, c.config.colourTitleBg);
    WriteAt(c, column, row, title);
}

void EscToAbortLine(Cataloguer& c, int column, int row, int hitColour) {
    WriteIn(c, column, row, hitColour, "Hit ");
    SetColours(c, c.config.colourHelpKey, c.config.colourBackground);
    c.sv.screen.Write("<Esc>");
    SetColours(c, c.config.colourHelp, c.config.colourBackground);
    c.sv.screen.Write(" To Abort");
}

}  // namespace voltary
