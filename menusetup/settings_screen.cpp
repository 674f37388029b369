/*
 * Runs the second setup screen and saves the file. SettingsScreen loads the text colour,
 * background colour and sort order from the first record into Setup, lets Enter cycle them, and
 * returns on the fourth item; Save writes them back into the first record and saves every record.
 * RunSetup calls the menu screen, the settings screen and Save in that order, so the file is saved
 * whenever both screens end by key. RunSetup returns 0 on success and 1 when the save failed.
 */
#include <array>

#include "menusetup/setup.h"

namespace qmsetup {
namespace {

constexpr int kFirstRow = 5;
constexpr int kItems = 4;

// Values 0 to 3 get a word, and any other value shows as "Ext". Since Save maps an initial E to 1,
// an unknown sort order is saved as 1.
std::string SortWordOf(std::uint8_t sortOrder) {
    switch (sortOrder) {
        case 0:
            return "Name";
        case 1:
            return "Ext ";
        case 2:
            return "Size";
        case 3:
            return "Date";
        default:
            return "Ext";
    }
}

// The next word by the first letter of this one.
std::string NextSortWord(const std::string& word) {
    // Words cycle Ext, Name, Size, Date, Ext; a word starting with D, or with any other letter not
    // listed, gives "Ext ".
    switch (word.empty() ? 'E' : word.front()) {
        case 'E':
            return "Name";
        case 'N':
            return "Size";
        case 'S':
            return "Date";
        default:
            return "Ext ";
    }
}

std::string Label(int item) {
    static const std::array<const char*, kItems> kLabels = {
        "Text Default:", "Bakgrundfärg:", "Sortera:", "Färdigt."};
    // Items count from 1, so item 1 takes the first label.
    return Cp(kLabels[static_cast<std::size_t>(item - 1)]);
}

std::string Value(const Setup& setup, int item) {
    switch (item) {
        case 1:
            return std::to_string(setup.textColour);
        case 2:
            return std::to_string(setup.backgroundColour);
        case 3:
            return setup.sortWord;
        default:
            return "Bye.";
    }
}

void DrawItems(Setup& setup, int selected) {
    dos::Screen& screen = setup.services.screen;
    screen.TextColor(14);
    screen.TextBackground(1);
    for (int item = 1; item <= kItems; ++item) {
        screen.GotoXY(1, kFirstRow + item - 1);
        // The trailing spaces clear what a longer earlier value left behind, such as "15" turning
        // into "0".
        screen.Write(Label(item) + "    " + Value(setup, item) + std::string(8, ' '));
    }
    // The selected item's label is redrawn on background 8 to mark it.
    screen.TextBackground(8);
    screen.GotoXY(1, kFirstRow + selected - 1);
    screen.Write(Label(selected));
}

void DrawSample(Setup& setup) {
    dos::Screen& screen = setup.services.screen;
    screen.TextColor(setup.textColour);
    screen.TextBackground(setup.backgroundColour);
    screen.GotoXY(61, 1);
    // The sample shows the chosen colours at column 61 of row 1.
    screen.Write(Cp("█▓▒░» VENTIUS «░▒▓█"));
}

}  // namespace

void SettingsScreen(Setup& setup) {
    dos::Screen& screen = setup.services.screen;
    const MenuRecord& first = setup.records[0];
    setup.textColour = first.textColour;
    setup.backgroundColour = first.backgroundColour;
    setup.sortWord = SortWordOf(first.sortOrder);
    screen.TextColor(14);
    screen.TextBackground(1);
    screen.ClrScr();
    screen.GotoXY(1, 1);
    screen.Write(Cp("                   QM Meny - S E T U P » "));
    int selected = 1;
    DrawSample(setup);
    for (;;) {
        DrawItems(setup, selected);
        if (Navigate(setup.services.frontEnd.ReadKey(), selected, kItems) == Pick::kEnter) {
            // The text colour cycles through 0 to 15, so 15 turns into 0; the background colour
            // cycles through 0 to 9.
            if (selected == 1)
                setup.textColour = setup.textColour + 1 > 15 ? 0 : setup.textColour + 1;
            if (selected == 2) {
                setup.backgroundColour =
                    setup.backgroundColour + 1 > 9 ? 0 : setup.backgroundColour + 1;
            }
            if (selected == 3) setup.sortWord = NextSortWord(setup.sortWord);
            // Only the fourth item ends the screen; the sample is redrawn after every other key.
            if (selected == 4) return;
        }
        DrawSample(setup);
    }
}

void Save(Setup& setup) {
    MenuRecord& first = setup.records[0];
    first.textColour = static_cast<std::uint8_t>(setup.textColour);
    first.backgroundColour = static_cast<std::uint8_t>(setup.backgroundColour);
    // The word's first letter gives the stored order: N is 0, S is 2, D is 3, and E or anything
    // else is 1.
    switch (setup.sortWord.empty() ? 'E' : setup.sortWord.front()) {
        case 'N':
            first.sortOrder = 0;
            break;
        case 'S':
            first.sortOrder = 2;
            break;
        case 'D':
            first.sortOrder = 3;
            break;
        default:
            first.sortOrder = 1;
            break;
    }
    // The error is kept so that main can print it after the full screen has ended.
    setup.saveError = SaveSetupFile(setup.services.dos, setup.records);
}

int RunSetup(Setup& setup) {
    dos::Screen& screen = setup.services.screen;
    // A terminal without colour gets video mode 7, and any other gets mode 2.
    setup.monochrome = !setup.services.frontEnd.Colour();
    screen.SetVideoMode(setup.monochrome ? 7 : 2);
    screen.FullWindow();
    screen.TextColor(14);
    screen.TextBackground(1);
    screen.ClrScr();
    MenuScreen(setup);
    SettingsScreen(setup);
    Save(setup);
    screen.TextColor(7);
    screen.TextBackground(0);
    screen.FullWindow();
    screen.ClrScr();
    return setup.saveError == dos::kOk ? 0 : 1;
}

std::string SaveFailedText(dos::Error error) {
    // The message gives the DOS error number together with its text.
    return "QM.INI kunde inte sparas (DOS-fel " + std::to_string(error) + ", " +
           std::string(dos::ErrorText(error)) + "). Inget har ändrats.";
}

}  // namespace qmsetup
