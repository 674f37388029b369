/*
 * The key loop of the main screen. MainLoopPass draws what the previous key left due, updates the
 * clock and parks the cursor after the command line. When a key is waiting it hands it to
 * HandleKey; otherwise it calls the shell's idle routine. HandleKey picks a handler: plain keys
 * edit the command line, Enter opens or runs, and extended keys are looked up in a table. It then
 * adds the cursor line redraw that every extended key gets.
 */
#include "menushell/shell.h"

namespace qm {
namespace {

namespace keys = dos::keys;

// A drawnViewOffset of -1 marks a stale list, and MoveCursor never leaves the offset below 0, so a
// stale list always counts as needing drawing.
bool ListNeedsDrawing(const Shell& shell) {
    return shell.drawnViewOffset != shell.list.viewOffset ||
           shell.drawnCursorRow != shell.list.cursorRow || shell.drawnText != shell.listText ||
           shell.drawnBackground != shell.listBackground;
}

// What a key does on the main screen; returns what it leaves to be drawn again.
using KeyHandler = Redraw (*)(Shell& shell, const dos::Key& key);

// Adapts an action that takes only the shell to the KeyHandler signature; the key is ignored.
template <Redraw (*Action)(Shell&)>
Redraw Act(Shell& shell, const dos::Key&) {
    return Action(shell);
}

Redraw EditLine(Shell& shell, const dos::Key& key) {
    EditCommandLine(shell, key);
    return Redraw::kCommandLine;
}

// Enter opens the cursor line when no command is typed, else runs the command.
Redraw Enter(Shell& shell, const dos::Key&) {
    // kCommandLine is added in either case, so row 25 is drawn again at once.
    const Redraw done = shell.commandLine.empty() ? OpenCursorLine(shell) : RunCommandLine(shell);
    return done | Redraw::kCommandLine;
}

Redraw Move(Shell& shell, const dos::Key& key) {
    // For an extended key, key.ch holds the scan code, which MoveCursor matches against the same
    // keys constants.
    MoveCursor(shell, key.ch);
    return Redraw::kNothing;
}

Redraw Mark(Shell& shell, const dos::Key&) {
    ToggleMark(shell);
    return Redraw::kNothing;
}

// F9 unmarks when lines are marked, else marks.
Redraw MarkOrUnmarkBySearchWord(Shell& shell, const dos::Key&) {
    return MarkBySearchWord(shell, shell.list.marked == 0);
}

Redraw MarkBySearch(Shell& shell, const dos::Key&) {
    return MarkBySearchWord(shell, true);
}

Redraw UnmarkBySearch(Shell& shell, const dos::Key&) {
    return MarkBySearchWord(shell, false);
}

Redraw NextListText(Shell& shell, const dos::Key&) {
    // Alt-T cycles the text colour through 0 to 15, wrapping 15 to 0.
    shell.listText = shell.listText >= 15 ? 0 : shell.listText + 1;
    return Redraw::kList;
}

Redraw NextListBackground(Shell& shell, const dos::Key&) {
    // Alt-B cycles the background through 1 to 9 and wraps 9 to 1, so it never becomes 0.
    shell.listBackground = shell.listBackground >= 9 ? 1 : shell.listBackground + 1;
    return Redraw::kList;
}

Redraw Ignore(Shell&, const dos::Key&) {
    return Redraw::kNothing;
}

struct KeyBinding {
    std::uint8_t scan;
    KeyHandler handler;
};

// Searched in order by scan code. Several keys share a handler (F5 and Alt-C both copy), and any
// scan code not listed here is ignored.
constexpr KeyBinding kExtendedKeys[] = {
    {keys::kLeft, EditLine},
    {keys::kRight, EditLine},
    {keys::kF3, EditLine},
    {keys::kF1, Act<HelpBox>},
    {keys::kF4, Act<ViewFile>},
    {keys::kAltV, Act<ViewFile>},
    {keys::kF5, Act<CopyFiles>},
    {keys::kAltC, Act<CopyFiles>},
    {keys::kF6, Act<RenameFile>},
    {keys::kAltR, Act<RenameFile>},
    {keys::kF7, Act<FileAttributes>},
    {keys::kAltF, Act<FileAttributes>},
    {keys::kF8, Act<DeleteFiles>},
    {keys::kDel, Act<DeleteFiles>},
    {keys::kAltD, Act<DeleteFiles>},
    {keys::kF9, MarkOrUnmarkBySearchWord},
    {keys::kAltS, MarkBySearch},
    {keys::kAltU, UnmarkBySearch},
    {keys::kIns, Mark},
    {keys::kAltA, Mark},
    {keys::kUp, Move},
    {keys::kDown, Move},
    {keys::kPgUp, Move},
    {keys::kPgDn, Move},
    {keys::kHome, Move},
    {keys::kEnd, Move},
    {keys::kF10, Act<MenuDialog>},
    {keys::kAltM, Act<MenuDialog>},
    {keys::kAltT, NextListText},
    {keys::kAltB, NextListBackground},
    {keys::kAltQ, Act<ExitDialog>},
    {keys::kAltX, Act<ExitDialog>},
};

// Ordinary keys other than Enter edit the command line.
KeyHandler HandlerOf(const dos::Key& key) {
    if (!key.extended) return key.ch == keys::kEnter ? Enter : EditLine;
    for (const KeyBinding& binding : kExtendedKeys) {
        if (binding.scan == key.ch) return binding.handler;
    }
    return Ignore;
}

}  // namespace

Redraw MainLoopPass(Shell& shell, Redraw due) {
    dos::Screen& screen = shell.services.screen;
    // A drawnViewOffset of -1 makes the kCursorLine step below redraw the whole list. kList on its
    // own draws nothing until a pass where kCursorLine is also due.
    if (Has(due, Redraw::kList)) shell.drawnViewOffset = -1;
    screen.TextColor(shell.listText);
    screen.TextBackground(shell.listBackground);
    if (Has(due, Redraw::kCursorLine)) {
        if (ListNeedsDrawing(shell)) DrawList(shell);
        DrawCursorLine(shell);
    }
    DrawClock(shell);
    if (Has(due, Redraw::kStatus)) DrawStatusBlock(shell);
    // The cursor waits on row 25 just after the prompt and the typed command, e.g. a 4-character
    // prompt and "dir" put it in column 8.
    screen.GotoXY(static_cast<int>(shell.prompt.size() + shell.commandLine.size()) + 1, 25);
    // With no key waiting the pass returns kNothing, so the next pass redraws only the clock.
    if (!shell.services.frontEnd.KeyPressed()) {
        shell.idle();
        return Redraw::kNothing;
    }
    return HandleKey(shell, shell.services.frontEnd.ReadKey());
}

Redraw HandleKey(Shell& shell, const dos::Key& key) {
    dos::Screen& screen = shell.services.screen;
    // Extended keys start at row 20, where the file operations write their messages.
    if (key.extended) screen.GotoXY(1, 20);
    const Redraw redraw = HandlerOf(key)(shell, key);
    if (Has(redraw, Redraw::kCommandLine)) DrawCommandLine(shell);
    if (!key.extended) return redraw;
    // Whatever window the handler left is reset to the full screen before the next pass draws the
    // cursor line.
    screen.FullWindow();
    return redraw | Redraw::kCursorLine;
}

}  // namespace qm
