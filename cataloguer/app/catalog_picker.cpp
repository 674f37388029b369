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

constexpr int kMaxNames = 128;
constexpr int kNameBytes = 9;
constexpr int kRows = 16;

int NameAt(GridCell cell) {
    return cell.column * kRows + cell.row;
}

// The directory part of catalogDirectory, drive included, becomes current.
bool EnterCatalogDirectory(Cataloguer& c) {
    std::string directory = c.config.catalogDirectory;
    if (!directory.empty() && directory.back() == '\\') directory.pop_back();
    if (directory.empty()) return true;
    dos::Dos& dos = c.sv.dos;
    if (directory.size() >= 2 && directory[1] == ':') {
        const int drive = UpperKey(static_cast<std::uint8_t>(directory[0])) - 'A';
        dos.SelectDisk(drive);
        if (dos.CurrentDrive() != drive) return false;
        // "X:" alone names the drive's current directory.
        if (directory.size() == 2) return true;
    }
    return dos.ChangeDirectory(directory) == dos::kOk;
}

void DrawCell(Cataloguer& c, const std::vector<std::string>& names, GridCell cell, bool selected) {
    const int number = NameAt(cell);
    const std::string text =
        number <= static_cast<int>(names.size()) ? Fit(names[number - 1], 8) : Repeat(8, ' ');
    if (selected)
        SetReverse(c, c.config.colourList);
    else
        SetColours(c, c.config.colourList, c.config.colourBackground);
    WriteAt(c, 9 * cell.column + 4, cell.row + 1, text);
}

}  // namespace

GridCell MoveGridHighlight(GridCell at, int n, std::uint8_t scan) {
    int c = at.column, r = at.row;
    const int lastColumn = (n - 1) / kRows;
    const bool onLast = c * kRows + r == n;
    switch (scan) {
        case dos::keys::kLeft:
            if (c > 0) {
                --c;
            } else {
                r = r == 1 ? std::min(n, kRows) : r - 1;
                c = lastColumn;
                if (c * kRows + r > n) --c;
            }
            break;
        case dos::keys::kRight:
            if (c < lastColumn) {
                ++c;
                if (c * kRows + r > n) {
                    c = 0;
                    r = r == kRows ? 1 : r + 1;
                }
            } else {
                c = 0;
                r = r == kRows || r == n ? 1 : r + 1;
            }
            break;
        case dos::keys::kUp:
            if (r > 1) {
                --r;
            } else if (c == 0) {
                c = lastColumn;
                r = (n - 1) % kRows + 1;
            } else {
                --c;
                r = kRows;
            }
            break;
        case dos::keys::kDown:
            if (r == kRows || onLast) {
                r = 1;
                c = onLast ? 0 : c + 1;
            } else {
                ++r;
            }
            break;
        default:
            break;
    }
    return {c, r};
}

std::vector<std::string> CatalogNames(Cataloguer& c) {
    std::vector<LpText<8>> slots(kMaxNames);
    int count = 0;
    dos::FindData found;
    for (dos::Error result = c.sv.dos.FindFirst("*.SUM", dos::kAttrAnyEntry, found);
         result == dos::kOk && count < kMaxNames; result = c.sv.dos.FindNext(found)) {
        const std::string& name = found.name;
        slots[count++].assign(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
    }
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

bool CatalogPicker(Cataloguer& c, std::string& name) {
    ClearWorkWindow(c);
    WriteIn(c, 24, 10, c.config.colourMessage, "SCANNING FOR CATALOGS");
    if (!EnterCatalogDirectory(c)) {
        ReturnToStartDirectory(c);
        return false;
    }
    // The list block of the picker: 128 names of up to 8 characters and a length byte.
    dos::MemoryBlock block = c.sv.memory.Allocate(kMaxNames * kNameBytes);
    const std::vector<std::string> names = CatalogNames(c);
    const int n = static_cast<int>(names.size());
    if (n == 0) {
        ShowMessage(c, 29, 10, c.config.colourMessage, "NO CATALOG FILES FOUND", 800, 250, 2000);
        ReturnToStartDirectory(c);
        return true;
    }

    ClearWorkWindow(c);
    ListHelpLine(c,
                 "  <Cursor Keys> Highlight File  <Enter> Select Highlighted File  <Esc> Abort  ");
    for (int column = 0; column < 8; ++column) {
        for (int row = 1; row <= kRows; ++row) DrawCell(c, names, {column, row}, false);
    }
    GridCell at;
    DrawCell(c, names, at, true);
    for (;;) {
        const dos::Key key = ReadKey(c);
        if (key.extended) {
            const GridCell next = MoveGridHighlight(at, n, key.ch);
            if (next != at) {
                DrawCell(c, names, at, false);
                at = next;
                DrawCell(c, names, at, true);
            }
            continue;
        }
        if (key.ch == dos::keys::kEnter) {
            const int number = NameAt(at);
            if (number <= n) name = names[number - 1];
            break;
        }
        if (key.ch == dos::keys::kEsc) break;
    }
    ReturnToStartDirectory(c);
    return true;
}

}  // namespace voltary
