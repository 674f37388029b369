#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The colour translation table: identity with the colour display on; otherwise every
// colour becomes black, grey or white (blinking forms alike). On a monochrome display the
// blue foregrounds, which would underline, become grey or white as well.
std::array<std::uint8_t, 32> ColourTranslation(bool colourDisplay, bool monochrome);

// Replaces the 27 configured colours with the built-in set (a mono display or the colour
// display off) and installs the translation table.
void SetUpColours(Cataloguer& c);

bool Monochrome(const Cataloguer& c);

void SetTextColour(Cataloguer& c, int colour);
void SetBackground(Cataloguer& c, int colour);
// A pair with a background other than black shows in reverse video where there are no
// colours (mono display or colour display off).
void SetColours(Cataloguer& c, int fg, int bg);
// The selected entry of a list drawn in colour `listColour`.
void SetReverse(Cataloguer& c, int listColour);

// The window inside the double frame (columns 2-79, rows 5-23), and the whole screen.
void WorkWindow(Cataloguer& c);
void FullScreen(Cataloguer& c);
// Text colour 7 on the configured background, window cleared.
void ClearWorkWindow(Cataloguer& c);

// Writes at a position of the current window in the colours now set.
void WriteAt(Cataloguer& c, int column, int row, std::string_view text);
// The same in a foreground on colourBackground.
void WriteIn(Cataloguer& c, int column, int row, int colour, std::string_view text);

}  // namespace voltary
