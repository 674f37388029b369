#include "cataloguer/ui/colours.h"

namespace voltary {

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
    if (monochrome) {
        table[1] = 7;
        table[9] = 15;
        table[17] = 23;
        table[25] = 31;
    }
    return table;
}

void SetUpColours(Cataloguer& c) {
    const bool mono = Monochrome(c);
    const bool colourDisplay = c.config.colourDisplay != 0;
    if (mono || !colourDisplay) {
        // The built-in set equals the defaults of the configuration record.
        const VoltaryConfig builtIn;
        VoltaryConfig& cf = c.config;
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
    c.sv.screen.SetTranslation(ColourTranslation(colourDisplay, mono));
}

bool Monochrome(const Cataloguer& c) {
    return c.sv.screen.VideoMode() == 7;
}

void SetTextColour(Cataloguer& c, int colour) {
    c.sv.screen.TextColor(colour);
}

void SetBackground(Cataloguer& c, int colour) {
    c.sv.screen.TextBackground(colour);
}

void SetColours(Cataloguer& c, int fg, int bg) {
    const bool noColours = Monochrome(c) || c.sv.screen.Translation()[1] != 1;
    if (noColours && bg != 0) {
        SetTextColour(c, fg >= 16 ? 16 : 0);
        SetBackground(c, 7);
        return;
    }
    SetTextColour(c, fg);
    SetBackground(c, bg);
}

void SetReverse(Cataloguer& c, int listColour) {
    SetTextColour(c, listColour == 0 ? 15 : 0);
    SetBackground(c, listColour % 8);
}

void WorkWindow(Cataloguer& c) {
    c.sv.screen.Window(2, 5, 79, 23);
}

void FullScreen(Cataloguer& c) {
    c.sv.screen.FullWindow();
}

void ClearWorkWindow(Cataloguer& c) {
    SetTextColour(c, 7);
    SetBackground(c, c.config.colourBackground);
    c.sv.screen.ClrScr();
}

void WriteAt(Cataloguer& c, int column, int row, std::string_view text) {
    c.sv.screen.GotoXY(column, row);
    c.sv.screen.Write(text);
}

void WriteIn(Cataloguer& c, int column, int row, int colour, std::string_view text) {
    SetColours(c, colour, c.config.colourBackground);
    WriteAt(c, column, row, text);
}

}  // namespace voltary
