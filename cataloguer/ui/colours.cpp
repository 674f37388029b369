/*
 * Decides how colour numbers reach the screen and writes text in them. SetUpColours replaces the
 * configured colours with the built-in set on a monochrome or non-colour display. It then installs
 * a translation table covering all 32 colour numbers. SetColours later reads that table back to
 * tell whether real colours are shown. The window helpers switch between the full screen and the
 * work window inside the status frame.
 */
#include "cataloguer/ui/colours.h"

namespace voltary {

// The low four bits are the colour and 16 is the blink bit. Without a colour display, 0 and 8
// become 0, 1 to 7 become 7, and 9 to 15 become 15, with blink kept. For example, 20 (16 plus 4)
// becomes 23.
std::array<std::uint8_t, 32> ColourTranslation(bool colourDisplay, bool monochrome) {
    std::array<std::uint8_t, 32> table{};
    for (int colour = 0; colour < 32; ++colour) {
        int shown = colour;
        if (!colourDisplay) {
            const int blink = colour & 16, base = colour & 15;
            shown = blink | (base == 0 || base == 8 ? 0 : base < 8 ? 7 : 15);
        }
        table[colour] = static_cast<std::uint8_t>(shown);
    }
    // These four entries are remapped even when the display setting says colour. As a result,
    // entry 1 differs from 1 exactly when the screen is monochrome or the display is not colour.
    if (monochrome) {
        table[1] = 7;
        table[9] = 15;
        table[17] = 23;
        table[25] = 31;
    }
    return table;
}

void SetUpColours(Console& console) {
    const bool mono = Monochrome(console);
    const bool colourDisplay = console.config.colourDisplay != 0;
    if (mono || !colourDisplay) {
        // The built-in set equals the defaults of the configuration record.
        const VoltaryConfig builtIn;
        VoltaryConfig& cf = console.config;
        cf.colourBorder = builtIn.colourBorder;
        cf.colourBackground = builtIn.colourBackground;
        cf.colourStatusLabel = builtIn.colourStatusLabel;
        cf.colourStatusValue = builtIn.colourStatusValue;
        cf.colourFrame = builtIn.colourFrame;
        cf.colourTitleFg = builtIn.colourTitleFg;
        cf.colourTitleBg = builtIn.colourTitleBg;
        cf.colourKeyFg = builtIn.colourKeyFg;
        cf.colourKeyBg = builtIn.colourKeyBg;
        cf.colourItem = builtIn.colourItem;
        cf.colourHelp = builtIn.colourHelp;
        cf.colourHelpKey = builtIn.colourHelpKey;
        cf.colourVersionFg = builtIn.colourVersionFg;
        cf.colourVersionBg = builtIn.colourVersionBg;
        cf.colourPrompt = builtIn.colourPrompt;
        cf.colourMessage = builtIn.colourMessage;
        cf.colourHeadingFg = builtIn.colourHeadingFg;
        cf.colourHeadingBg = builtIn.colourHeadingBg;
        cf.colourList = builtIn.colourList;
        cf.colourListHelpFg = builtIn.colourListHelpFg;
        cf.colourListHelpBg = builtIn.colourListHelpBg;
        cf.colourSpare1 = builtIn.colourSpare1;
        cf.colourSpare2 = builtIn.colourSpare2;
        cf.colourAnyKey = builtIn.colourAnyKey;
        cf.colourThumb = builtIn.colourThumb;
        cf.colourFieldFg = builtIn.colourFieldFg;
        cf.colourFieldBg = builtIn.colourFieldBg;
    }
    console.services.screen.SetTranslation(ColourTranslation(colourDisplay, mono));
}

bool Monochrome(const Console& console) {
    return console.services.screen.VideoMode() == 7;
}

void SetTextColour(Console& console, int colour) {
    console.services.screen.TextColor(colour);
}

void SetBackground(Console& console, int colour) {
    console.services.screen.TextBackground(colour);
}

void SetColours(Console& console, int fg, int bg) {
    // This test relies on the entry-1 rule above. In that case any non-zero background becomes
    // foreground 0 on 7, or 16 on 7 when the foreground carries the blink bit. For example,
    // SetColours(14, 1) gives 0 on 7.
    const bool noColours = Monochrome(console) || console.services.screen.Translation()[1] != 1;
    if (noColours && bg != 0) {
        SetTextColour(console, fg >= 16 ? 16 : 0);
        SetBackground(console, 7);
        return;
    }
    SetTextColour(console, fg);
    SetBackground(console, bg);
}

void SetReverse(Console& console, int listColour) {
    // listColour 0 gives 15 on 0; any other gives 0 on listColour mod 8, so 12 gives 0 on 4.
    SetTextColour(console, listColour == 0 ? 15 : 0);
    SetBackground(console, listColour % 8);
}

void WorkWindow(Console& console) {
    // Columns 2 to 79 and rows 5 to 23, just inside the status frame.
    console.services.screen.Window(2, 5, 79, 23);
}

void FullScreen(Console& console) {
    console.services.screen.FullWindow();
}

// Clears only the current window, in colour 7 on the configured background.
void ClearWorkWindow(Console& console) {
    SetTextColour(console, 7);
    SetBackground(console, console.config.colourBackground);
    console.services.screen.ClrScr();
}

void WriteAt(Console& console, int column, int row, std::string_view text) {
    console.services.screen.GotoXY(column, row);
    console.services.screen.Write(text);
}

void WriteIn(Console& console, int column, int row, int colour, std::string_view text) {
    SetColours(console, colour, console.config.colourBackground);
    WriteAt(console, column, row, text);
}

}  // namespace voltary
