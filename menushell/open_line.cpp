/*
 * Acts on the cursor line when Enter is pressed with an empty command line.
 */
#include "menushell/shell.h"
#include "platform/drives/dos_names.h"

namespace qm {

// A directory is entered, a program (COM, BAT, EXE) started, anything else beeps.
Redraw OpenCursorLine(Shell& shell) {
    const int index = shell.list.CursorIndex();
    if (index < 0) return Redraw::kNothing;
    std::string& line = shell.list.lines[static_cast<std::size_t>(index)];
    // The line is upper-cased in the list itself, so the extension test below also matches names
    // written in lower case.
    line = dos::UpperAscii(line);
    if (IsDirectoryLine(line)) {
        // whole passes the cd command uncut.
        RunCommand(shell, "cd " + FileNameOf(line), RunOptions{true, false});
        return Redraw::kScreen;
    }
    if (std::string_view("COMBATEXE").find(ExtensionField(line)) != std::string_view::npos) {
        dos::Screen& screen = shell.services.screen;
        screen.FullWindow();
        screen.TextColor(shell.CommandText());
        screen.TextBackground(shell.CommandBackground());
        screen.ClrScr();
        RunCommand(shell, FileNameOf(line), RunOptions{false, true});
        // The pause keeps the program's output on screen until a key is pressed, before the screen
        // is built again.
        RunCommand(shell, "pause");
        return Redraw::kScreen;
    }
    Beep(shell);
    return Redraw::kList;
}

}  // namespace qm
