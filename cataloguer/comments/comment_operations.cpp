#include "cataloguer/comments/comment_operations.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "cataloguer/comments/comment_editor.h"
#include "cataloguer/comments/comment_import.h"
#include "cataloguer/reports/file_searches.h"
#include "cataloguer/reports/list_screen.h"
#include "cataloguer/shell/colours.h"
#include "cataloguer/shell/input.h"
#include "cataloguer/shell/line_editor.h"
#include "cataloguer/shell/menu_highlight.h"
#include "cataloguer/shell/menu_pieces.h"
#include "cataloguer/shell/runtime_error.h"
#include "cataloguer/shell/summary_file.h"
#include "cataloguer/shell/volume_picker.h"
#include "common/record_filters.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

constexpr std::array<int, 4> kReadingOrder = {1, 2, 3, 4};
constexpr int kEscChoice = 4;

int ChoiceRow(int choice) {
    return 2 * choice + 5;
}

void DrawChoiceMenu(Cataloguer& c, int selection) {
    ClearWorkWindow(c);
    MenuTitle(c, 4, 3, " * * *   S E L E C T   F I L E S   F O R   C O M M E N T S   B Y   * * * ");
    MenuEntry(c, 17, ChoiceRow(1), " 1 ", "Volume ID");
    MenuEntry(c, 17, ChoiceRow(2), " 2 ", "Filename (DOS Wildcards Also Accepted)");
    MenuEntry(c, 17, ChoiceRow(3), " 3 ", "Import Comments From A Text File");
    MenuEntry(c, 17, ChoiceRow(4), "Esc", "Exit To Main Menu");
    MenuHelpLine(c, 18);
    SelectionMarkers(c, 17, ChoiceRow(selection), true);
}

// Fills the record index table with the records that pass the test, showing the running
// count, then opens the comment editor on them. Archive members are left out while
// extraction is off.
void ScanAndEdit(Cataloguer& c, const std::function<bool(const CatalogRecord&)>& test) {
    constexpr std::string_view kProgress = "Scanning For Matching Files... ";
    constexpr int kCountColumn = 22 + static_cast<int>(kProgress.size());
    ClearWorkWindow(c);
    WriteIn(c, 22, 10, c.config.colourPrompt, kProgress);
    const auto showCount = [&] {
        if (!c.settings.statusIndicators) return;
        const std::string count = std::to_string(c.indexCount);
        WriteIn(c, kCountColumn, 10, c.config.colourMessage,
                Repeat(5 - static_cast<int>(count.size()), ' ') + count);
    };
    c.indexCount = 0;
    showCount();
    CatalogBuffersGet(c.catalog, false, kCatalogReserve);
    CheckIo(CatalogOpenInput(c.catalog));
    for (std::int16_t n = 0; n < c.fileCount && CatalogReadNext(c.catalog); ++n) {
        const CatalogRecord& record = c.catalog.current;
        if (c.settings.archiveExtraction == 0 && record.IsMember()) continue;
        if (!test(record)) continue;
        AddToIndex(c, n);
        showCount();
    }
    c.catalog.input.Close();
    CatalogBuffersFree(c.catalog, false);
    EditComments(c, true);
}

void ByVolume(Cataloguer& c) {
    constexpr Prompt kPrompt{"Enter Volume To Match ==>",        21, 9, 47, 9, 11,
                             "Leave Blank To Select From A List"};
    std::string entry;
    if (!AskPattern(c, kPrompt, entry)) return;
    if (entry.empty()) {
        entry = Trim(VolumePicker(c));
        if (entry.empty()) return;
    }
    const std::string pattern = Fit(entry, 11);
    if (pattern.find_first_of("*?") == std::string::npos && FindVolume(c, pattern) < 0) {
        ShowMessage(c, 26, 10, c.config.colourMessage + 16, "VOLUME NOT FOUND IN CATALOG", 800, 250,
                    2000);
        return;
    }
    ScanAndEdit(c, [&](const CatalogRecord& record) { return VolumeMatches(record, pattern); });
}

void ByFilespec(Cataloguer& c) {
    std::string filespec = "*.*";
    if (!AskFilespec(c, filespec)) return;
    ScanAndEdit(c, [&](const CatalogRecord& record) { return WildcardMatches(record, filespec); });
}

}  // namespace

void FileComments(Cataloguer& c) {
    int selection = 1;
    for (;;) {
        DrawChoiceMenu(c, selection);
        int choice = 0;
        while (choice == 0) {
            const dos::Key key = ReadKey(c);
            if (key.extended) {
                const int moved = MoveMenuHighlight(selection, key.ch, kReadingOrder);
                if (moved != selection) {
                    SelectionMarkers(c, 17, ChoiceRow(selection), false);
                    selection = moved;
                    SelectionMarkers(c, 17, ChoiceRow(selection), true);
                }
                continue;
            }
            if (key.ch == dos::keys::kEnter) {
                choice = selection;
            } else if (key.ch == dos::keys::kEsc) {
                choice = kEscChoice;
            } else if (key.ch >= '1' && key.ch <= '3') {
                choice = key.ch - '0';
            }
        }
        if (choice == kEscChoice) return;
        selection = choice;
        if (choice == 1) ByVolume(c);
        if (choice == 2) ByFilespec(c);
        if (choice == 3) ImportComments(c);
    }
}

void InstallCommentOperations(MenuOperations& operations) {
    operations.fileComments = FileComments;
}

}  // namespace voltary
