/*
 * Pages a 1-based list of entries through fifteen rows of the work window until Esc is pressed,
 * using Browser to keep the first shown entry, the scroll bar and the page number in step with the
 * keys read. Row text comes from a caller's ListRowText callback. Plain keys the list does not use
 * go to a ListExtraKey callback, and the page is redrawn when that callback returns true.
 * ListScreen connects this to the record index. Each row reads the catalog record at
 * recordIndex[entry - 1] and formats it with FileRow in the current report type. The N, S and C
 * keys switch the type. The catalog file must be open before ListScreen runs, and it is closed on
 * the way out.
 */
#include "cataloguer/reports/list_screen.h"

#include <algorithm>
#include <span>

#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/list_pieces.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// Entries shown per page; both paging and the page number step by this.
constexpr int kRows = 15;
constexpr int kFirstRow = 3;  // screen row 7 in the work window

void EdgeBeep(Console& console) {
    Beep(console, 300, 50);
}

class Browser {
  public:
    Browser(Cataloguer& cataloguer, int count, const ListRowText& rowText)
        : cataloguer_(cataloguer), count_(count), rowText_(rowText) {}

    void DrawRow(int entry) {
        // Screen row of an entry relative to the first shown: with top_ 16, entry 20 lands on row
        // 3 + 20 - 16 = 7.
        const int row = kFirstRow + entry - top_;
        SetColours(cataloguer_, cataloguer_.config.colourList, cataloguer_.config.colourBackground);
        // Entries past the end are written as blanks so a short last page does not keep the rows
        // of the page before.
        WriteAt(cataloguer_, 1, row, entry <= count_ ? rowText_(entry) : Repeat(78, ' '));
    }

    // Thumb and page number; the thumb stays where + or - put it.
    void DrawPlace(bool recompute) {
        SetScrollBar(cataloguer_, top_, count_, recompute);
        // With top_ 16 the page is (16 - 1) / 15 + 1 = 2; after single-line scrolls, top_ 17 still
        // shows page 2.
        ListPageNumber(cataloguer_, (top_ - 1) / kRows + 1);
    }

    void DrawPage(bool recompute = true) {
        DrawPlace(recompute);
        for (int entry = top_; entry < top_ + kRows; ++entry) DrawRow(entry);
    }

    void Up() {
        if (top_ == 1) return EdgeBeep(cataloguer_);
        --top_;
        // The window is scrolled by one line, so only the entry that scrolled into view has to be
        // drawn.
        ListScroll(cataloguer_, true);
        DrawRow(top_);
        DrawPlace(true);
    }

    void Down() {
        // Stops once the last entry is on the bottom row: with 20 entries and top_ 6, 6 + 14 = 20
        // beeps.
        if (top_ + kRows - 1 >= count_) return EdgeBeep(cataloguer_);
        ++top_;
        ListScroll(cataloguer_, false);
        DrawRow(top_ + kRows - 1);
        DrawPlace(true);
    }

    void MoveTo(int top) {
        top_ = top;
        DrawPage();
    }

    void PageUp() {
        if (top_ == 1) return EdgeBeep(cataloguer_);
        // Clamped to the first entry: from top_ 10 a page up goes to 1, not -5.
        MoveTo(std::max(1, top_ - kRows));
    }

    void PageDown() {
        if (top_ + kRows - 1 >= count_) return EdgeBeep(cataloguer_);
        // The last page may be partly blank: with 20 entries, from top_ 1 this moves to 16 and
        // shows entries 16-20 over ten blank rows.
        MoveTo(top_ + kRows);
    }

    void Jump(bool down) {
        // The thumb moves first and the target entry is taken from its new position, not from
        // top_.
        MoveScrollThumb(cataloguer_, down);
        const int target = ScrollBarTarget(cataloguer_, count_);
        if (target == top_) {
            // Nothing to redraw; false leaves the thumb where it was moved instead of snapping it
            // back to top_.
            SetScrollBar(cataloguer_, top_, count_, false);
            return;
        }
        // Kept within 1..count_, so the page may start at the very last entry.
        top_ = std::max(1, std::min(target, count_));
        // false keeps the thumb where + or - put it rather than recomputing it from top_.
        DrawPage(false);
    }

