/*
 * Deletes the file or directory under the cursor, or every marked one, after a Ja/Nej question.
 * Results are kept in one flag per line, and the lines are erased only afterwards, so indices stay
 * valid during the run. A read-only line is refused from its own 'R' column, without asking DOS.
 */
#include "menushell/shell.h"

namespace qm {
namespace {

// Asks "Ja." or "Nej" (Left and Right switch, Nej first); true for Enter on "Ja.".
bool Confirmed(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const int highlight = shell.Hercules() ? 8 : 3;
    // Nej is selected first, so pressing Enter straight away cancels.
    bool yes = false;
    for (;;) {
        screen.TextBackground(7);
        screen.GotoXY(4, 5);
        screen.Write("Ja.");
        screen.GotoXY(9, 5);
        screen.Write("Nej");
        screen.TextBackground(highlight);
        screen.GotoXY(yes ? 4 : 9, 5);
        screen.Write(yes ? "Ja." : "Nej");
        const dos::Key key = shell.services.frontEnd.ReadKey();
        if (key == dos::Extended(dos::keys::kLeft) || key == dos::Extended(dos::keys::kRight)) {
            yes = !yes;
        } else if (key == dos::Plain(dos::keys::kEsc)) {
            return false;
        } else if (key == dos::Plain(dos::keys::kEnter)) {
            return yes;
        }
    }
}

dos::Error Remove(Shell& shell, const std::string& line) {
    const std::string name = FileNameOf(line);
    // A directory line is removed with RemoveDirectory, and any other line with Delete.
    return IsDirectoryLine(line) ? shell.services.dos.RemoveDirectory(name)
                                 : shell.services.dos.Delete(name);
}

void WriteAt(dos::Screen& screen, int column, int row, const std::string& text) {
    screen.GotoXY(column, row);
    screen.Write(text);
}

}  // namespace

Redraw DeleteFiles(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    FileList& list = shell.list;
    const int index = list.CursorIndex();
    if (index < 0 && list.marked == 0) return Redraw::kNothing;
    OperationBox(shell, "Radera " + OperationSubject(list, " filer?!\a"));
    const bool yes = Confirmed(shell);
    screen.FullWindow();
    if (!yes) return Redraw::kList;

    const int textColour = shell.Hercules() ? 9 : 0;
    // One flag per line, indexed as list.lines stood before any erase.
    std::vector<bool> removed(list.lines.size(), false);
    if (list.marked == 0) {
        const std::string& line = list.lines[static_cast<std::size_t>(index)];
        WriteAt(screen, 4, 11, "Raderar " + FileNameOf(line));
        WriteAt(screen, 1, 20, "Radera:");
        screen.TextColor(7);
        screen.TextBackground(0);
        if (IsReadOnly(line)) {
            screen.Write("Fil skyddad");
        } else if (Remove(shell, line) != dos::kOk) {
            screen.Write("Error");
        } else {
            removed[static_cast<std::size_t>(index)] = true;
        }
    } else {
        for (std::size_t i = 0; i < list.lines.size(); ++i) {
            std::string& line = list.lines[i];
            if (!IsMarked(line)) continue;
            screen.TextColor(textColour);
            screen.TextBackground(7);
            WriteAt(screen, 4, 11, "Radera " + FileNameOf(line));
            WriteAt(screen, 1, 20, "Radera:");
            if (IsReadOnly(line)) {
                screen.Write("Fil skyddad.");
                // A refused or failed file loses its mark but stays in the list.
                line[22] = ' ';
            } else if (Remove(shell, line) != dos::kOk) {
                screen.Write("Error file " + FileNameOf(line));
                line[22] = ' ';
            } else {
                removed[i] = true;
            }
        }
        // Every marked line was either unmarked or flagged for removal, so no marks remain.
        list.marked = 0;
    }
    // A delete that took lines away rebuilds the screen around the kept list; one that
    // took none leaves its message in view.
    bool any = false;
    // Erasing from the back leaves the indices of the lines still to be checked unchanged.
    for (std::size_t i = list.lines.size(); i-- > 0;) {
        if (!removed[i]) continue;
        list.lines.erase(list.lines.begin() + static_cast<std::ptrdiff_t>(i));
        any = true;
    }
    if (!any) return Redraw::kList;
    // Example: viewOffset 20, cursorRow 5 and 22 lines left give 25 > 22, so cursorRow becomes 2.
    if (list.viewOffset + list.cursorRow > list.Count()) {
        // The cursor goes onto the new last line.
        list.cursorRow = list.Count() - list.viewOffset;
        // A row below 1 means the view starts past the end of the list, so the cursor is placed
        // with MoveCursor and End.
        if (list.cursorRow < 1) MoveCursor(shell, dos::keys::kEnd);
    }
    return Redraw::kScreen | Redraw::kKeepList;
}

}  // namespace qm
