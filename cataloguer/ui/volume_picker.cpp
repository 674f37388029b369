#include "cataloguer/ui/volume_picker.h"

#include <algorithm>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/list_pieces.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr int kRows = 16;
constexpr int kPerPage = 96;

// The top that brings `entry` into the page, `before` entries above its row.
int TopFor(int entry, int before) {
    return std::max(0, (entry - 1) / kRows * kRows - before);
}

void DrawEntry(Cataloguer& c, const VolumePage& page, int entry) {
    const int column = (entry - page.top - 1) / kRows * 13 + 2;
    const int row = (entry - 1) % kRows + 2;
    const std::string text =
        entry <= c.volumeCount ? Fit(c.summaryTable[entry - 1].label.view(), 11) : Repeat(11, ' ');
    if (entry == page.selected)
        SetReverse(c, c.config.colourList);
    else
        SetColours(c, c.config.colourList, c.config.colourBackground);
    WriteAt(c, column, row, text);
}

void DrawPage(Cataloguer& c, const VolumePage& page, bool recomputeThumb) {
    for (int entry = page.top + 1; entry <= page.top + kPerPage; ++entry) DrawEntry(c, page, entry);
    SetScrollBar(c, page.selected, c.volumeCount, recomputeThumb);
}

}  // namespace

VolumeMove MoveVolumeSelection(VolumePage& page, int& thumb, int count, dos::Key key) {
    const VolumePage before = page;
    int& top = page.top;
    int& selected = page.selected;
    if (!key.extended && (key.ch == '+' || key.ch == '-')) {
        const bool down = key.ch == '+';
        thumb = down ? (thumb >= 15 ? 1 : thumb + 1) : (thumb <= 1 ? 15 : thumb - 1);
        selected = (thumb - 1) * (count / 15) + 1;
        if (down && (selected <= top || selected > top + 80)) top = TopFor(selected, 64);
        if (!down && (selected <= top + 16 || selected > top + 80)) top = TopFor(selected, 80);
    } else if (key.extended) {
        switch (key.ch) {
            case dos::keys::kHome:
                top = 0;
                selected = 1;
                break;
            case dos::keys::kUp:
                if (selected == 1) return VolumeMove::kRefused;
                if (selected == top + 1) top -= kRows;
                --selected;
                break;
            case dos::keys::kDown:
                if (selected >= count) return VolumeMove::kRefused;
                if (selected == top + kPerPage) top += kRows;
                ++selected;
                break;
            case dos::keys::kLeft:
                if (selected <= kRows) return VolumeMove::kRefused;
                if (selected - kRows <= top) top -= kRows;
                selected -= kRows;
                break;
            case dos::keys::kRight:
                if (selected + kRows > count) return VolumeMove::kRefused;
                if (selected + kRows > top + kPerPage) top += kRows;
                selected += kRows;
                break;
            case dos::keys::kPgUp:
                if (selected == 1) return VolumeMove::kRefused;
                selected = std::max(1, selected - kPerPage);
                top = std::max(0, top - kPerPage);
                break;
            case dos::keys::kPgDn:
                if (selected >= count) return VolumeMove::kRefused;
                selected = std::min(count, selected + kPerPage);
                if (selected > top + kPerPage) top += kPerPage;
                break;
            case dos::keys::kEnd:
                selected = count;
                if (selected > top + kPerPage) top = TopFor(count, 64);
                break;
            default:
                return VolumeMove::kNone;
        }
    } else {
        return VolumeMove::kNone;
    }
    if (page.top != before.top) return VolumeMove::kPage;
    return page.selected != before.selected || key.ch == '+' || key.ch == '-'
               ? VolumeMove::kHighlight
               : VolumeMove::kNone;
}

std::string VolumePicker(Cataloguer& c) {
    if (c.volumeCount <= 0) {
        ShowMessage(c, 29, 10, c.config.colourMessage + 16, "No Volumes In Catalog", 800, 250,
                    2000);
        return {};
    }
    ClearWorkWindow(c);
    DrawScrollBar(c);
    ListHelpLine(c,
                 "<Cursor Keys> Highlight  <Enter> Select Volume  <+><-> Scroll Bar  <Esc> Abort");
    VolumePage page;
    DrawPage(c, page, true);
    std::string result;
    for (;;) {
        const dos::Key key = ReadKey(c);
        if (!key.extended && key.ch == dos::keys::kEnter) {
            result = c.summaryTable[page.selected - 1].label.str();
            break;
        }
        if (!key.extended && key.ch == dos::keys::kEsc) break;
        const VolumePage before = page;
        const bool thumbKey = !key.extended && (key.ch == '+' || key.ch == '-');
        switch (MoveVolumeSelection(page, c.scrollThumb, c.volumeCount, key)) {
            case VolumeMove::kRefused:
                Beep(c, 300, 50);
                break;
            case VolumeMove::kHighlight:
                DrawEntry(c, page, before.selected);
                DrawEntry(c, page, page.selected);
                if (thumbKey) SetScrollBar(c, page.selected, c.volumeCount, false);
                break;
            case VolumeMove::kPage:
                DrawPage(c, page, !thumbKey);
                break;
            case VolumeMove::kNone:
                break;
        }
    }
    RemoveScrollBar(c);
    return result;
}

}  // namespace voltary
