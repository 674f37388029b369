/*
 * Renames the cursor line's file to a typed name of at most 12 characters. On success it rewrites
 * only the 12-character name field of the line and keeps the attributes, size and date after it.
 */
#include "menushell/shell.h"
#include "platform/drives/dos_names.h"

namespace qm {

Redraw RenameFile(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const int index = shell.list.CursorIndex();
    if (index < 0) return Redraw::kNothing;
    std::string& line = shell.list.lines[static_cast<std::size_t>(index)];
    OperationBox(shell, "Rename " + FileNameOf(line) + " till");
    screen.GotoXY(1, 3);
    screen.Write(">");
    const std::string answer = ReadInput(shell, 12);
    screen.FullWindow();
    // An empty answer leaves the file as it was.
    if (answer.empty()) return Redraw::kList;
    screen.GotoXY(1, 20);
    screen.TextColor(7);
    screen.TextBackground(0);
    const std::string name = dos::UpperAscii(answer);
    // On failure "Error !" stays on row 20 and the list line is untouched.
    if (shell.services.dos.Rename(FileNameOf(line), name) != dos::kOk) {
        screen.Write("Error !");
        return Redraw::kList;
    }
    line = NameField(name) + line.substr(12);
    return Redraw::kList;
}

}  // namespace qm
