#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cataloguer/state/console.h"

namespace voltary {

// The colour translation table: identity with the colour display on; otherwise every
// colour becomes black, grey or white (blinking forms alike). On a monochrome display the
// blue foregrounds, which would underline, become grey or white as well.
std::array<std::uint8_t, 32> ColourTranslation(bool colourDisplay, bool monochrome);

// Replaces the 27 configured colours with the built-in set (a mono display or the colour
// display off) and installs the translation table.
void SetUpColours(Console& console);

bool Monochrome(const Console& console);

void SetTextColour(Console& console, int colour);
void SetBackground(Console& console, int colour);
// A pair with a background other than black shows in reverse video where there are no
// colours (mono display or colour display off).
void SetColours(Console& console, int fg, int bg);
// The selected entry of a list drawn in colour `listColour`.
void SetReverse(Console& console, int listColour);

// The window inside the double frame (columns 2-79, rows 5-23), and the whole screen.
void WorkWindow(Console& console);
void FullScreen(Console& console);
// Text colour 7 on the configured background, window cleared.
void ClearWorkWindow(Console& console);

// Writes at a position of the current window in the colours now set.
void WriteAt(Console& console, int column, int row, std::string_view text);
// The same in a foreground on colourBackground.
void WriteIn(Console& console, int column, int row, int colour, std::string_view text);

}  // namespace voltary
