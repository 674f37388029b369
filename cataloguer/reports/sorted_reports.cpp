/*
 * Runs the sort-report menu until Esc, keeping the highlighted item from one report to the next.
 * Choice 1 lists the whole catalog in file order on screen, or prints it as a "*.*" wildcard
 * listing. Choices 2 to 7 feed every catalog record through ExternalSort, ordered by the choice.
 * The sorted result either fills the record index for ListScreen or goes straight to a printed
 * listing. Choices 8 and 9 find unique or duplicate files; for print, the resulting index is then
 * printed.
 */
#include "cataloguer/reports/sorted_reports.h"

#include <array>
#include <span>
#include <string>

#include "cataloguer/reports/file_searches.h"
#include "cataloguer/reports/list_screen.h"
#include "cataloguer/reports/printed_listing.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/menu_highlight.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/external_sort.h"
#include "common/report_titles.h"
#include "common/sort_keys.h"

namespace voltary {
namespace {

// The tenth item, Esc, which leaves the menu.
constexpr int kSkip = 10;
// Items 1-5 form the left column and 6-10 the right; this order runs across each row, left item
// then right.
constexpr std::array<int, 10> kReadingOrder = {1, 6, 2, 7, 3, 8, 4, 9, 5, 10};

struct MenuItem {
    const char* key;
    const char* label;
    int column, row;
};

constexpr MenuItem kItems[10] = {
    {" 1 ", "File Name", 13, 6},        {" 2 ", "File Extention", 13, 8},
    {" 3 ", "Subdirectory", 13, 10},    {" 4 ", "Volume ID", 13, 12},
    {" 5 ", "Archive ID", 13, 14},      {" 6 ", "Comment", 43, 6},
    {" 7 ", "Date/Time", 43, 8},        {" 8 ", "Unique Files Only", 43, 10},
    {" 9 ", "Duplicates Only", 43, 12}, {"Esc", "Skip This Report", 43, 14},
};

// selected is 1-based, matching the item keys.
void Markers(Console& console, int selected, bool on) {
    const MenuItem& item = kItems[selected - 1];
    SelectionMarkers(console, item.column, item.row, on);
}

void DrawSortMenu(Console& console, int selected) {
    ClearWorkWindow(console);
    MenuTitle(console, 16, 3, "   * * *   S O R T   R E P O R T   B Y   * * *   ");
    for (const MenuItem& item : kItems)
        MenuEntry(console, item.column, item.row, item.key, item.label);
    MenuHelpLine(console, 17);
    Markers(console, selected, true);
}

// The report chosen: 1 to 9, or 10 for Esc.
int ChooseReport(Console& console, int& selected) {
    for (;;) {
        const dos::Key key = ReadKey(console);
        if (key.extended) {
            const int next = MoveMenuHighlight(selected, key.ch, kReadingOrder);
            if (next != selected) {
                Markers(console, selected, false);
                selected = next;
                Markers(console, selected, true);
            }
            continue;
        }
        // Enter on the Esc item returns 10, so it also leaves the menu.
        if (key.ch == dos::keys::kEnter) return selected;
        if (key.ch == dos::keys::kEsc) return kSkip;
        // A digit also becomes the highlighted item, so the redrawn menu marks it next time.
        if (key.ch >= '1' && key.ch <= '9') return selected = key.ch - '0';
    }
}

void ShowWholeCatalog(Cataloguer& cataloguer) {
    cataloguer.tables.indexCount = 0;
    // The index becomes record numbers 0 to fileCount - 1 in file order.
    for (std::int16_t n = 0; n < cataloguer.tables.fileCount; ++n) AddToIndex(cataloguer.tables, n);
    // The file is opened only when there are entries, which is what ListScreen expects.
    if (cataloguer.tables.indexCount > 0) CheckIo(CatalogOpenInput(cataloguer.tables.catalog));
    ListScreen(cataloguer);
}

void SortError(Console& console, int code) {
    ClearWorkWindow(console);
    WriteIn(console, 20, 9, console.config.colourMessage,
            "Error " + std::to_string(code) + " Has Ocurred During The Sort Phase");
    WriteIn(console, 27, 11, console.config.colourMessage, "Report Generation Aborted");
    Beep(console, 800, 250);
    Pause(console, 3000);
}

void SortedReport(Cataloguer& cataloguer, int choice, bool print) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 33, 10, cataloguer.config.colourMessage, "Please Standby");
    // The page header kind is the choice offset by two: choice 2 gives kind 4.
    const int kind = choice + 2;
    ExternalSort sort(cataloguer.services.dos, cataloguer.services.memory);
    std::array<std::uint8_t, kSortItemSize> item{};
    // Counts the records fed. It is each record's number in its sort item and the number taken
    // back out.
    std::int16_t fed = 0;
    // The transfer buffer is taken before the sort sizes its pages from what is left, so
    // that the pass feeding the sort reads in blocks as well.
    CatalogBuffersGet(cataloguer.tables.catalog, false, kSortedReportReserve);
    const auto input = [&] {
        CheckIo(CatalogOpenInput(cataloguer.tables.catalog));
        // Stops early if the file ends before fileCount records.
        while (fed < cataloguer.tables.fileCount) {
            const std::uint8_t* record = CatalogReadBytes(cataloguer.tables.catalog);
            if (record == nullptr) break;
            EncodeSortItem(
                std::span<const std::uint8_t, kCatalogRecordSize>(record, kCatalogRecordSize), fed,
                item);
            sort.SortFeed(item.data());
            ++fed;
        }
        cataloguer.tables.catalog.input.Close();
        // The buffers are freed here, so the output phase runs without them.
        CatalogBuffersFree(cataloguer.tables.catalog, false);
    };
    // Record numbers come back in sorted order into the index. The catalog is reopened for
    // ListScreen, which runs after the sort returns.
    const auto toScreen = [&] {
        cataloguer.tables.indexCount = 0;
        for (std::int16_t n = 0; n < fed; ++n) {
            sort.SortTake(item.data());
            AddToIndex(cataloguer.tables, SortItemRecordNumber(item));
        }
        CheckIo(CatalogOpenInput(cataloguer.tables.catalog));
    };
    const auto toPrinter = [&] {
        PrintedListing listing;
        if (!StartListing(cataloguer, listing)) return;
        for (std::int16_t n = 0; n < fed; ++n) {
            // Esc between records ends the listing with what has been printed so far.
            if (EscPending(cataloguer)) return FinishListing(cataloguer, listing);
            sort.SortTake(item.data());
            // The record comes out of the sort item itself, so the catalog file is not read again.
            PrintListingRecord(cataloguer, cataloguer.settings, listing, SortItemRecord(item),
                               kind);
        }
        EndListing(cataloguer, listing);
    };
    const std::int16_t code =
        sort.SortRun(static_cast<std::int16_t>(kSortItemSize), input,
                     SortItemOrderFor(static_cast<SortKey>(choice)), nullptr,
                     print ? ExternalSort::Routine(toPrinter) : ExternalSort::Routine(toScreen));
    if (cataloguer.tables.catalog.readBuffer)
        CatalogBuffersFree(cataloguer.tables.catalog, false);  // the sort never fed
    // The catalog is closed in case the screen output opened it before the failure.
    if (code != kSortOk) {
        cataloguer.tables.catalog.input.Close();
        SortError(cataloguer, code);
    }
    RefreshFreeMemory(cataloguer);
    // The list is shown only for a successful screen report.
    if (code == kSortOk && !print) ListScreen(cataloguer);
}