    void Run(const ListExtraKey& extraKey) {
        DrawPage();
        for (;;) {
            const dos::Key key = ReadKey(cataloguer_);
            if (key.extended) {
                switch (key.ch) {
                    case dos::keys::kUp:
                        Up();
                        break;
                    case dos::keys::kDown:
                        Down();
                        break;
                    case dos::keys::kPgUp:
                        PageUp();
                        break;
                    case dos::keys::kPgDn:
                        PageDown();
                        break;
                    case dos::keys::kHome:
                        MoveTo(1);
                        break;
                    case dos::keys::kEnd:
                        // Home shows the last full page: 20 entries give top_ 6, and 10 entries
                        // give 1 because the value is clamped.
                        MoveTo(std::max(1, count_ - kRows + 1));
                        break;
                    default:
                        break;
                }
                // Extended codes never reach the plain-key checks, so they cannot be taken for
                // Esc, + or a letter.
                continue;
            }
            if (key.ch == dos::keys::kEsc) return;
            if (key.ch == '+' || key.ch == '-') {
                Jump(key.ch == '+');
            } else if (extraKey && extraKey(UpperKey(key.ch))) {
                DrawPage();
            }
        }
    }

  private:
    Cataloguer& cataloguer_;
    int count_;
    const ListRowText& rowText_;
    // First entry shown, 1-based; every row position is worked out from it.
    int top_ = 1;
};

void FileListHelp(Console& console, const RunSettings& settings) {
    static constexpr const char* kHints[3] = {
        "<S>-SubDirs <C>-Comments", "<N>-Normal  <C>-Comments", "<N>-Normal  <S>-Subdirs "};
    std::string help =
        " <Cursor Keys>-Movement <+><->-Scroll Bar                          <Esc>-Menu ";
    // reportType must be 0, 1 or 2. The 24 characters at position 42 are replaced by the hints for
    // the two other modes, each hint being 24 characters, so the line keeps its length.
    help.replace(42, 24, kHints[settings.reportType]);
    ListHelpLine(console, help);
}

void FileListHeading(Console& console, const RunSettings& settings) {
    SetColours(console, console.config.colourHeadingFg, console.config.colourHeadingBg);
    WriteAt(console, 1, 1, FileListHeadingText(settings.reportType));
}

}  // namespace

std::string_view FileListHeadingText(int mode) {
    static constexpr std::string_view kHeadings[3] = {
        " Filename.Ext  Disk Volume  Archive   File Size     D a t e    T i m e   Attr ",
        "-- P a t h -- Filename.Ext Disk Volume Archive   File Size    D a t e    Time ",
        "-- P a t h -- Filename.Ext Disk Volume Archive  Comment                       "};
    // mode indexes the table directly and must be 0, 1 or 2.
    return kHeadings[mode];
}

void OpenListFrame(Console& console, int count) {
    DrawScrollBar(console);
    ListFooter(console, count);
    ClearWorkWindow(console);
}

void CloseListFrame(Console& console) {
    EraseListFooter(console);
    RemoveScrollBar(console);
}

void BrowseList(Cataloguer& cataloguer, int count, const ListRowText& rowText,
                const ListExtraKey& extraKey) {
    // The temporary Browser lives until Run returns on Esc.
    Browser(cataloguer, count, rowText).Run(extraKey);
}

