/*
 * Shows the *.SUM files of the catalog directory as a grid of up to 8 columns by 16 rows and lets
 * the arrow keys move a highlight over them. CatalogPicker makes the catalog directory current and
 * collects the sorted names with CatalogNames. It then draws every cell with DrawCell and passes
 * extended keys to MoveGridHighlight, redrawing only the old and the new cell. Names are numbered
 * from 1 down each column. Every exit after the scanning message returns to the start directory.
 */
#include "cataloguer/app/catalog_picker.h"

#include <algorithm>

#include "cataloguer/app/startup.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/list_pieces.h"
#include "common/lptext.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// 128 names fill the 8 by 16 grid exactly.
constexpr int kMaxNames = 128;
constexpr int kNameBytes = 9;
constexpr int kRows = 16;

// Numbering is 1-based: {0,1} is name 1, and {2,5} is 2 * 16 + 5 = 37.
int NameAt(GridCell cell) {
    return cell.column * kRows + cell.row;
}

// The directory part of catalogDirectory, drive included, becomes current.
bool EnterCatalogDirectory(Console& console) {
    std::string directory = console.config.catalogDirectory;
    // Dropping the trailing backslash turns "C:\" into "C:", which then only selects the drive.
    if (!directory.empty() && directory.back() == '\\') directory.pop_back();
    if (directory.empty()) return true;
    dos::Dos& dos = console.services.dos;
    if (directory.size() >= 2 && directory[1] == ':') {
        // The letter is upper-cased and made 0-based, so "d:" selects drive 3; a drive that did
        // not become current is a failure.
        const int drive = UpperKey(static_cast<std::uint8_t>(directory[0])) - 'A';
        dos.SelectDisk(drive);
        if (dos.CurrentDrive() != drive) return false;
        // "X:" alone names the drive's current directory.
        if (directory.size() == 2) return true;
    }
    return dos.ChangeDirectory(directory) == dos::kOk;
}

void DrawCell(Console& console, const std::vector<std::string>& names, GridCell cell,
              bool selected) {
    const int number = NameAt(cell);
    // Cells past the last name are written as eight spaces, blanking whatever was there.
    const std::string text =
        number <= static_cast<int>(names.size()) ? Fit(names[number - 1], 8) : Repeat(8, ' ');
    if (selected)
        SetReverse(console, console.config.colourList);
    else
        SetColours(console, console.config.colourList, console.config.colourBackground);
    // Columns are 9 wide from screen column 4 (column 7 lands at 67); row r is drawn on line r +
    // 1.
    WriteAt(console, 9 * cell.column + 4, cell.row + 1, text);
}

}  // namespace

GridCell MoveGridHighlight(GridCell at, int n, std::uint8_t scan) {
    int column = at.column, row = at.row;
    // For n = 20, the last column is 1 and holds rows 1 to 4.
    const int lastColumn = (n - 1) / kRows;
    const bool onLast = column * kRows + row == n;
    switch (scan) {
        case dos::keys::kLeft:
            if (column > 0) {
                --column;
            } else {
                // With n = 20, Left from {0,6} tries {1,5}, which is name 21, so it steps back to
                // {0,5}; row 1 wraps to row min(n, 16).
                row = row == 1 ? std::min(n, kRows) : row - 1;
                column = lastColumn;
                if (column * kRows + row > n) --column;
            }
            break;
        case dos::keys::kRight:
            if (column < lastColumn) {
                ++column;
                // A step right into an empty cell wraps to column 0 of the next row.
                if (column * kRows + row > n) {
                    column = 0;
                    row = row == kRows ? 1 : row + 1;
                }
            } else {
                column = 0;
                // From the last column, the highlight goes to column 0 of the next row, restarting
                // at row 1 after row 16 or after the last name of a one-column grid.
                row = row == kRows || row == n ? 1 : row + 1;
            }
            break;
        case dos::keys::kUp:
            if (row > 1) {
                --row;
            } else if (column == 0) {
                column = lastColumn;
                // Up from name 1 wraps to the last name: n = 20 gives {1,4}.
                row = (n - 1) % kRows + 1;
            } else {
                --column;
                row = kRows;
            }
            break;
        case dos::keys::kDown:
            // Down from row 16 starts the next column, and down from the last name returns to name
            // 1.
            if (row == kRows || onLast) {
                row = 1;
                column = onLast ? 0 : column + 1;
            } else {
                ++row;
            }
            break;
        // Any other scan code returns the same cell, which the picker treats as no move.
        default:
            break;
    }
    return {column, row};
}

