/*
 * Edits the comment field of catalog records in place, walking them in the order of the record
 * index. EditComments draws the frame, opens the catalog for reading and writing, and runs a
 * CommentEditor until Esc. It then flushes and closes the catalog and erases the frame.
 * CommentEditor keeps the top entry shown and the current entry, both counting from 1. It redraws
 * each row by reading its record by number and writes every accepted comment straight back with
 * WriteCatalogRecordAt. Tab switches the columns before the comment between a path view and a
 * size-and-date view, and the last non-empty comment typed is kept in cataloguer.comments for F9.
 */
#include "cataloguer/comments/comment_editor.h"

#include <algorithm>
#include <string>

#include "cataloguer/comments/catalog_update.h"
#include "cataloguer/reports/list_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/list_pieces.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// Entry e is drawn on window row kFirstRow + e - top: with top 16, entry 20 lands on row 7.
constexpr int kRows = 15;
constexpr int kFirstRow = 3;        // screen row 7 in the work window
constexpr int kCommentColumn = 49;  // in the work window

void PutAt(Console& console, int column, int row, int fg, std::string_view text) {
    SetColours(console, fg, console.config.colourBackground);
    WriteAt(console, column, row, text);
}

std::string_view HeadingText(bool pathMode) {
    return pathMode
               ? "-- P a t h -- Filename.Ext Disk Volume Archive  Comment                       "
               : " Filename.Ext Archive   File Size     Date      Comment                       ";
}

// The columns in front of the comment, 48 characters.
std::string RowStart(const CatalogRecord& r, bool pathMode) {
    // In path mode the widths 13, 1, 13, 12 and 9 add up to the 48.
    if (pathMode) {
        return Fit(r.subdirectory.view(), 13) + " " + Fit(r.fileName.view(), 13) +
               Fit(r.volumeId.view(), 12) + Fit(r.archiveId.view(), 9);
    }
    return " " + Fit(r.fileName.view(), 13) + Fit(r.archiveId.view(), 9) + SizeText(r.fileSize) +
           "  " + DateText(r.dateTime) + " ";
}

// The status items sit on screen row 24, outside the work window, so the full screen is selected
// to write them and the work window is restored before clearing. The record number's slot at
// column 13 is left blank for DrawRow to fill.
void DrawFrame(Cataloguer& cataloguer) {
    const VoltaryConfig& cf = cataloguer.config;
    DrawScrollBar(cataloguer);
    FullScreen(cataloguer);
    PutAt(cataloguer, 3, 24, cf.colourFrame, "[ ");
    PutAt(cataloguer, 5, 24, cf.colourStatusLabel, "Record:       ");
    PutAt(cataloguer, 19, 24, cf.colourFrame, "]");
    PutAt(cataloguer, 63, 24, cf.colourFrame, "[ ");
    PutAt(cataloguer, 65, 24, cf.colourStatusLabel, "Total: ");
    PutAt(cataloguer, 72, 24, cf.colourStatusValue, RightAligned(cataloguer.tables.indexCount, 5));
    PutAt(cataloguer, 77, 24, cf.colourFrame, " ]");
    WorkWindow(cataloguer);
    ClearWorkWindow(cataloguer);
    ListHelpLine(cataloguer,
                 "Move:Cursor Keys  Scroll:<+,-> Done:<Esc> Edit:Type Data Last:<F9> Above:<F10>");
}

// The frame line covers the same spans the status items used: 17 characters from column 3 reach
// column 19, and 16 from column 63 reach column 78.
void EraseFrame(Console& console) {
    FullScreen(console);
    PutAt(console, 3, 24, console.config.colourFrame, Repeat(17, '\xCD'));
    PutAt(console, 63, 24, console.config.colourFrame, Repeat(16, '\xCD'));
    WorkWindow(console);
    RemoveScrollBar(console);
}

class CommentEditor {
  public:
    explicit CommentEditor(Cataloguer& cataloguer)
        : cataloguer_(cataloguer), count_(cataloguer.tables.indexCount) {}

    // Only a plain Esc leaves. An extended key with the same code goes to Handle.
    void Run() {
        DrawHeading();
        DrawPage();
        Mark(true);
        for (;;) {
            const dos::Key key = ReadKey(cataloguer_);
            if (!key.extended && key.ch == dos::keys::kEsc) return;
            Handle(key);
        }
    }

