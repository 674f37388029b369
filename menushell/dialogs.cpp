/*
 * Small boxes for the shell: the heading box that copy and delete write into, the help card, the
 * quit question and the disk-error prompt. Each is drawn through ExplodingBox, which leaves the
 * window on the box. The three dialogs restore the full window before they return. OperationBox
 * leaves the window on the box for its caller.
 */
#include "menushell/shell.h"

namespace qm {

void OperationBox(Shell& shell, std::string_view heading) {
    dos::Screen& screen = shell.services.screen;
    screen.TextColor(shell.Hercules() ? 9 : 0);
    ExplodingBox(shell, 3, 9, 28, 16, 7, false);
    screen.GotoXY(1, 1);
    screen.Write(heading);
}

std::string OperationSubject(const FileList& list, std::string_view filesSuffix) {
    // With marks, the subject is the count plus the suffix, such as "3 filer". Without marks it is
    // the cursor file's name, or empty when no line is under the cursor.
    if (list.marked > 0) return std::to_string(list.marked) + std::string(filesSuffix);
    const int index = list.CursorIndex();
    return index < 0 ? std::string() : FileNameOf(list.lines[static_cast<std::size_t>(index)]);
}

Redraw HelpBox(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    ExplodingBox(shell, 1, 5, 36, 17, 3, true);
    const char* lines[] = {"F1=Hjälp    F4=Visa    F5=Kopiera", "F6=Rename   F7=Attrib  F8=Radera",
                           "F9=Selektera          F10=Meny",    "ALT-S=Selektera ALT-U=Oselektera",
                           "ALT-V=Visa      ALT-F=Filattribut", "Ins=Markera     Del=Radera"};
    int row = 2;
    for (const char* line : lines) {
        screen.GotoXY(3, row);
        screen.Write(Cp(line));
        row += 2;
    }
    // Only Esc closes the card; any other key is read and dropped.
    while (shell.services.frontEnd.ReadKey() != dos::Plain(dos::keys::kEsc)) {
    }
    screen.FullWindow();
    // The list is redrawn here, so the caller is told to redraw nothing.
    DrawList(shell);
    return Redraw::kNothing;
}

Redraw ExitDialog(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    HideCursor(shell);
    screen.TextColor(shell.Hercules() ? 9 : 0);
    ExplodingBox(shell, 3, 4, 23, 9, 7, true);
    const int highlight = shell.Hercules() ? 8 : 6;
    // Item 2, Fortsätta, starts selected, so Enter alone keeps the shell running.
    int selected = 2;
    for (;;) {
        screen.TextBackground(7);
        screen.GotoXY(5, 3);
        screen.Write("Avsluta. ");
        screen.GotoXY(5, 4);
        screen.Write(Cp("Fortsätta."));
        screen.TextBackground(highlight);
        screen.GotoXY(5, selected == 1 ? 3 : 4);
        screen.Write(selected == 1 ? "Avsluta. " : Cp("Fortsätta."));
        const dos::Key key = shell.services.frontEnd.ReadKey();
        if (key == dos::Extended(dos::keys::kUp) || key == dos::Extended(dos::keys::kDown)) {
            // With two items, 3 - selected swaps 1 and 2.
            selected = 3 - selected;
        } else if (key == dos::Plain(dos::keys::kEsc) ||
                   (key == dos::Plain(dos::keys::kEnter) && selected == 2)) {
            break;
        } else if (key == dos::Plain(dos::keys::kEnter)) {
            screen.FullWindow();
            ShowCursor(shell);
            screen.TextColor(7);
            screen.TextBackground(0);
            // Plain colours are set and the screen is cleared before quit is raised.
            screen.ClrScr();
            shell.quit = true;
            return Redraw::kNothing;
        }
    }
    screen.FullWindow();
    ShowCursor(shell);
    return Redraw::kList;
}

void DiskErrorDialog(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    screen.TextColor(15);
    ExplodingBox(shell, 5, 6, 35, 13, 2, true);
    screen.TextColor(15);
    screen.GotoXY(2, 2);
    screen.Write("\a Diskfel !!!");
    screen.GotoXY(3, 3);
    screen.Write(Cp("Sätt in en ny disk i ") + shell.currentDirectory.substr(0, 2));
    screen.GotoXY(3, 4);
    screen.Write(Cp("och tryck Enter efteråt"));
    screen.GotoXY(3, 5);
    screen.Write(Cp("eller tryck ESC för ") + shell.lastDrivePrompt.substr(0, 2));
    for (;;) {
        const dos::Key key = shell.services.frontEnd.ReadKey();
        // Enter only closes the box and leaves the current drive as it is.
        if (key == dos::Plain(dos::keys::kEnter)) break;
        if (key == dos::Plain(dos::keys::kEsc)) {
            screen.FullWindow();
            // Esc runs the first two characters of lastDrivePrompt as a command.
            RunCommand(shell, shell.lastDrivePrompt.substr(0, 2));
            break;
        }
    }
    screen.FullWindow();
}

}  // namespace qm
