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

constexpr int kRows = 15;
constexpr int kFirstRow = 3;  // screen row 7 in the work window

void EdgeBeep(Cataloguer& c) {
    Beep(c, 300, 50);
}

class Browser {
  public:
    Browser(Cataloguer& c, int count, const ListRowText& rowText)
        : c_(c), count_(count), rowText_(rowText) {}

    void DrawRow(int entry) {
        const int row = kFirstRow + entry - top_;
        SetColours(c_, c_.config.colourList, c_.config.colourBackground);
        WriteAt(c_, 1, row, entry <= count_ ? rowText_(entry) : Repeat(78, ' '));
    }

    // Thumb and page number; the thumb stays where + or - put it.
    void DrawPlace(bool recompute) {
        SetScrollBar(c_, top_, count_, recompute);
        ListPageNumber(c_, (top_ - 1) / kRows + 1);
    }

    void DrawPage(bool recompute = true) {
        DrawPlace(recompute);
        for (int entry = top_; entry < top_ + kRows; ++entry) DrawRow(entry);
    }

    void Up() {
        if (top_ == 1) return EdgeBeep(c_);
        --top_;
        ListScroll(c_, true);
        DrawRow(top_);
        DrawPlace(true);
    }

    void Down() {
        if (top_ + kRows - 1 >= count_) return EdgeBeep(c_);
        ++top_;
        ListScroll(c_, false);
        DrawRow(top_ + kRows - 1);
        DrawPlace(true);
    }

    void MoveTo(int top) {
        top_ = top;
        DrawPage();
    }

    void PageUp() {
        if (top_ == 1) return EdgeBeep(c_);
        MoveTo(std::max(1, top_ - kRows));
    }

    void PageDown() {
        if (top_ + kRows - 1 >= count_) return EdgeBeep(c_);
        MoveTo(top_ + kRows);
    }

    void Jump(bool down) {
        MoveScrollThumb(c_, down);
        const int target = ScrollBarTarget(c_, count_);
        if (target == top_) {
            SetScrollBar(c_, top_, count_, false);
            return;
        }
        top_ = std::max(1, std::min(target, count_));
        DrawPage(false);
    }

    void Run(const ListExtraKey& extraKey) {
        DrawPage();
        for (;;) {
            const dos::Key key = ReadKey(c_);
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
                        MoveTo(std::max(1, count_ - kRows + 1));
                        break;
                    default:
                        break;
                }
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
    Cataloguer& c_;
    int count_;
    const ListRowText& rowText_;
    int top_ = 1;
};

void FileListHelp(Cataloguer& c) {
    static constexpr const char* kHints[3] = {
        "<S>-SubDirs <C>-Comments", "<N>-Normal  <C>-Comments", "<N>-Normal  <S>-Subdirs "};
    std::string help =
        " <Cursor Keys>-Movement <+><->-Scroll Bar                          <Esc>-Menu ";
    help.replace(42, 24, kHints[c.settings.reportType]);
    ListHelpLine(c, help);
}

void FileListHeading(Cataloguer& c) {
    SetColours(c, c.config.colourHeadingFg, c.config.colourHeadingBg);
    WriteAt(c, 1, 1, FileListHeadingText(c.settings.reportType));
}

}  // namespace

std::string_view FileListHeadingText(int mode) {
    static constexpr std::string_view kHeadings[3] = {
        " Filename.Ext  Disk Volume  Archive   File Size     D a t e    T i m e   Attr ",
        "-- P a t h -- Filename.Ext Disk Volume Archive   File Size    D a t e    Time ",
        "-- P a t h -- Filename.Ext Disk Volume Archive  Comment                       "};
    return kHeadings[mode];
}

void OpenListFrame(Cataloguer& c, int count) {
    DrawScrollBar(c);
    ListFooter(c, count);
    ClearWorkWindow(c);
}

void CloseListFrame(Cataloguer& c) {
    EraseListFooter(c);
    RemoveScrollBar(c);
}

void BrowseList(Cataloguer& c, int count, const ListRowText& rowText,
                const ListExtraKey& extraKey) {
    Browser(c, count, rowText).Run(extraKey);
}

char* PutFileRow(char* at, const CatalogRecord& r, int mode) {
    if (mode == 0) {
        *at++ = ' ';
        at = PutFitted(at, r.fileName.view(), 14);
        at = PutFitted(at, r.volumeId.view(), 13);
        at = PutFitted(at, r.archiveId.view(), 9);
        at = PutSizeText(at, r.fileSize);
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
    return std::string(row, PutFileRow(row, r, mode));
}

void ReadCatalogRecordAt(Cataloguer& c, std::int16_t recordNumber, CatalogRecord& record) {
    CatalogRecordBytes bytes{};
    std::int32_t done = 0;
    CheckIo(c.catalog.input.ReadAt(recordNumber, bytes.data(), 1, done));
    // A record missing from a file shorter than its index is shown blank, not as the last one.
    if (done != 1) bytes.fill(0);
    DecodeCatalogRecord(std::span<const std::uint8_t, kCatalogRecordSize>(bytes), record);
}

void NoFilesFound(Cataloguer& c) {
    ShowMessage(c, 33, 10, c.config.colourMessage + 16, "NO FILES FOUND", 800, 250, 2000);
}

void AddToIndex(Cataloguer& c, std::int16_t recordNumber) {
    // A catalog file grown past maxFiles by hand must not write beyond the table.
    if (static_cast<std::size_t>(c.indexCount) < c.recordIndex.size())
        c.recordIndex[c.indexCount++] = recordNumber;
}

void ListScreen(Cataloguer& c) {
    if (c.indexCount <= 0) {
        c.catalog.input.Close();
        NoFilesFound(c);
        return;
    }
    OpenListFrame(c, c.indexCount);
    FileListHelp(c);
    FileListHeading(c);
    CatalogRecord record;
    BrowseList(
        c, c.indexCount,
        [&](int entry) {
            ReadCatalogRecordAt(c, c.recordIndex[entry - 1], record);
            return FileRow(record, c.settings.reportType);
        },
        [&](std::uint8_t ch) {
            const std::string modes = "NSC";
            const std::size_t mode = modes.find(static_cast<char>(ch));
            if (mode == std::string::npos) return false;
            c.settings.reportType = static_cast<int>(mode);
            FileListHelp(c);
            FileListHeading(c);
            return true;
        });
    c.catalog.input.Close();
    CloseListFrame(c);
}

}  // namespace voltary
