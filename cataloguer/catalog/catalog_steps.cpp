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

bool EnterDirectory(Cataloguer& c, std::string_view path) {
    dos::Dos& dos = c.sv.dos;
    if (dos.ChangeDirectory(path) != dos::kOk) return false;
    if (path.size() >= 2 && path[1] == ':') {
        const int drive = (path[0] & ~0x20) - 'A';
        dos.SelectDisk(drive);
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

int LastVolumeEntry(const Cataloguer& c, const std::string& name) {
    for (int i = c.volumeCount - 1; i >= 0; --i) {
        if (c.summaryTable[static_cast<std::size_t>(i)].label.view() == name) return i;
    }
    return -1;
}

namespace {

bool LabelBefore(const void*, const std::uint8_t* a, const std::uint8_t* b) {
    const SummaryRecord left = DecodeSummaryRecord(
        std::span<const std::uint8_t, kSummaryRecordSize>(a, kSummaryRecordSize));
    const SummaryRecord right = DecodeSummaryRecord(
        std::span<const std::uint8_t, kSummaryRecordSize>(b, kSummaryRecordSize));
    return CompareText(left.label, right.label) < 0;
}

}  // namespace

void SortAndWriteSummary(Cataloguer& c) {
    ExternalSort sort(c.sv.dos, c.sv.memory);
    std::array<std::uint8_t, kSummaryRecordSize> item{};
    const std::int32_t count = c.volumeCount;
    const auto input = [&] {
        for (std::int32_t i = 0; i < count; ++i) {
            EncodeSummaryRecord(c.summaryTable[i], item);
            sort.SortFeed(item.data());
        }
    };
    const auto output = [&] {
        for (std::int32_t i = 0; i < count; ++i) {
            sort.SortTake(item.data());
            c.summaryTable[i] = DecodeSummaryRecord(item);
        }
    };
    // A failed sort leaves the table as it was: still complete, only out of order.
    if (count > 1) sort.SortRun(kSummaryRecordSize, input, LabelBefore, nullptr, output);
    WriteSummaryFile(c);
}

void RewriteSummaryFile(Cataloguer& c) {
    ClearWorkWindow(c);
    WriteIn(c, 29, 10, c.config.colourMessage, "UPDATING SUMMARY FILE");
    SortAndWriteSummary(c);
}

void CatalogPassScreen(Cataloguer& c, const std::string& title) {
    dos::Screen& screen = c.sv.screen;
    WorkWindow(c);
    SetColours(c, c.config.colourHeadingFg, c.config.colourHeadingBg);
    screen.ClrScr();
    WriteAt(c, 1, 1, title);
    WriteAt(c, 1, 2,
            " Filename.Ext  Archive    S i z e    D a t e      T i m e Attr  Status        ");
    ListArea(c);
    screen.ClrScr();
}

void ListArea(Cataloguer& c) {
    c.sv.screen.Window(2, 8, 79, 23);
    SetColours(c, c.config.colourList, c.config.colourBackground);
}

std::uint32_t TodayPacked(const Cataloguer& c) {
    const dos::DateTime now = c.sv.clock.Now();
    return PackDateTime(now.month, now.day, now.year, 0, 0, 0);
}

}  // namespace voltary
