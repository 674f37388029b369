/*
 * Draws the first setup screen and runs its editing. The left column lists every menu title, and
 * the middle and right columns show the names and command strings of the selected menu, with two
 * input boxes at the foot. MenuScreen moves among menus with the arrow keys; Enter opens
 * EditEntries, which moves among that menu's entries and asks for a name, a command and a title
 * when Enter is pressed. setup.menu and setup.entry are 1-based positions shared by the drawing
 * and editing code, and Navigate and ReadAnswer also serve the settings screen.
 */
#include "menusetup/setup.h"
#include "platform/screen/cp437.h"
#include "platform/screen/line_input.h"

namespace qmsetup {
namespace {

// List row i is drawn on screen row kFirstRow + i - 1; for example, item 1 is on row 5.
constexpr int kFirstRow = 5;

std::string Padded(const std::string& text) {
    std::string padded = text;
    // Resize pads short text with spaces and cuts longer text to 20 characters, so each cell
    // overwrites the whole 20-column slot.
    padded.resize(20, ' ');
    return padded;
}

void Colours(dos::Screen& screen, int text, int background) {
    screen.TextColor(text);
    screen.TextBackground(background);
}

void WriteAt(dos::Screen& screen, int column, int row, std::string_view text) {
    screen.GotoXY(column, row);
    screen.Write(text);
}

// The input boxes at the foot: their first row, and ">" on their third.
void DrawBox(dos::Screen& screen, int left, std::string_view title) {
    // The box spans columns left to left + 20 on rows 21 to 25; positions inside it count from the
    // window's corner.
    screen.Window(left, 21, left + 20, 25);
    Colours(screen, 14, 5);
    screen.ClrScr();
    WriteAt(screen, 1, 1, title);
    WriteAt(screen, 1, 3, ">");
    screen.FullWindow();
}

// Asks in a box; the answer's rows are cleared again and ">" written again.
std::string Ask(Setup& setup, int left) {
    dos::Screen& screen = setup.services.screen;
    // The cursor starts after ">" and the answer takes at most 20 characters. The window then
    // starts at row 22, so clearing keeps the box title on row 21, and its row 2 is the same
    // screen row 23 where ">" stood.
    screen.Window(left, 21, left + 20, 25);
    Colours(screen, 14, 5);
    screen.GotoXY(2, 3);
    const std::string answer = ReadAnswer(setup, 20);
    screen.Window(left, 22, left + 20, 25);
    screen.ClrScr();
    WriteAt(screen, 1, 2, ">");
    screen.FullWindow();
    return answer;
}

void DrawColumns(Setup& setup, bool editing) {
    dos::Screen& screen = setup.services.screen;
    // Names and commands come from the selected menu, while the title column lists every menu.
    const MenuRecord& record = setup.records[static_cast<std::size_t>(setup.menu - 1)];
    for (int i = 1; i <= kMenuRecords; ++i) {
        const int row = kFirstRow + i - 1;
        const std::size_t index = static_cast<std::size_t>(i - 1);
        Colours(screen, 14, 1);
        WriteAt(screen, 1, row, " > ");
        // Clearing 26 columns first leaves no remains when a title is shorter than the one drawn
        // before.
        WriteAt(screen, 4, row, std::string(26, ' '));
        WriteAt(screen, 4, row, setup.records[index].title.str());
        // While entries are edited, the selected entry's row is drawn on background 3 and the
        // others on 1.
        const int background = editing && i == setup.entry ? 3 : 1;
        Colours(screen, 14, background);
        WriteAt(screen, 30, row, Padded(record.names[index].str()));
        WriteAt(screen, 52, row, Padded(record.commands[index].str()));
    }
    Colours(screen, 14, 3);
    // The selected menu's title is redrawn on background 3 to mark it.
    WriteAt(screen, 4, kFirstRow + setup.menu - 1, record.title.str());
    Colours(screen, 14, 1);
}

void DrawMenuScreen(Setup& setup) {
    dos::Screen& screen = setup.services.screen;
    Colours(screen, 14, 1);
    // Cp turns the UTF-8 literals into code page 437 bytes for the screen.
    WriteAt(screen, 1, 1, Cp("                   QM Meny - S E T U P  » Menyer"));
    WriteAt(screen, 1, 3, "Moder Namn");
    WriteAt(screen, 30, 3, "Meny namn");
    WriteAt(screen, 52, 3, Cp("Dos-sträng "));
    Colours(screen, 13, 1);
    WriteAt(screen, 1, 20, Cp("ESC slutar, Enter väljer."));
    DrawBox(screen, 1, "Nytt namn(?)");
    DrawBox(screen, 60, Cp("Dos-sträng"));
    DrawColumns(setup, false);
}

// The three questions for an entry; an empty answer keeps what was there.
void EditEntry(Setup& setup) {
    dos::Screen& screen = setup.services.screen;
    MenuRecord& record = setup.records[static_cast<std::size_t>(setup.menu - 1)];
    const std::size_t index = static_cast<std::size_t>(setup.entry - 1);
    // The left box asks for the name, then the box at column 60 asks for the command; an empty
    // answer keeps the old text.
    if (const std::string name = Ask(setup, 1); !name.empty()) record.names[index].assign(name);
    if (const std::string command = Ask(setup, 60); !command.empty()) {
        record.commands[index].assign(command);
    }
    // The left box's title changes to "Moder Namn" while the menu title is asked for, and is
    // restored afterwards.
    screen.Window(1, 21, 21, 21);
    Colours(screen, 14, 5);
    screen.ClrScr();
    screen.Write("Moder Namn");
    screen.FullWindow();
    if (const std::string title = Ask(setup, 1); !title.empty()) record.title.assign(title);
    screen.Window(1, 21, 21, 21);
    Colours(screen, 14, 5);
    screen.ClrScr();
    screen.Write("Nytt namn(?)");
    screen.FullWindow();
}

void EditEntries(Setup& setup) {
    // Editing always starts at the first entry, whatever entry was edited last time.
    setup.entry = 1;
    for (;;) {
        DrawColumns(setup, true);
        const Pick pick = Navigate(setup.services.frontEnd.ReadKey(), setup.entry, kMenuRecords);
        if (pick == Pick::kEsc) return;
        if (pick == Pick::kEnter) EditEntry(setup);
    }
}

}  // namespace

std::string Cp(std::string_view text) {
    return dos::Utf8ToCp437(text);
}

void MenuScreen(Setup& setup) {
    // The whole screen is drawn once, and then only the columns are redrawn after each key.
    setup.menu = 1;
    DrawMenuScreen(setup);
    for (;;) {
        DrawColumns(setup, false);
        const Pick pick = Navigate(setup.services.frontEnd.ReadKey(), setup.menu, kMenuRecords);
        if (pick == Pick::kEsc) return;
        if (pick == Pick::kEnter) EditEntries(setup);
    }
}

Pick Navigate(const dos::Key& key, int& selected, int last) {
    // Up and Down move within 1 to last without wrapping and then return kOther; for example, Up
    // at 1 leaves 1.
    if (key == dos::Extended(dos::keys::kUp) && selected > 1) --selected;
    if (key == dos::Extended(dos::keys::kDown) && selected < last) ++selected;
    if (key == dos::Plain(dos::keys::kEnter)) return Pick::kEnter;
    if (key == dos::Plain(dos::keys::kEsc)) return Pick::kEsc;
    return Pick::kOther;
}

// Typing stops at maxLength characters.
std::string ReadAnswer(Setup& setup, std::size_t maxLength) {
    return dos::ReadTypedLine(setup.services.screen, setup.services.frontEnd, maxLength);
}

}  // namespace qmsetup