char* PutFileRow(char* at, const CatalogRecord& r, int mode) {
    // Mode 0 has its own layout; any other mode shows the subdirectory first.
    if (mode == 0) {
        *at++ = ' ';
        at = PutFitted(at, r.fileName.view(), 14);
        at = PutFitted(at, r.volumeId.view(), 13);
        at = PutFitted(at, r.archiveId.view(), 9);
        at = PutSizeText(at, r.fileSize);
        // Fitting an empty string to a width of two puts a gap between the columns.
        at = PutFitted(at, "", 2);
        at = PutDateText(at, r.dateTime);
        at = PutFitted(at, "", 2);
        at = PutTimeText(at, r.dateTime, 1);
        at = PutFitted(at, "", 2);
        at = PutAttributeText(at, r.attr);
        *at++ = ' ';
        return at;
    }
    at = PutFitted(at, r.subdirectory.view(), 13);
    *at++ = ' ';
    at = PutFitted(at, r.fileName.view(), 13);
    at = PutFitted(at, r.volumeId.view(), 12);
    at = PutFitted(at, r.archiveId.view(), 9);
    // Any mode other than 0 and 1 shows the comment in place of size, date and time.
    if (mode != 1) return PutFitted(at, r.comment.view(), 30);
    at = PutSizeText(at, r.fileSize);
    *at++ = ' ';
    at = PutDateText(at, r.dateTime);
    *at++ = ' ';
    at = PutTimeText(at, r.dateTime, 2);
    *at++ = ' ';
    return at;
}

std::string FileRow(const CatalogRecord& r, int mode) {
    char row[kFileRowLongest];
    // The buffer is not terminated; the string is built from the range up to the end PutFileRow
    // returns.
    return std::string(row, PutFileRow(row, r, mode));
}

void ReadCatalogRecordAt(CatalogTables& tables, std::int16_t recordNumber, CatalogRecord& record) {
    // Starts zeroed, so a short read that leaves bytes untouched still decodes.
    CatalogRecordBytes bytes{};
    std::int32_t done = 0;
    // One record is read at recordNumber; an I/O error goes to CheckIo.
    CheckIo(tables.catalog.input.ReadAt(recordNumber, bytes.data(), 1, done));
    // A record missing from a file shorter than its index is shown blank, not as the last one.
    if (done != 1) bytes.fill(0);
    DecodeCatalogRecord(std::span<const std::uint8_t, kCatalogRecordSize>(bytes), record);
}

void NoFilesFound(Console& console) {
    ShowMessage(console, 33, 10, console.config.colourMessage + 16, "NO FILES FOUND", 800, 250,
                2000);
}

void AddToIndex(CatalogTables& tables, std::int16_t recordNumber) {
    // A catalog file grown past maxFiles by hand must not write beyond the table.
    if (static_cast<std::size_t>(tables.indexCount) < tables.recordIndex.size())
        tables.recordIndex[tables.indexCount++] = recordNumber;
}

void ListScreen(Cataloguer& cataloguer) {
    if (cataloguer.tables.indexCount <= 0) {
        cataloguer.tables.catalog.input.Close();
        NoFilesFound(cataloguer);
        return;
    }
    OpenListFrame(cataloguer, cataloguer.tables.indexCount);
    FileListHelp(cataloguer, cataloguer.settings);
    FileListHeading(cataloguer, cataloguer.settings);
    // One record is shared by every row the callback draws, and it is overwritten each time.
    CatalogRecord record;
    BrowseList(
        cataloguer, cataloguer.tables.indexCount,
        [&](int entry) {
            // Entries are 1-based, and the index table is 0-based.
            ReadCatalogRecordAt(cataloguer.tables, cataloguer.tables.recordIndex[entry - 1],
                                record);
            return FileRow(record, cataloguer.settings.reportType);
        },
        [&](std::uint8_t ch) {
            // The key's position in "NSC" is the report type: 'S' gives 1, which is the
            // subdirectory layout.
            const std::string modes = "NSC";
            const std::size_t mode = modes.find(static_cast<char>(ch));
            if (mode == std::string::npos) return false;
            // The help and heading are redrawn here; returning true then makes Browser redraw the
            // rows in the new layout.
            cataloguer.settings.reportType = static_cast<int>(mode);
            FileListHelp(cataloguer, cataloguer.settings);
            FileListHeading(cataloguer, cataloguer.settings);
            return true;
        });
    // Closed before the frame is put back, which matches the header's contract that the file is
    // closed on the way out.
    cataloguer.tables.catalog.input.Close();
    CloseListFrame(cataloguer);
}

}  // namespace voltary
