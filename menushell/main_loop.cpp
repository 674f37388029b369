#include "menushell/shell.h"

namespace qm {
namespace {

bool ListNeedsDrawing(const Shell& shell) {
    return shell.forcedRedraw || shell.drawnViewOffset != shell.list.viewOffset ||
           shell.drawnCursorRow != shell.list.cursorRow || shell.drawnText != shell.listText ||
           shell.drawnBackground != shell.listBackground;
}

void HandleExtendedKey(Shell& shell, std::uint8_t key) {
    switch (key) {
        case scan::kLeft:
        case scan::kRight:
        case scan::kF3:
            EditCommandLine(shell, dos::Extended(key));
            break;
        case scan::kF1:
            HelpBox(shell);
            break;
        case scan::kF4:
        case scan::kAltV:
            ViewFile(shell);
            break;
        case scan::kF5:
        case scan::kAltC:
            CopyFiles(shell);
            break;
        case scan::kF6:
        case scan::kAltR:
            RenameFile(shell);
            break;
        case scan::kF7:
        case scan::kAltF:
            FileAttributes(shell);
            break;
        case scan::kF8:
        case scan::kDel:
        case scan::kAltD:
            DeleteFiles(shell);
            break;
        case scan::kF9:
            MarkBySearchWord(shell, shell.list.marked == 0);
            break;
        case scan::kAltS:
            MarkBySearchWord(shell, true);
            break;
        case scan::kAltU:
            MarkBySearchWord(shell, false);
            break;
        case scan::kIns:
        case scan::kAltA:
            ToggleMark(shell);
            break;
        case scan::kUp:
        case scan::kDown:
        case scan::kPgUp:
        case scan::kPgDn:
        case scan::kHome:
        case scan::kEnd:
            MoveCursor(shell, key);
            break;
        case scan::kF10:
        case scan::kAltM:
            MenuDialog(shell);
            break;
        case scan::kAltT:
            shell.listText = shell.listText >= 15 ? 0 : shell.listText + 1;
            shell.forcedRedraw = true;
            break;
        case scan::kAltB:
            shell.listBackground = shell.listBackground >= 9 ? 1 : shell.listBackground + 1;
            shell.forcedRedraw = true;
            break;
        case scan::kAltQ:
        case scan::kAltX:
            ExitDialog(shell);
            break;
        default:
            break;
    }
}

}  // namespace

void MainLoopPass(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    screen.TextColor(shell.listText);
    screen.TextBackground(shell.listBackground);
    if (shell.cursorLineDue) {
        if (ListNeedsDrawing(shell)) DrawList(shell);
        DrawCursorLine(shell);
    }
    DrawClock(shell);
    if (shell.statusDue) {
        DrawStatusBlock(shell);
        shell.statusDue = false;
    }
    shell.cursorLineDue = false;
    screen.GotoXY(static_cast<int>(shell.prompt.size() + shell.commandLine.size()) + 1, 25);
    if (!shell.services.frontEnd.KeyPressed()) {
        shell.idle();
        return;
    }
    HandleKey(shell, shell.services.frontEnd.ReadKey());
}

void HandleKey(Shell& shell, const dos::Key& key) {
    dos::Screen& screen = shell.services.screen;
    if (key.extended) {
        screen.GotoXY(1, 20);
        HandleExtendedKey(shell, key.ch);
        screen.FullWindow();
        shell.cursorLineDue = true;
        return;
    }
    if (key.ch == dos::keys::kEnter) {
        if (shell.commandLine.empty()) {
            OpenCursorLine(shell);
        } else {
            RunCommandLine(shell);
        }
    } else {
        EditCommandLine(shell, key);
    }
    DrawCommandLine(shell);
}

}  // namespace qm
