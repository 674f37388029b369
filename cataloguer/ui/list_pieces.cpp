/*
 * Drawing pieces for the list screens: empty-result messages, the page and count boxes on the
 * frame's bottom line, scrolling of the 15 list rows, the scroll bar that replaces the frame's
 * left line, and a progress animation. Functions that switch to the full screen draw at fixed
 * screen positions and end with WorkWindow. The scroll thumb and the progress counter live in
 * console.screen and carry over between calls.
 */
#include "cataloguer/ui/list_pieces.h"

#include <algorithm>
#include <string>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

void NothingToShow(Console& console, int column, std::string_view text) {
    // Adding 16 gives the blinking form of the message colour.
    ShowMessage(console, column, 10, console.config.colourMessage + 16, text, 800, 250, 2000);
}

void PutAt(Console& console, int column, int row, int fg, int bg, std::string_view text) {
    SetColours(console, fg, bg);
    WriteAt(console, column, row, text);
}

constexpr const char* kProgressFrames[9] = {
    "         ",
    "    \xFA    ",
    "   \xFA\xF9\xFA   ",
    "  \xFA\xF9\xFE\xF9\xFA  ",
    " \xFA\xF9\xFE\xF0\xFE\xF9\xFA ",
    "\xFA\xF9\xFE\xF0 \xF0\xFE\xF9\xFA",
    "\xF9\xFE\xF0   \xF0\xFE\xF9",
    "\xFE\xF0     \xF0\xFE",
    "\xF0       \xF0",
};

}  // namespace

void NoDiskettesCataloged(Console& console) {
    NothingToShow(console, 28, "No Diskettes Cataloged");
}

void NoRecordsFound(Console& console) {
    NothingToShow(console, 31, "No Records Found.");
}

void ListFooter(Console& console, int count) {
    const VoltaryConfig& cf = console.config;
    FullScreen(console);
    PutAt(console, 3, 24, cf.colourFrame, cf.colourBackground, "[ ");
    // The blanks after Page are filled by ListPageNumber, four wide from column 10, before the "
    // ]" at column 14.
    PutAt(console, 5, 24, cf.colourStatusLabel, cf.colourBackground, "Page     ");
    PutAt(console, 14, 24, cf.colourFrame, cf.colourBackground, " ]");
    PutAt(console, 55, 24, cf.colourFrame, cf.colourBackground, "[ ");
    PutAt(console, 57, 24, cf.colourStatusLabel, cf.colourBackground, "Records Found:  ");
    PutAt(console, 73, 24, cf.colourStatusValue, cf.colourBackground, RightAligned(count, 5));
    PutAt(console, 78, 24, cf.colourFrame, cf.colourBackground, " ]");
    WorkWindow(console);
}

void ListPageNumber(Console& console, int page) {
    FullScreen(console);
    PutAt(console, 10, 24, console.config.colourStatusValue, console.config.colourBackground,
          RightAligned(page, 4));
    WorkWindow(console);
    SetTextColour(console, console.config.colourList);
}

void EraseListFooter(Console& console) {
    FullScreen(console);
    // Frame characters cover both boxes: 13 from column 3 reach column 15, and 25 from column 55
    // reach column 79.
    PutAt(console, 3, 24, console.config.colourFrame, console.config.colourBackground,
          Repeat(13, '\xCD'));
    PutAt(console, 55, 24, console.config.colourFrame, console.config.colourBackground,
          Repeat(25, '\xCD'));
    WorkWindow(console);
}

void ListScroll(Console& console, bool down) {
    // Only screen rows 7-21 are in the window, so the line inserted or deleted at its top moves
    // just the list rows.
    console.services.screen.Window(2, 7, 79, 21);
    SetTextColour(console, 7);
    SetBackground(console, console.config.colourBackground);
    console.services.screen.GotoXY(1, 1);
    if (down)
        console.services.screen.InsLine();
    else
        console.services.screen.DelLine();
    WorkWindow(console);
}

void ListHelpLine(Console& console, std::string_view text) {
    console.services.screen.Window(2, 5, 79, 24);
    PutAt(console, 1, 19, console.config.colourListHelpFg, console.config.colourListHelpBg, text);
    WorkWindow(console);
}

void DrawScrollBar(Console& console) {
    const VoltaryConfig& cf = console.config;
    FullScreen(console);
    PutAt(console, 1, 6, cf.colourThumb, cf.colourFrame, "T");
    PutAt(console, 1, 22, cf.colourThumb, cf.colourFrame, "B");
    SetColours(console, cf.colourFrame, cf.colourBackground);
    for (int row = 7; row <= 21; ++row) WriteAt(console, 1, row, "\xB0");
    WorkWindow(console);
}

void SetScrollBar(Console& console, int current, int total, bool recompute) {
    if (recompute && total > 0) {
        // The thumb is current * 15 / total + 1, capped at 15: current 50 of 100 gives 8. The
        // 64-bit product keeps large counts from overflowing. With total 0, or without recompute,
        // the stored thumb is reused.
        console.screen.scrollThumb =
            std::min(15, static_cast<int>(static_cast<std::int64_t>(current) * 15 / total) + 1);
    }
    const VoltaryConfig& cf = console.config;
    FullScreen(console);
    SetColours(console, cf.colourFrame, cf.colourBackground);
    for (int row = 7; row <= 21; ++row) WriteAt(console, 1, row, "\xB0");
    const int thumbBackground = cf.colourFrame >= 8 ? cf.colourFrame - 8 : cf.colourFrame;
    // Thumb 1 lands on screen row 7 and thumb 15 on row 21, between the T and B marks.
    PutAt(console, 1, console.screen.scrollThumb + 6, cf.colourThumb, thumbBackground, "\xB1");
    WorkWindow(console);
}

int ScrollBarTarget(const Console& console, int total) {
    // The thumb moves in steps of total / 15: total 150 and thumb 8 give 7 * 10 + 1 = 71. With
    // fewer than 15 entries, every thumb gives 1.
    return (console.screen.scrollThumb - 1) * (total / 15) + 1;
}

void MoveScrollThumb(Console& console, bool down) {
    if (down)
        console.screen.scrollThumb =
            console.screen.scrollThumb >= 15 ? 1 : console.screen.scrollThumb + 1;
    else
        console.screen.scrollThumb =
            console.screen.scrollThumb <= 1 ? 15 : console.screen.scrollThumb - 1;
}

void RemoveScrollBar(Console& console) {
    FullScreen(console);
    SetColours(console, console.config.colourFrame, console.config.colourBackground);
    for (int row = 6; row <= 22; ++row) WriteAt(console, 1, row, "\xBA");
    WorkWindow(console);
}

void ProgressIndicator(Console& console, const RunSettings& settings) {
    if (!settings.statusIndicators) return;
    const int counter = console.screen.progressCounter;
    console.screen.progressCounter = (counter + 1) % 270;
    // Only every 30th call draws: counter 29 shows frame 0, 59 shows frame 1, and so on up to 269
    // for frame 8, after which the counter is back at 0.
    if (counter % 30 != 29) return;
    dos::Screen& screen = console.services.screen;
    const int row = screen.WhereY();
    screen.GotoXY(35, row);
    screen.Write(kProgressFrames[counter / 30]);
    // The cursor goes back to column 1 of its row, and the short pause puts the frame on screen.
    screen.GotoXY(1, row);
    Pause(console, 5);
}

}  // namespace voltary