  private:
    // Movement keys redraw the highlight with the thumb recomputed. Editing keys, Enter and
    // printable characters start the line editor with that key as its first keystroke, so typing
    // begins the edit at once.
    void Handle(const dos::Key& key) {
        if (key.extended) {
            switch (key.ch) {
                case dos::keys::kUp:
                case dos::keys::kDown:
                case dos::keys::kPgUp:
                case dos::keys::kPgDn:
                case dos::keys::kHome:
                case dos::keys::kEnd:
                    Move(key.ch);
                    return Mark(true);
                case dos::keys::kF9:
                    return CopyLast();
                case dos::keys::kF10:
                    return CopyAbove();
                case dos::keys::kLeft:
                case dos::keys::kRight:
                case dos::keys::kIns:
                case dos::keys::kDel:
                case dos::keys::kCtrlEnd:
                    return Edit(key);
                default:
                    return;
            }
        }
        if (key.ch == '+' || key.ch == '-') return Jump(key.ch == '+');
        if (key.ch == dos::keys::kTab) {
            cataloguer_.comments.pathMode = !cataloguer_.comments.pathMode;
            DrawHeading();
            DrawPage();
            return Mark(true);
        }
        if (key.ch == dos::keys::kEnter || (key.ch >= 32 && key.ch <= 127)) Edit(key);
    }

    // Entries count from 1, and recordIndex maps each to its record number in the catalog file.
    std::int16_t RecordNumber(int entry) const { return cataloguer_.tables.recordIndex[entry - 1]; }

    void DrawHeading() {
        SetColours(cataloguer_, cataloguer_.config.colourHeadingFg,
                   cataloguer_.config.colourHeadingBg);
        WriteAt(cataloguer_, 1, 1, HeadingText(cataloguer_.comments.pathMode));
    }

    // The status line shows the entry number even for a blank row past the end. The record is read
    // from disk on every draw, so the row shows what is stored, and the highlighted row also gets
    // the cursor at the comment's start.
    void DrawRow(int entry, bool highlighted) {
        FullScreen(cataloguer_);
        PutAt(cataloguer_, 13, 24, cataloguer_.config.colourStatusValue, RightAligned(entry, 5));
        WorkWindow(cataloguer_);
        const int row = kFirstRow + entry - top_;
        SetColours(cataloguer_, cataloguer_.config.colourList, cataloguer_.config.colourBackground);
        if (entry > count_) {
            WriteAt(cataloguer_, 1, row, Repeat(78, ' '));
            return;
        }
        ReadCatalogRecordAt(cataloguer_.tables, RecordNumber(entry), record_);
        WriteAt(cataloguer_, 1, row, RowStart(record_, cataloguer_.comments.pathMode));
        if (highlighted) SetReverse(cataloguer_, cataloguer_.config.colourList);
        WriteAt(cataloguer_, kCommentColumn, row, Fit(record_.comment.view(), 30));
        if (highlighted) {
            cataloguer_.services.screen.GotoXY(kCommentColumn, row);
            NormalCursor(cataloguer_);
        }
    }

    void DrawPage() {
        // Draws entries top to top + 14; those past count_ are blanked.
        for (int entry = top_; entry < top_ + kRows; ++entry) DrawRow(entry, false);
    }

    // The current row highlighted, the thumb where the current row puts it unless + or -
    // placed it.
    void Mark(bool recomputeThumb) {
        SetScrollBar(cataloguer_, current_, count_, recomputeThumb);
        DrawRow(current_, true);
    }

    void Refuse() { Beep(cataloguer_, 200, 100); }

    // The old row is unhighlighted first. Up and Down scroll the window by one line when they
    // leave the page. PgDn is refused once the page already reaches the last entry: with 40
    // entries, top 16 shows up to 30 and moves to 31, and from 31 (45 >= 40) it is refused. End
    // with 40 entries sets top to 26.
    void Move(std::uint8_t scan) {
        DrawRow(current_, false);
        switch (scan) {
            case dos::keys::kUp:
                if (current_ == 1) return Refuse();
                if (--current_ < top_) {
                    top_ = current_;
                    ListScroll(cataloguer_, true);
                }
                return;
            case dos::keys::kDown:
                if (current_ >= count_) return Refuse();
                if (++current_ > top_ + kRows - 1) {
                    ++top_;
                    ListScroll(cataloguer_, false);
                }
                return;
            case dos::keys::kPgUp:
                if (top_ == 1) return Refuse();
                top_ = std::max(1, top_ - kRows);
                current_ = top_;
                return DrawPage();
            case dos::keys::kPgDn:
                if (top_ + kRows - 1 >= count_) return Refuse();
                top_ += kRows;
                current_ = top_;
                return DrawPage();
            case dos::keys::kHome:
                top_ = current_ = 1;
                return DrawPage();
            default:  // End
                top_ = std::max(1, count_ - kRows + 1);
                current_ = count_;
                return DrawPage();
        }
    }

