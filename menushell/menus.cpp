/*
 * The F10 menu: a first box lists the eleven menu titles, a second box the eleven entries of the
 * chosen menu, and the chosen entry's command string is run. ChooseLine handles the selection in
 * both boxes, inside the window the caller set, and keeps the place in `selected`, so the title
 * choice survives a return from an entry box. Item 11 is set to "Exit" each time; choosing it or
 * pressing Esc backs out one level. RunCommandString splits a command string at underscores and
 * returns to the starting directory afterwards.
 */
#include <vector>

#include "menushell/shell.h"

namespace qm {
namespace {

// Both lists have eleven lines, and ChooseLine indexes items up to this count.
constexpr int kItems = 11;

// One menu's selection, in the window the caller set: Up, Down, Home and End move it,
// Enter takes the line and Esc gives 0. The selected line is written again on
// `highlight`; `selected` keeps the place for the caller.
int ChooseLine(Shell& shell, const std::vector<std::string>& items, int& selected, int background,
               int highlight) {
    dos::Screen& screen = shell.services.screen;
    for (;;) {
        screen.TextBackground(background);
        for (int i = 1; i <= kItems; ++i) {
            screen.GotoXY(1, i);
            screen.Write(items[static_cast<std::size_t>(i - 1)]);
        }
        screen.TextBackground(highlight);
        // `selected` must be 1 to 11 on entry; Up and Down stop at the ends instead of wrapping.
        screen.GotoXY(1, selected);
        screen.Write(items[static_cast<std::size_t>(selected - 1)]);
        const dos::Key key = shell.services.frontEnd.ReadKey();
        if (key == dos::Extended(dos::keys::kUp) && selected > 1) {
            --selected;
        } else if (key == dos::Extended(dos::keys::kDown) && selected < kItems) {
            ++selected;
        } else if (key == dos::Extended(dos::keys::kHome)) {
            selected = 1;
        } else if (key == dos::Extended(dos::keys::kEnd)) {
            selected = kItems;
        } else if (key == dos::Plain(dos::keys::kEsc)) {
            return 0;
        } else if (key == dos::Plain(dos::keys::kEnter)) {
            return selected;
        }
    }
}

}  // namespace

Redraw MenuDialog(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const int text = shell.Hercules() ? 9 : 0;
    shell.menus[10].title.assign("Exit");
    int menu = 1;
    HideCursor(shell);
    for (;;) {
        screen.TextColor(text);
        ExplodingBox(shell, 1, 5, 23, 17, 7, true);
        screen.Window(2, 6, 22, 16);
        std::vector<std::string> titles;
        for (const MenuRecord& record : shell.menus) titles.push_back(record.title.str());
        const int chosen = ChooseLine(shell, titles, menu, 7, shell.Hercules() ? 8 : 2);
        // Esc (0) or the Exit title (11) leaves the dialog.
        if (chosen == 0 || chosen == kItems) break;

        MenuRecord& record = shell.menus[static_cast<std::size_t>(chosen - 1)];
        record.names[10].assign("Exit");
        screen.TextColor(text);
        ExplodingBox(shell, 8, 7, 28, 17, 2, false);
        screen.Window(9, 7, 28, 17);
        screen.TextColor(text);
        std::vector<std::string> names;
        for (const MenuText& name : record.names) names.push_back(name.str());
        int entry = 1;
        const int picked = ChooseLine(shell, names, entry, 2, shell.Hercules() ? 8 : 7);
        ShowCursor(shell);
        screen.FullWindow();
        // Backing out of an entry box redraws the list it covered and reopens the title box with
        // the same title selected.
        if (picked == 0 || picked == kItems) {
            DrawList(shell);
            HideCursor(shell);
            continue;
        }
        // The entry's command string runs on the full screen, and the dialog then asks for a
        // screen build.
        RunCommandString(shell, record.commands[static_cast<std::size_t>(picked - 1)].str());
        HideCursor(shell);
        return Redraw::kScreen;
    }
    ShowCursor(shell);
    screen.FullWindow();
    return Redraw::kList;
}

void RunCommandString(Shell& shell, std::string_view commands) {
    dos::Screen& screen = shell.services.screen;
    ReadCurrentDirectory(shell);
    // substr(2) drops the drive letter and colon, e.g. "C:\UTIL" gives "cd \UTIL". It runs last,
    // to return to the directory the commands started in.
    const std::string back = "cd " + shell.currentDirectory.substr(2);
    std::size_t start = 0;
    for (;;) {
        // Each '_' separates two commands. With no '_' left, find gives npos and substr takes the
        // rest, so "a_b" runs "a" and then "b", each on a cleared screen.
        const std::size_t end = commands.find('_', start);
        screen.FullWindow();
        screen.TextColor(shell.CommandText());
        screen.TextBackground(shell.CommandBackground());
        screen.ClrScr();
        RunCommand(shell, commands.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // whole passes the cd command uncut.
    RunCommand(shell, back, RunOptions{true, false});
}

}  // namespace qm
