/*
 * Draws the file list in screen rows 4 to 18 and moves its cursor. DrawList writes all fifteen
 * rows starting at viewOffset and records the view and colours it used in the shell's drawn
 * fields, which the main loop compares to decide whether a full redraw is due. DrawCursorLine then
 * rewrites only the cursor row, on a shifted background. MoveCursor changes only viewOffset and
 * cursorRow and leaves the drawing to its caller.
 */
#include "menushell/shell.h"

namespace qm {
namespace {

const std::string kBlankLine(kLineWidth, ' ');

}  // namespace

void DrawList(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    FileList& list = shell.list;
    HideCursor(shell);
    for (int i = 1; i <= kListRows; ++i) {
        const int index = list.viewOffset + i - 1;
        screen.GotoXY(1, i + 3);
        screen.TextBackground(shell.listBackground);
        if (index < 0 || index >= list.Count()) {
            screen.TextColor(shell.listText);
            screen.Write(kBlankLine);
            continue;
        }
        const std::string& line = list.lines[static_cast<std::size_t>(index)];
        // Ordinary lines use the bright form of the list text colour, and on a Hercules adapter
        // every line does. Otherwise marked lines take 11, or 13 when the text is already 11 so
        // that they still stand apart, and hidden files take the dim form, e.g. 14 & 7 = 6.
        int colour = shell.listText | 8;
        if (!shell.Hercules() && IsMarked(line)) {
            colour = shell.listText == 11 ? 13 : 11;
        } else if (!shell.Hercules() && IsHidden(line)) {
            colour = shell.listText & 7;
        }
        screen.TextColor(colour);
        screen.Write(line);
    }
    ShowCursor(shell);
    // With these recorded, ListNeedsDrawing treats the list on screen as current until the view or
    // a colour changes.
    shell.drawnViewOffset = list.viewOffset;
    shell.drawnCursorRow = list.cursorRow;
    shell.drawnText = shell.listText;
    shell.drawnBackground = shell.listBackground;
}

void DrawCursorLine(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const FileList& list = shell.list;
    screen.GotoXY(1, list.cursorRow + 3);
    screen.TextColor(shell.listText);
    // The cursor background is the list background plus 1 for an even text colour and plus 2 for
    // an odd one, e.g. text 14 on background 1 gives background 2.
    screen.TextBackground(shell.listBackground + (shell.listText % 2 == 0 ? 1 : 2));
    const int index = list.CursorIndex();
    screen.Write(index < 0 ? kBlankLine : list.lines[static_cast<std::size_t>(index)]);
}

void MoveCursor(Shell& shell, std::uint8_t scan) {
    FileList& list = shell.list;
    const int count = list.Count();
    switch (scan) {
        case dos::keys::kDown:
            // viewOffset + cursorRow is the 1-based index of the cursor line, so Down stops on the
            // last line; on the bottom row it scrolls instead of moving.
            if (list.viewOffset + list.cursorRow < count) {
                if (list.cursorRow < kListRows) {
                    ++list.cursorRow;
                } else {
                    ++list.viewOffset;
                }
            }
            break;
        case dos::keys::kUp:
            if (list.cursorRow > 1) {
                --list.cursorRow;
            } else if (list.viewOffset > 0) {
                --list.viewOffset;
            }
            break;
        case dos::keys::kHome:
            list.viewOffset = 0;
            list.cursorRow = 1;
            break;
        case dos::keys::kEnd:
            if (count >= kListRows) {
                list.viewOffset = count - kListRows;
                list.cursorRow = kListRows;
            } else {
                list.viewOffset = 0;
                list.cursorRow = count;
            }
            break;
        case dos::keys::kPgUp:
            if (list.cursorRow > 1) {
                list.cursorRow = 1;
            } else {
                // On the top row PgUp scrolls back 14 lines, so one line of the old page stays in
                // view; an offset that would fall below zero is reset to the top below.
                list.viewOffset -= kListRows - 1;
            }
            if (list.viewOffset + list.cursorRow < 1) {
                list.viewOffset = 0;
                list.cursorRow = 1;
            }
            break;
        case dos::keys::kPgDn:
            if (list.cursorRow < kListRows) {
                list.cursorRow = kListRows;
            } else {
                list.viewOffset += kListRows - 1;
            }
            // PgDn clamps in three steps: it pulls the view back so the cursor line exists, holds
            // the offset at 0, and pulls the row up for a short list. For example, 10 lines: row
            // 15 gives offset -5, then 0, then row 10.
            if (list.viewOffset + list.cursorRow > count) list.viewOffset = count - list.cursorRow;
            if (list.viewOffset < 0) list.viewOffset = 0;
            if (list.viewOffset + list.cursorRow > count) list.cursorRow = count - list.viewOffset;
            break;
        default:
            break;
    }
    // An empty list has no line to stand on; the cursor row stays on the first row.
    if (list.cursorRow < 1) list.cursorRow = 1;
}

}  // namespace qm
