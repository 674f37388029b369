#include "cataloguer/ui/list_pieces.h"

#include <algorithm>
#include <string>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

void NothingToShow(Cataloguer& c, int column, std::string_view text) {
    ShowMessage(c, column, 10, c.config.colourMessage + 16, text, 800, 250, 2000);
}

void PutAt(Cataloguer& c, int column, int row, int fg, int bg, std::string_view text) {
    SetColours(c, fg, bg);
    WriteAt(c, column, row, text);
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

void NoDiskettesCataloged(Cataloguer& c) {
    NothingToShow(c, 28, "No Diskettes Cataloged");
}

void NoRecordsFound(Cataloguer& c) {
    NothingToShow(c, 31, "No Records Found.");
}

void ListFooter(Cataloguer& c, int count) {
    const VoltaryConfig& cf = c.config;
    FullScreen(c);
    PutAt(c, 3, 24, cf.colourFrame, cf.colourBackground, "[ ");
    PutAt(c, 5, 24, cf.colourStatusLabel, cf.colourBackground, "Page     ");
    PutAt(c, 14, 24, cf.colourFrame, cf.colourBackground, " ]");
    PutAt(c, 55, 24, cf.colourFrame, cf.colourBackground, "[ ");
    PutAt(c, 57, 24, cf.colourStatusLabel, cf.colourBackground, "Records Found:  ");
    PutAt(c, 73, 24, cf.colourStatusValue, cf.colourBackground, RightAligned(count, 5));
    PutAt(c, 78, 24, cf.colourFrame, cf.colourBackground, " ]");
    WorkWindow(c);
}

void ListPageNumber(Cataloguer& c, int page) {
    FullScreen(c);
    PutAt(c, 10, 24, c.config.colourStatusValue, c.config.colourBackground, RightAligned(page, 4));
    WorkWindow(c);
    SetTextColour(c, c.config.colourList);
}

void EraseListFooter(Cataloguer& c) {
    FullScreen(c);
    PutAt(c, 3, 24, c.config.colourFrame, c.config.colourBackground, Repeat(13, '\xCD'));
    PutAt(c, 55, 24, c.config.colourFrame, c.config.colourBackground, Repeat(25, '\xCD'));
    WorkWindow(c);
}

void ListScroll(Cataloguer& c, bool down) {
    c.sv.screen.Window(2, 7, 79, 21);
    SetTextColour(c, 7);
    SetBackground(c, c.config.colourBackground);
    c.sv.screen.GotoXY(1, 1);
    if (down)
        c.sv.screen.InsLine();
    else
        c.sv.screen.DelLine();
    WorkWindow(c);
}

void ListHelpLine(Cataloguer& c, std::string_view text) {
    c.sv.screen.Window(2, 5, 79, 24);
    PutAt(c, 1, 19, c.config.colourListHelpFg, c.config.colourListHelpBg, text);
    WorkWindow(c);
}

void DrawScrollBar(Cataloguer& c) {
    const VoltaryConfig& cf = c.config;
    FullScreen(c);
    PutAt(c, 1, 6, cf.colourThumb, cf.colourFrame, "T");
    PutAt(c, 1, 22, cf.colourThumb, cf.colourFrame, "B");
    SetColours(c, cf.colourFrame, cf.colourBackground);
    for (int row = 7; row <= 21; ++row) WriteAt(c, 1, row, "\xB0");
    WorkWindow(c);
}

void SetScrollBar(Cataloguer& c, int current, int total, bool recompute) {
    if (recompute && total > 0) {
        c.scrollThumb =
            std::min(15, static_cast<int>(static_cast<std::int64_t>(current) * 15 / total) + 1);
    }
    const VoltaryConfig& cf = c.config;
    FullScreen(c);
    SetColours(c, cf.colourFrame, cf.colourBackground);
    for (int row = 7; row <= 21; ++row) WriteAt(c, 1, row, "\xB0");
    const int thumbBackground = cf.colourFrame >= 8 ? cf.colourFrame - 8 : cf.colourFrame;
    PutAt(c, 1, c.scrollThumb + 6, cf.colourThumb, thumbBackground, "\xB1");
    WorkWindow(c);
}

int ScrollBarTarget(const Cataloguer& c, int total) {
    return (c.scrollThumb - 1) * (total / 15) + 1;
}

void MoveScrollThumb(Cataloguer& c, bool down) {
    if (down)
        c.scrollThumb = c.scrollThumb >= 15 ? 1 : c.scrollThumb + 1;
    else
        c.scrollThumb = c.scrollThumb <= 1 ? 15 : c.scrollThumb - 1;
}

void RemoveScrollBar(Cataloguer& c) {
    FullScreen(c);
    SetColours(c, c.config.colourFrame, c.config.colourBackground);
    for (int row = 6; row <= 22; ++row) WriteAt(c, 1, row, "\xBA");
    WorkWindow(c);
}

void ProgressIndicator(Cataloguer& c) {
    if (!c.settings.statusIndicators) return;
    const int counter = c.progressCounter;
    c.progressCounter = (counter + 1) % 270;
    if (counter % 30 != 29) return;
    dos::Screen& screen = c.sv.screen;
    const int row = screen.WhereY();
    screen.GotoXY(35, row);
    screen.Write(kProgressFrames[counter / 30]);
    screen.GotoXY(1, row);
    Pause(c, 5);
}

}  // namespace voltary
