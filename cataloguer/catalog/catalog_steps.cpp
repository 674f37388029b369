/*
 * Holds small helpers shared by labelling, scanning and merging: changing drive and directory, the
 * volume-name form, sorting the summary table by label, and the screens of a catalog pass. For the
 * summary sort, each table entry is encoded into a fixed-size byte item and fed to the external
 * sort. The sorted items are then decoded back over the table in order, and the summary file is
 * rewritten.
 */
#include "cataloguer/catalog/catalog_steps.h"

#include <array>
#include <span>

#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"
#include "common/external_sort.h"
#include "common/text_forms.h"

namespace voltary {

char DriveLetter(int drive) {
    return static_cast<char>('A' + drive);
}

bool EnterDirectory(Console& console, std::string_view path) {
    dos::Dos& dos = console.services.dos;
    // The directory is changed before the drive is selected, so the path becomes current on its
    // own drive first; a path without a drive letter leaves the drive as it is.
    if (dos.ChangeDirectory(path) != dos::kOk) return false;
    if (path.size() >= 2 && path[1] == ':') {
        // Clearing bit 0x20 raises a lower-case letter: 'c' (0x63) becomes 'C' (0x43), giving
        // drive 2.
        const int drive = (path[0] & ~0x20) - 'A';
        dos.SelectDisk(drive);
        // The result of SelectDisk is not looked at; the current drive is read back to see whether
        // the change took.
        if (dos.CurrentDrive() != drive) return false;
    }
    return true;
}

std::string VolumeName(std::string_view text) {
    std::string name = Fit(text, 11);
    UpperCase(name);
    return name;
}

EditField VolumeField(int column, int row) {
    EditField field;
    field.column = column;
    field.row = row;
    field.maxLength = 11;
    field.upperCase = true;
    return field;
}

int LastVolumeEntry(const CatalogTables& tables, const std::string& name) {
    // The search runs from the end, so when a name occurs more than once the highest index is
    // returned.
    for (int i = tables.volumeCount - 1; i >= 0; --i) {
        if (tables.summaryTable[static_cast<std::size_t>(i)].label.view() == name) return i;
    }
    return -1;
}

namespace {

// The sort hands over raw items, so both are decoded to compare their labels; the context pointer
// is not used.
bool LabelBefore(const void*, const std::uint8_t* a, const std::uint8_t* b) {
    const SummaryRecord left = DecodeSummaryRecord(
        std::span<const std::uint8_t, kSummaryRecordSize>(a, kSummaryRecordSize));
    const SummaryRecord right = DecodeSummaryRecord(
        std::span<const std::uint8_t, kSummaryRecordSize>(b, kSummaryRecordSize));
    return CompareText(left.label, right.label) < 0;
}

}  // namespace

void SortAndWriteSummary(Cataloguer& cataloguer) {
    ExternalSort sort(cataloguer.services.dos, cataloguer.services.memory);
    // One buffer serves both directions: each entry is encoded into it before SortFeed, and each
    // sorted item is taken into it before being decoded.
    std::array<std::uint8_t, kSummaryRecordSize> item{};
    const std::int32_t count = cataloguer.tables.volumeCount;
    const auto input = [&] {
        for (std::int32_t i = 0; i < count; ++i) {
            EncodeSummaryRecord(cataloguer.tables.summaryTable[i], item);
            sort.SortFeed(item.data());
        }
    };
    const auto output = [&] {
        for (std::int32_t i = 0; i < count; ++i) {
            sort.SortTake(item.data());
            cataloguer.tables.summaryTable[i] = DecodeSummaryRecord(item);
        }
    };
    // A failed sort leaves the table as it was: still complete, only out of order.
    if (count > 1) sort.SortRun(kSummaryRecordSize, input, LabelBefore, nullptr, output);
    // The summary file is written even when there were fewer than two entries to sort.
    WriteSummaryFile(cataloguer, cataloguer.tables);
}

void RewriteSummaryFile(Cataloguer& cataloguer) {
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 29, 10, cataloguer.config.colourMessage, "UPDATING SUMMARY FILE");
    SortAndWriteSummary(cataloguer);
}

void CatalogPassScreen(Console& console, const std::string& title) {
    dos::Screen& screen = console.services.screen;
    WorkWindow(console);
    SetColours(console, console.config.colourHeadingFg, console.config.colourHeadingBg);
    screen.ClrScr();
    WriteAt(console, 1, 1, title);
    WriteAt(console, 1, 2,
            " Filename.Ext  Archive    S i z e    D a t e      T i m e Attr  Status        ");
    ListArea(console);
    screen.ClrScr();
}

void ListArea(Console& console) {
    console.services.screen.Window(2, 8, 79, 23);
    SetColours(console, console.config.colourList, console.config.colourBackground);
}

std::uint32_t TodayPacked(const Console& console) {
    const dos::DateTime now = console.services.clock.Now();
    return PackDateTime(now.month, now.day, now.year, 0, 0, 0);
}

}  // namespace voltary