void PrintIndexed(Cataloguer& cataloguer, int kind) {
    // An empty index shows the message and opens nothing.
    if (cataloguer.tables.indexCount <= 0) return NoFilesFound(cataloguer);
    PrintedListing listing;
    if (!StartListing(cataloguer, listing)) return;
    CheckIo(CatalogOpenInput(cataloguer.tables.catalog));
    CatalogRecord record;
    bool aborted = false;
    // Esc is checked before each record. If the loop ends because every record was printed,
    // aborted keeps the false of the last check.
    for (int i = 0; i < cataloguer.tables.indexCount && !(aborted = EscPending(cataloguer)); ++i) {
        ReadCatalogRecordAt(cataloguer.tables, cataloguer.tables.recordIndex[i], record);
        PrintListingRecord(cataloguer, cataloguer.settings, listing, record, kind);
    }
    cataloguer.tables.catalog.input.Close();
    // An aborted listing is finished as it stands; only a complete one may report that nothing was
    // found.
    if (aborted)
        FinishListing(cataloguer, listing);
    else
        EndListing(cataloguer, listing);
}

void UniqueOrDuplicates(Cataloguer& cataloguer, bool unique, bool print) {
    FindUniqueOrDuplicates(
        cataloguer,
        unique ? UniqueDuplicateScan::Find::kUnique : UniqueDuplicateScan::Find::kDuplicates,
        !print);
    if (print) PrintIndexed(cataloguer, unique ? kReportUnique : kReportDuplicates);
}

void RunChoice(Cataloguer& cataloguer, int choice) {
    // Any destination other than the screen is printed.
    const bool print = cataloguer.settings.reportLocation != kToScreen;
    if (choice == 1) {
        if (print)
            PrintWildcardListing(cataloguer, "*.*");
        else
            ShowWholeCatalog(cataloguer);
    } else if (choice <= 7) {
        // Choices 2 to 7 are the sort keys.
        SortedReport(cataloguer, choice, print);
    } else {
        UniqueOrDuplicates(cataloguer, choice == 8, print);
    }
}

}  // namespace

void SortedListings(Cataloguer& cataloguer) {
    int selected = 1;
    for (;;) {
        // Redrawn after every report, since each report takes over the work window.
        DrawSortMenu(cataloguer, selected);
        const int choice = ChooseReport(cataloguer, selected);
        if (choice == kSkip) return;
        RunChoice(cataloguer, choice);
    }
}

}  // namespace voltary
