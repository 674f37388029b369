#include "menushell/shell.h"
#include "platform/drives/dos_names.h"

namespace qm {

// A directory is entered, a program (COM, BAT, EXE) started, anything else beeps.
void OpenCursorLine(Shell& shell) {
    const int index = shell.list.CursorIndex();
    if (index < 0) return;
    std::string& line = shell.list.lines[static_cast<std::size_t>(index)];
    line = dos::UpperAscii(line);
    shell.forcedRedraw = true;
    if (IsDirectoryLine(line)) {
        RunCommand(shell, "cd " + FileNameOf(line), RunOptions{true, false});
        shell.rebuild = true;
        return;
    }
    if (std::string_view("COMBATEXE").find(ExtensionField(line)) != std::string_view::npos) {
        dos::Screen& screen = shell.services.screen;
        screen.FullWindow();
        screen.TextColor(shell.CommandText());
        screen.TextBackground(shell.CommandBackground());
        screen.ClrScr();
        RunCommand(shell, FileNameOf(line), RunOptions{false, true});
        RunCommand(shell, "pause");
        shell.rebuild = true;
        return;
    }
    Beep(shell);
}

}  // namespace qm
