/*
 * Shows a box for the file under the cursor. Its four attributes are toggled on the list line
 * itself, then written to disk on Exit or put back on Esc. Columns 23 to 26 of the line hold the
 * letters A, S, H and R, or '.'. The edited line is therefore both what is shown and what is
 * passed to SetAttributes.
 */
#include <array>

#include "menushell/shell.h"

namespace qm {
namespace {

constexpr std::array<const char*, 4> kLabels = {"Arkiv:   ", "System:  ", "Gömd:    ", "Skyddad: "};
constexpr char kLetters[] = "ASHR";
constexpr int kExitItem = 5;

}  // namespace

Redraw FileAttributes(Shell& shell) {
    dos::Screen& screen = shell.services.screen;
    const int index = shell.list.CursorIndex();
    if (index < 0) return Redraw::kNothing;
    std::string& line = shell.list.lines[static_cast<std::size_t>(index)];
    // The four attribute columns as they were, copied back into the line on Esc.
    const std::string kept = line.substr(23, 4);
    HideCursor(shell);
    const int background = shell.Hercules() ? 7 : 1;
    screen.TextColor(shell.Hercules() ? 9 : 15);
    ExplodingBox(shell, 3, 4, 23, 17, background, true);
    screen.GotoXY(4, 2);
    screen.Write(FileNameOf(line));
    int selected = kExitItem;
    const auto itemText = [&](int item) {
        if (item == kExitItem) return std::string("Exit");
        // Item 1 to 4 reads column 22 + item, so item 1 is column 23 ('A') and item 4 is column 26
        // ('R').
        const bool set = line[22 + item] == kLetters[item - 1];
        return Cp(kLabels[item - 1]) + (set ? "Ja " : "Nej");
    };
    for (;;) {
        screen.TextBackground(background);
        for (int item = 1; item <= kExitItem; ++item) {
            screen.GotoXY(3, item + 3);
            screen.Write(itemText(item));
        }
        screen.TextBackground(8);
        screen.GotoXY(3, selected + 3);
        screen.Write(itemText(selected));
        const dos::Key key = shell.services.frontEnd.ReadKey();
        if (key == dos::Extended(dos::keys::kUp) && selected > 1) {
            --selected;
        } else if (key == dos::Extended(dos::keys::kDown) && selected < kExitItem) {
            ++selected;
        } else if (key == dos::Plain(dos::keys::kEsc)) {
            line.replace(23, 4, kept);
            break;
        } else if (key == dos::Plain(dos::keys::kEnter) && selected < kExitItem) {
            char& field = line[static_cast<std::size_t>(22 + selected)];
            field = field == kLetters[selected - 1] ? '.' : kLetters[selected - 1];
        } else if (key == dos::Plain(dos::keys::kEnter)) {
            // AttributesOf rebuilds the attribute byte from the edited columns, and the line keeps
            // the edit.
            shell.services.dos.SetAttributes(FileNameOf(line), AttributesOf(line));
            break;
        }
    }
    screen.FullWindow();
    ShowCursor(shell);
    return Redraw::kList;
}

}  // namespace qm
