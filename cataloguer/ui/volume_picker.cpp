/*
 * Shows the volume labels as a grid of 96 slots and returns the one picked. MoveVolumeSelection
 * turns one key into a new top and selection and says how much of the screen must change.
 * VolumePicker reads the keys, calls it and redraws only that much. The thumb is kept in
 * console.screen.scrollThumb, which the + and - keys and the scroll bar share.
 */
#include "cataloguer/ui/volume_picker.h"

#include <algorithm>
#include <span>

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
    // (entry - 1) / 16 * 16 is the top that puts entry's column first, and `before` more entries
    // are then shown above it. Entry 200 with before 64 gives 192 - 64 = 128, so it stands in the
    // fifth column of the page 129-224.
    return std::max(0, (entry - 1) / kRows * kRows - before);
}

void DrawEntry(Console& console, std::span<const SummaryRecord> volumes, const VolumePage& page,
               int entry) {
    // Columns are 13 characters apart, and the row depends on the entry alone because top is a
    // multiple of 16. Entry 20 from top 0 is at column 15, row 5. Slots past the last volume are
    // blanked, which clears what a fuller page left there.
    const int column = (entry - page.top - 1) / kRows * 13 + 2;
    const int row = (entry - 1) % kRows + 2;
    const std::string text = entry <= static_cast<int>(volumes.size())
                                 ? Fit(volumes[entry - 1].label.view(), 11)
                                 : Repeat(11, ' ');
    if (entry == page.selected)
        SetReverse(console, console.config.colourList);
    else
        SetColours(console, console.config.colourList, console.config.colourBackground);
    WriteAt(console, column, row, text);
}

void DrawPage(Console& console, std::span<const SummaryRecord> volumes, const VolumePage& page,
              bool recomputeThumb) {
    for (int entry = page.top + 1; entry <= page.top + kPerPage; ++entry)
        DrawEntry(console, volumes, page, entry);
    SetScrollBar(console, page.selected, static_cast<int>(volumes.size()), recomputeThumb);
}

}  // namespace

VolumeMove MoveVolumeSelection(VolumePage& page, int& thumb, int count, dos::Key key) {
    const VolumePage before = page;
    int& top = page.top;
    int& selected = page.selected;
    if (!key.extended && (key.ch == '+' || key.ch == '-')) {
        const bool down = key.ch == '+';
        // The thumb wraps between 15 and 1 and stands for every count / 15 entries. With 300
        // volumes, thumb 3 selects entry 41; with fewer than 15 volumes, every position selects
        // entry 1.
        thumb = down ? (thumb >= 15 ? 1 : thumb + 1) : (thumb <= 1 ? 15 : thumb - 1);
        selected = (thumb - 1) * (count / 15) + 1;
        // Going down, an entry outside the first five columns gets a page with it in the fifth.
        // Going up, one outside columns two to five gets a page with it in the sixth, unless the
        // top stops at 0.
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
                // The page moves only when the last entry is off it, and the last entry then
                // stands in the fifth column.
                if (selected > top + kPerPage) top = TopFor(count, 64);
                break;
            default:
                return VolumeMove::kNone;
        }
    } else {
        return VolumeMove::kNone;
    }
    // A thumb key counts as kHighlight even when the selection stays, because the thumb itself
    // moved.
    if (page.top != before.top) return VolumeMove::kPage;
    return page.selected != before.selected || key.ch == '+' || key.ch == '-'
               ? VolumeMove::kHighlight
               : VolumeMove::kNone;
}

std::string VolumePicker(Console& console, std::span<const SummaryRecord> volumes) {
    const int count = static_cast<int>(volumes.size());
    if (count <= 0) {
        ShowMessage(console, 29, 10, console.config.colourMessage + 16, "No Volumes In Catalog",
                    800, 250, 2000);
        return {};
    }
    ClearWorkWindow(console);
    DrawScrollBar(console);
    ListHelpLine(console,
                 "<Cursor Keys> Highlight  <Enter> Select Volume  <+><-> Scroll Bar  <Esc> Abort");
    VolumePage page;
    DrawPage(console, volumes, page, true);
    std::string result;
    for (;;) {
        const dos::Key key = ReadKey(console);
        if (!key.extended && key.ch == dos::keys::kEnter) {
            result = volumes[page.selected - 1].label.str();
            break;
        }
        if (!key.extended && key.ch == dos::keys::kEsc) break;
        const VolumePage before = page;
        const bool thumbKey = !key.extended && (key.ch == '+' || key.ch == '-');
        switch (MoveVolumeSelection(page, console.screen.scrollThumb, count, key)) {
            case VolumeMove::kRefused:
                Beep(console, 300, 50);
                break;
            case VolumeMove::kHighlight:
                // `before` still holds the old selection, which loses its highlight here.
                DrawEntry(console, volumes, page, before.selected);
                DrawEntry(console, volumes, page, page.selected);
                // After + or - the thumb already stands where MoveVolumeSelection put it, so the
                // scroll bar is set with false here and in DrawPage.
                if (thumbKey) SetScrollBar(console, page.selected, count, false);
                break;
            case VolumeMove::kPage:
                DrawPage(console, volumes, page, !thumbKey);
                break;
            case VolumeMove::kNone:
                break;
        }
    }
    RemoveScrollBar(console);
    return result;
}

}  // namespace voltary
