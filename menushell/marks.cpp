/*
 * Marks lines of the file list by writing the mark character into column 23 (index 22), keeping
 * the marked count in step with the lines.
 */
#include "menushell/shell.h"
#include "platform/drives/dos_names.h"

namespace qm {

void ToggleMark(Shell& shell) {
    const int index = shell.list.CursorIndex();
    if (index < 0) return;
    std::string& line = shell.list.lines[static_cast<std::size_t>(index)];
    // Only a blank or the mark is flipped, each flip changing the count by one; any other
    // character in that column leaves both the line and the count alone.
    if (line[22] == ' ') {
        line[22] = kMark;
        ++shell.list.marked;
    } else if (line[22] == kMark) {
        line[22] = ' ';
        --shell.list.marked;
    }
}

Redraw MarkBySearchWord(Shell& shell, bool mark) {
    dos::Screen& screen = shell.services.screen;
    int text = 14, box = 4;
    if (shell.Hercules()) {
        text = mark ? 9 : 1;  // unmarking: text 9 in low intensity
        box = mark ? 7 : 9;
    }
    screen.TextColor(text);
    ExplodingBox(shell, 5, 6, 31, 14, box, true);
    screen.GotoXY(2, 3);
    screen.Write(Cp(mark ? " Ange sökord:" : " Ange sökord."));
    screen.GotoXY(2, 5);
    screen.Write(mark ? "SPACE markerar alla" : "SPACE omarkerar alla");
    screen.GotoXY(2, 8);
    screen.Write(">");
    screen.Window(7, 13, mark ? 29 : 30, 13);
    const std::string word = dos::UpperAscii(ReadInput(shell, 38));
    // An empty answer changes nothing. Otherwise every line that contains the upper-cased word
    // anywhere, in its name or its attribute field, is marked or unmarked, and the count is then
    // rebuilt from all the lines.
    if (!word.empty()) {
        for (std::string& line : shell.list.lines) {
            if (line.find(word) != std::string::npos) line[22] = mark ? kMark : ' ';
        }
        shell.list.CountMarks();
    }
    screen.FullWindow();
    return Redraw::kList;
}

}  // namespace qm
