/*
 * Menu drawing helpers in the configured colours. Several of them write at the cursor left by a
 * preceding WriteAt or WriteIn, so pieces in different colours run on as one line.
 */
#include "cataloguer/ui/menu_pieces.h"

#include <string>

#include "cataloguer/ui/colours.h"

namespace voltary {

void MenuEntry(Console& console, int column, int row, std::string_view key, std::string_view text) {
    SetColours(console, console.config.colourKeyFg, console.config.colourKeyBg);
    // The key box is five columns for a three-character key, and the entry text follows at the
    // cursor two blanks later.
    WriteAt(console, column, row, " " + std::string(key) + " ");
    SetColours(console, console.config.colourItem, console.config.colourBackground);
    console.services.screen.Write("  " + std::string(text));
}

void SelectionMarkers(Console& console, int column, int row, bool on) {
    // On uses the +16 blinking form of the key colour; off writes blanks in the plain key colour
    // to erase the markers.
    const int fg = on ? console.config.colourKeyFg + 16 : console.config.colourKeyFg;
    SetColours(console, fg, console.config.colourKeyBg);
    WriteAt(console, column, row, on ? "\x10" : " ");
    WriteAt(console, column + 4, row, on ? "\x11" : " ");
}

void MenuHelpLine(Console& console, int row) {
    const int plain = console.config.colourHelp, key = console.config.colourHelpKey;
    WriteIn(console, 2, row, plain, "Use ");
    const struct {
        int colour;
        std::string_view text;
    } parts[] = {{key, "Cursor Keys"}, {plain, " And "},
                 {key, "<Ret>"},       {plain, " To Select or Hit The "},
                 {key, "Key"},         {plain, " Beside The Desired "},
                 {key, "Option"}};
    // Each part continues at the cursor after "Use ", alternating the help and key colours.
    for (const auto& part : parts) {
        SetColours(console, part.colour, console.config.colourBackground);
        console.services.screen.Write(part.text);
    }
}

void MenuTitle(Console& console, int column, int row, std::string_view title) {
    SetColours(console, console.config.colourTitleFg, console.config.colourTitleBg);
    WriteAt(console, column, row, title);
}

void EscToAbortLine(Console& console, int column, int row, int hitColour) {
    WriteIn(console, column, row, hitColour, "Hit ");
    SetColours(console, console.config.colourHelpKey, console.config.colourBackground);
    console.services.screen.Write("<Esc>");
    SetColours(console, console.config.colourHelp, console.config.colourBackground);
    console.services.screen.Write(" To Abort");
}

}  // namespace voltary
