/*
 * Copies the file under the cursor, or every marked file, to a typed target. It runs COPY through
 * the command processor once per file. Before each copy, the file's current size is compared with
 * the free space on the target's drive, and a shortage stops the run with a beep. Hidden files
 * have their attributes cleared for the copy and restored from the list line afterwards.
 */
#include <cctype>

#include "menushell/shell.h"

namespace qm {
namespace {

// The drive whose free space a target is checked against: its "A:" to "F:", else the
// current drive (1 = A:, 0 = current).
int TargetDrive(std::string_view target) {
    if (target.size() >= 2 && target[1] == ':') {
        // Only A to F count: "b:\dir" gives 2, while "G:" or a bare path gives 0.
        const std::size_t drive = std::string_view("ABCDEF").find(
            static_cast<char>(std::toupper(static_cast<unsigned char>(target[0]))));
        if (drive != std::string_view::npos) return static_cast<int>(drive) + 1;
    }
    return 0;
}

// Hidden files are unhidden for the copy, since COPY does not see them.
void CopyOne(Shell& shell, const std::string& line, const std::string& target) {
    dos::Dos& dos = shell.services.dos;
    const std::string name = FileNameOf(line);
    // All attributes, not only Hidden, are cleared here. The line's attribute columns are what
    // puts them back afterwards.
    if (IsHidden(line)) dos.SetAttributes(name, 0);
    RunCommand(shell, "Copy " + name + " " + target + " >nul", RunOptions{true, false});
    if (IsHidden(line)) dos.SetAttributes(name, AttributesOf(line));
}

// The size of the line's file as DOS finds it now; -1 for a directory line or a file
// that has gone.
std::int64_t FileSize(Shell& shell, const std::string& line) {
    if (IsDirectoryLine(line)) return -1;
    dos::FindData found;
    if (shell.services.dos.FindFirst(FileNameOf(line), dos::kAttrAnyFile, found) != dos::kOk) {
        return -1;
    }
    return found.size;
}

void AtMessageRow(dos::Screen& screen) {
    screen.FullWindow();
    screen.GotoXY(1, 20);
}

void ShowName(dos::Screen& screen, const std::string& text) {
    screen.FullWindow();
    screen.GotoXY(4, 11);
    screen.Write(text);
}

}  // namespace

Redraw CopyFiles(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    FileList& list = shell.list;
    const int index = list.CursorIndex();
    if (index < 0 && list.marked == 0) return Redraw::kNothing;
    OperationBox(shell, "Kopiera " + OperationSubject(list, " filer") + " till");
    screen.GotoXY(1, 3);
    screen.Write(">");
    // An empty answer cancels the copy and returns to the list.
    const std::string target = ReadInput(shell, 20);
    if (target.empty()) {
        screen.FullWindow();
        return Redraw::kList;
    }
    screen.ClrScr();
    screen.Write("Kopierar ");
    const int drive = TargetDrive(target);

    if (list.marked == 0) {
        const std::string line = list.lines[static_cast<std::size_t>(index)];
        ShowName(screen, FileNameOf(line));
        AtMessageRow(screen);
        const std::int64_t size = FileSize(shell, line);
        if (size < 0) {
            screen.Write("Error");
        } else if (DiskFree(shell, drive) >= size) {
            CopyOne(shell, line, target);
        } else {
            Beep(shell);
            screen.Write("Disk tom vid " + FileNameOf(line));
        }
        screen.FullWindow();
        return Redraw::kList;
    }
    for (std::string& line : list.lines) {
        if (!IsMarked(line)) continue;
        // The mark is taken off before the size check, so a file that gives an error or runs out
        // of space is no longer marked.
        line[22] = ' ';
        ShowName(screen, FileNameOf(line) + "     ");
        AtMessageRow(screen);
        const std::int64_t size = FileSize(shell, line);
        if (size < 0) {
            screen.Write("Error");
            continue;
        }
        if (DiskFree(shell, drive) < size) {
            Beep(shell);
            screen.Write("Diskett tom vid  " + FileNameOf(line));
            // Recounts the marks so that the total matches the files the loop has not reached yet.
            list.CountMarks();
            screen.FullWindow();
            return Redraw::kList;
        }
        CopyOne(shell, line, target);
    }
    // Every marked line has had its mark cleared by this point, so zero is exact.
    list.marked = 0;
    screen.FullWindow();
    return Redraw::kList;
}

}  // namespace qm