    // The thumb moves first and the current entry follows it. When that entry lies off the page,
    // top is set 8 above it, which puts it on the page's ninth row. Mark(false) keeps the thumb
    // where the key put it.
    void Jump(bool down) {
        DrawRow(current_, false);
        MoveScrollThumb(cataloguer_, down);
        current_ = ScrollBarTarget(cataloguer_, count_);
        if (current_ < top_ || current_ > top_ + kRows - 1) {
            top_ = std::max(1, current_ - 8);
            DrawPage();
        }
        Mark(false);
    }

    // F9 and F10: the comment goes into the current record; the row stays current.
    void PutComment(std::string_view comment) {
        // The record is re-read first, so only its comment changes.
        ReadCatalogRecordAt(cataloguer_.tables, RecordNumber(current_), record_);
        record_.comment.assign(comment);
        WriteCatalogRecordAt(cataloguer_.tables, RecordNumber(current_), record_);
        DrawRow(current_, true);
    }

    void CopyLast() {
        if (cataloguer_.comments.lastComment.empty()) return Beep(cataloguer_, 200, 80);
        PutComment(cataloguer_.comments.lastComment);
    }

    void CopyAbove() {
        // The first entry has no row above it; an empty comment above is refused too.
        if (current_ == 1) return Beep(cataloguer_, 200, 80);
        CatalogRecord above;
        ReadCatalogRecordAt(cataloguer_.tables, RecordNumber(current_ - 1), above);
        if (above.comment.view().empty()) return Beep(cataloguer_, 200, 80);
        PutComment(above.comment.view());
    }

    // The record is read again, so the text being edited is the one on disk.
    void Edit(const dos::Key& first) {
        const std::int16_t number = RecordNumber(current_);
        ReadCatalogRecordAt(cataloguer_.tables, number, record_);
        SetColours(cataloguer_, cataloguer_.config.colourHeadingFg + 16,
                   cataloguer_.config.colourHeadingBg);
        WriteAt(cataloguer_, 72, 1, "[Edit]");
        // The field ends in the window's last column; the wider window keeps it from scrolling.
        cataloguer_.services.screen.Window(2, 5, 80, 23);
        EditField field;
        field.column = kCommentColumn;
        field.row = kFirstRow + current_ - top_;
        field.maxLength = 30;
        field.arrowsEnd = true;
        const EditResult result = EditLine(cataloguer_, field, std::string(record_.comment.view()),
                                           first.ch, first.extended);
        WorkWindow(cataloguer_);
        SetColours(cataloguer_, cataloguer_.config.colourHeadingFg,
                   cataloguer_.config.colourHeadingBg);
        WriteAt(cataloguer_, 72, 1, "      ");
        // After Esc nothing is written. An emptied comment is written but does not replace
        // lastComment. The key that ended the edit moves the cursor; without one the cursor moves
        // down, unless it is on the last entry.
        if (!result.escaped) {
            record_.comment.assign(result.text);
            if (!result.text.empty())
                cataloguer_.comments.lastComment = std::string(record_.comment.view());
            WriteCatalogRecordAt(cataloguer_.tables, number, record_);
            if (result.endingKey != 0) {
                Move(result.endingKey);
            } else if (current_ < count_) {
                Move(dos::keys::kDown);
            }
        }
        // The current row is redrawn either way, covering what the line editor left.
        Mark(true);
    }

    Cataloguer& cataloguer_;
    int count_;
    int top_ = 1;
    int current_ = 1;
    CatalogRecord record_;
};

}  // namespace

void EditComments(Cataloguer& cataloguer, bool reportEmpty) {
    // With no indexed records nothing opens; the message appears only when reportEmpty asks for
    // it.
    if (cataloguer.tables.indexCount <= 0) {
        if (reportEmpty) NoFilesFound(cataloguer);
        return;
    }
    DrawFrame(cataloguer);
    OpenCatalogForUpdate(cataloguer);
    CommentEditor(cataloguer).Run();
    HideCursor(cataloguer);
    // The catalog is flushed and closed before the frame is erased; a failure there is a run-time
    // error.
    CloseCatalogAfterUpdate(cataloguer.tables);
    EraseFrame(cataloguer);
}

}  // namespace voltary
