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

constexpr int kSkip = 10;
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

void Markers(Cataloguer& c, int selected, bool on) {
    const MenuItem& item = kItems[selected - 1];
    SelectionMarkers(c, item.column, item.row, on);
}

void DrawSortMenu(Cataloguer& c, int selected) {
    ClearWorkWindow(c);
    MenuTitle(c, 16, 3, "   * * *   S O R T   R E P O R T   B Y   * * *   ");
    for (const MenuItem& item : kItems) MenuEntry(c, item.column, item.row, item.key, item.label);
    MenuHelpLine(c, 17);
    Markers(c, selected, true);
}

// The report chosen: 1 to 9, or 10 for Esc.
int ChooseReport(Cataloguer& c, int& selected) {
    for (;;) {
        const dos::Key key = ReadKey(c);
        if (key.extended) {
            const int next = MoveMenuHighlight(selected, key.ch, kReadingOrder);
            if (next != selected) {
                Markers(c, selected, false);
                selected = next;
                Markers(c, selected, true);
            }
            continue;
        }
        if (key.ch == dos::keys::kEnter) return selected;
        if (key.ch == dos::keys::kEsc) return kSkip;
        if (key.ch >= '1' && key.ch <= '9') return selected = key.ch - '0';
    }
}

void ShowWholeCatalog(Cataloguer& c) {
    c.indexCount = 0;
    for (std::int16_t n = 0; n < c.fileCount; ++n) AddToIndex(c, n);
    if (c.indexCount > 0) CheckIo(CatalogOpenInput(c.catalog));
    ListScreen(c);
}

void SortError(Cataloguer& c, int code) {
    ClearWorkWindow(c);
    WriteIn(c, 20, 9, c.config.colourMessage,
            "Error " + std::to_string(code) + " Has Ocurred During The Sort Phase");
    WriteIn(c, 27, 11, c.config.colourMessage, "Report Generation Aborted");
    Beep(c, 800, 250);
    Pause(c, 3000);
}

void SortedReport(Cataloguer& c, int choice, bool print) {
    ClearWorkWindow(c);
    WriteIn(c, 33, 10, c.config.colourMessage, "Please Standby");
    const int kind = choice + 2;
    ExternalSort sort(c.sv.dos, c.sv.memory);
    std::array<std::uint8_t, kSortItemSize> item{};
    std::int16_t fed = 0;
    // The transfer buffer is taken before the sort sizes its pages from what is left, so
    // that the pass feeding the sort reads in blocks as well.
    CatalogBuffersGet(c.catalog, false, kSortedReportReserve);
    const auto input = [&] {
        CheckIo(CatalogOpenInput(c.catalog));
        while (fed < c.fileCount) {
            const std::uint8_t* record = CatalogReadBytes(c.catalog);
            if (record == nullptr) break;
            EncodeSortItem(
                std::span<const std::uint8_t, kCatalogRecordSize>(record, kCatalogRecordSize), fed,
                item);
            sort.SortFeed(item.data());
            ++fed;
        }
        c.catalog.input.Close();
        CatalogBuffersFree(c.catalog, false);
    };
    const auto toScreen = [&] {
        c.indexCount = 0;
        for (std::int16_t n = 0; n < fed; ++n) {
            sort.SortTake(item.data());
            AddToIndex(c, SortItemRecordNumber(item));
        }
        CheckIo(CatalogOpenInput(c.catalog));
    };
    const auto toPrinter = [&] {
        PrintedListing listing;
        if (!StartListing(c, listing)) return;
        for (std::int16_t n = 0; n < fed; ++n) {
            if (EscPending(c)) return FinishListing(c, listing);
            sort.SortTake(item.data());
            PrintListingRecord(c, listing, SortItemRecord(item), kind);
        }
        EndListing(c, listing);
    };
    const std::int16_t code =
        sort.SortRun(static_cast<std::int16_t>(kSortItemSize), input,
                     SortItemOrderFor(static_cast<SortKey>(choice)), nullptr,
                     print ? ExternalSort::Routine(toPrinter) : ExternalSort::Routine(toScreen));
    if (c.catalog.readBuffer) CatalogBuffersFree(c.catalog, false);  // the sort never fed
    if (code != kSortOk) {
        c.catalog.input.Close();
        SortError(c, code);
    }
    RefreshFreeMemory(c);
    if (code == kSortOk && !print) ListScreen(c);
}

void PrintIndexed(Cataloguer& c, int kind) {
    if (c.indexCount <= 0) return NoFilesFound(c);
    PrintedListing listing;
    if (!StartListing(c, listing)) return;
    CheckIo(CatalogOpenInput(c.catalog));
    CatalogRecord record;
    bool aborted = false;
    for (int i = 0; i < c.indexCount && !(aborted = EscPending(c)); ++i) {
        ReadCatalogRecordAt(c, c.recordIndex[i], record);
        PrintListingRecord(c, listing, record, kind);
    }
    c.catalog.input.Close();
    if (aborted)
        FinishListing(c, listing);
    else
        EndListing(c, listing);
}

void UniqueOrDuplicates(Cataloguer& c, bool unique, bool print) {
    FindUniqueOrDuplicates(
        c, unique ? UniqueDuplicateScan::Find::kUnique : UniqueDuplicateScan::Find::kDuplicates,
        !print);
    if (print) PrintIndexed(c, unique ? kReportUnique : kReportDuplicates);
}

void RunChoice(Cataloguer& c, int choice) {
    const bool print = c.settings.reportLocation != kToScreen;
    if (choice == 1) {
        if (print)
            PrintWildcardListing(c, "*.*");
        else
            ShowWholeCatalog(c);
    } else if (choice <= 7) {
        SortedReport(c, choice, print);
    } else {
        UniqueOrDuplicates(c, choice == 8, print);
    }
}

}  // namespace

void SortedListings(Cataloguer& c) {
    int selected = 1;
    for (;;) {
        DrawSortMenu(c, selected);
        const int choice = ChooseReport(c, selected);
        if (choice == kSkip) return;
        RunChoice(c, choice);
    }
}

}  // namespace voltary