std::vector<std::string> CatalogNames(Console& console) {
    std::vector<LpText<8>> slots(kMaxNames);
    int count = 0;
    dos::FindData found;
    for (dos::Error result = console.services.dos.FindFirst("*.SUM", dos::kAttrAnyEntry, found);
         result == dos::kOk && count < kMaxNames; result = console.services.dos.FindNext(found)) {
        const std::string& name = found.name;
        // The last four characters (.SUM) are cut off; a name shorter than four becomes empty.
        slots[count++].assign(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
    }
    // Selection sort by CompareText: each pass swaps the smallest remaining name into place i.
    for (int i = 0; i < count; ++i) {
        int smallest = i;
        for (int j = i + 1; j < count; ++j) {
            if (CompareText(slots[j], slots[smallest]) < 0) smallest = j;
        }
        std::swap(slots[i], slots[smallest]);
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(slots[i].str());
    return names;
}

bool CatalogPicker(Cataloguer& cataloguer, std::string& name) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 24, 10, cataloguer.config.colourMessage, "SCANNING FOR CATALOGS");
    if (!EnterCatalogDirectory(cataloguer)) {
        ReturnToStartDirectory(cataloguer.services, cataloguer.start);
        return false;
    }
    // The list block of the picker: 128 names of up to 8 characters and a length byte.
    dos::MemoryBlock block = cataloguer.services.memory.Allocate(kMaxNames * kNameBytes);
    const std::vector<std::string> names = CatalogNames(cataloguer);
    const int n = static_cast<int>(names.size());
    // With no names, true is returned and name keeps its value, so callers see nothing chosen.
    if (n == 0) {
        ShowMessage(cataloguer, 29, 10, cataloguer.config.colourMessage, "NO CATALOG FILES FOUND",
                    800, 250, 2000);
        ReturnToStartDirectory(cataloguer.services, cataloguer.start);
        return true;
    }

    ClearWorkWindow(cataloguer);
    ListHelpLine(cataloguer,
                 "  <Cursor Keys> Highlight File  <Enter> Select Highlighted File  <Esc> Abort  ");
    for (int column = 0; column < 8; ++column) {
        for (int row = 1; row <= kRows; ++row) DrawCell(cataloguer, names, {column, row}, false);
    }
    // The highlight starts on name 1, which exists because n is at least 1 here.
    GridCell at;
    DrawCell(cataloguer, names, at, true);
    for (;;) {
        const dos::Key key = ReadKey(cataloguer);
        if (key.extended) {
            const GridCell next = MoveGridHighlight(at, n, key.ch);
            if (next != at) {
                DrawCell(cataloguer, names, at, false);
                at = next;
                DrawCell(cataloguer, names, at, true);
            }
            continue;
        }
        if (key.ch == dos::keys::kEnter) {
            const int number = NameAt(at);
            // The number <= n test stops Enter on an empty cell from indexing past the list; name
            // is then left unchanged.
            if (number <= n) name = names[number - 1];
            break;
        }
        // Other plain keys are ignored.
        if (key.ch == dos::keys::kEsc) break;
    }
    ReturnToStartDirectory(cataloguer.services, cataloguer.start);
    return true;
}

}  // namespace voltary
