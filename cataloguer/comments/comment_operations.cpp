/*
 * Shows the F1 menu of ways to pick records for comment editing and loops until Esc. Choices 1 and
 * 2 ask for a volume pattern or a filespec, fill the record index table with the matching records
 * and open the comment editor on them. Choice 3 runs the comment import.
 */
#include "cataloguer/comments/comment_operations.h"

#include <array>
#include <functional>
#include <string>

#include "cataloguer/comments/comment_editor.h"
#include "cataloguer/comments/comment_import.h"
#include "cataloguer/reports/file_searches.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/menu_highlight.h"
#include "cataloguer/ui/menu_pieces.h"
#include "common/record_filters.h"

namespace voltary {
namespace {

constexpr std::array<int, 4> kReadingOrder = {1, 2, 3, 4};
constexpr int kEscChoice = 4;

int ChoiceRow(int choice) {
    // Choices sit on every second row: choice 1 on row 7 and choice 4 (Esc) on row 13.
    return 2 * choice + 5;
}

void DrawChoiceMenu(Console& console, int selection) {
    ClearWorkWindow(console);
    MenuTitle(console, 4, 3,
              " * * *   S E L E C T   F I L E S   F O R   C O M M E N T S   B Y   * * * ");
    MenuEntry(console, 17, ChoiceRow(1), " 1 ", "Volume ID");
    MenuEntry(console, 17, ChoiceRow(2), " 2 ", "Filename (DOS Wildcards Also Accepted)");
    MenuEntry(console, 17, ChoiceRow(3), " 3 ", "Import Comments From A Text File");
    MenuEntry(console, 17, ChoiceRow(4), "Esc", "Exit To Main Menu");
    MenuHelpLine(console, 18);
    SelectionMarkers(console, 17, ChoiceRow(selection), true);
}

// The records that pass the test, in the comment editor.
void ScanAndEdit(Cataloguer& cataloguer, const std::function<bool(CatalogRecord&)>& test) {
    // The index is filled first, and the editor then reports "NO FILES FOUND" when nothing
    // matched.
    IndexMatchingFiles(cataloguer, test);
    EditComments(cataloguer, true);
}

void ByVolume(Cataloguer& cataloguer) {
    std::string entry, pattern;
    // A cancelled prompt or an empty pattern returns to the menu without touching the index.
    if (!AskVolume(cataloguer, entry, pattern) || pattern.empty()) return;
    ScanAndEdit(cataloguer,
                [&](const CatalogRecord& record) { return VolumeMatches(record, pattern); });
}

void ByFilespec(Cataloguer& cataloguer) {
    std::string filespec = "*.*";
    if (!AskFilespec(cataloguer, filespec)) return;
    ScanAndEdit(cataloguer,
                [&](const CatalogRecord& record) { return WildcardMatches(record, filespec); });
}

}  // namespace

void FileComments(Cataloguer& cataloguer) {
    int selection = 1;
    for (;;) {
        DrawChoiceMenu(cataloguer, selection);
        int choice = 0;
        while (choice == 0) {
            const dos::Key key = ReadKey(cataloguer);
            if (key.extended) {
                // Arrow keys move the highlight through the four choices of kReadingOrder; only
                // the markers of the old and the new choice are redrawn.
                const int moved = MoveMenuHighlight(selection, key.ch, kReadingOrder);
                if (moved != selection) {
                    SelectionMarkers(cataloguer, 17, ChoiceRow(selection), false);
                    selection = moved;
                    SelectionMarkers(cataloguer, 17, ChoiceRow(selection), true);
                }
                continue;
            }
            // Enter on the Esc line gives choice 4, the same as Esc itself; only the digits 1 to 3
            // choose directly.
            if (key.ch == dos::keys::kEnter) {
                choice = selection;
            } else if (key.ch == dos::keys::kEsc) {
                choice = kEscChoice;
            } else if (key.ch >= '1' && key.ch <= '3') {
                choice = key.ch - '0';
            }
        }
        if (choice == kEscChoice) return;
        // The finished choice stays highlighted when the menu is redrawn at the top of the loop.
        selection = choice;
        if (choice == 1) ByVolume(cataloguer);
        if (choice == 2) ByFilespec(cataloguer);
        if (choice == 3) ImportComments(cataloguer);
    }
}

void InstallCommentOperations(MenuOperations& operations) {
    operations.fileComments = FileComments;
}

}  // namespace voltary
