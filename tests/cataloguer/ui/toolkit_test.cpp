// The screen and input toolkit on the headless screen: colours, the yes/no prompt, the
// line editor, menu pieces, list footer, scroll bar and progress indicator.
#include <gtest/gtest.h>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/line_editor.h"
#include "cataloguer/ui/list_pieces.h"
#include "cataloguer/ui/menu_pieces.h"
#include "cataloguer/ui/yes_no.h"
#include "common/text_forms.h"

namespace voltary::shell_test {
namespace {

// With the first switch set the table is the identity on all 32 values; with both clear each group
// of eight folds to its dark or light shade, so 1–7 give 7, 8 gives 0, 9–15 give 15 and the same
// holds 16 higher (25 gives 31). The blink bit is kept throughout.
TEST(ShellColours, TranslationTables) {
    const auto identity = ColourTranslation(true, false);
    for (int colour = 0; colour < 32; ++colour) EXPECT_EQ(identity[colour], colour);

    const auto grey = ColourTranslation(false, false);
    const struct {
        int from, to;
    } greyCases[] = {{0, 0},   {1, 7},   {6, 7},   {7, 7},   {8, 0},   {9, 15},  {14, 15}, {15, 15},
                     {16, 16}, {17, 23}, {23, 23}, {24, 16}, {25, 31}, {30, 31}, {31, 31}};
    for (const auto& shade : greyCases) EXPECT_EQ(grey[shade.from], shade.to) << shade.from;

    // A monochrome display keeps its colours but never underlines (blue foregrounds).
    const auto mono = ColourTranslation(true, true);
    EXPECT_EQ(mono[1], 7);
    EXPECT_EQ(mono[9], 15);
    EXPECT_EQ(mono[17], 23);
    EXPECT_EQ(mono[25], 31);
    EXPECT_EQ(mono[2], 2);
    EXPECT_EQ(ColourTranslation(false, true)[9], 15);
}

using ShellToolkit = ShellTest;

// Mode 7 is set before Ready so the pairs are drawn as they would be on a monochrome adapter. A
// pair with a background becomes black on light grey, and the blink bit survives (30 gives 16 on
// 7). A pair with a black background keeps its foreground.
TEST_F(ShellToolkit, PairsWithABackgroundShowInReverseWithoutColours) {
    t.screen.SetVideoMode(7);
    Cataloguer& cataloguer = Ready();
    SetColours(cataloguer, 14, 3);
    EXPECT_EQ(t.screen.TextAttr(), Attr(0, 7));
    SetColours(cataloguer, 30, 3);
    EXPECT_EQ(t.screen.TextAttr(), Attr(16, 7));
    SetColours(cataloguer, 14, 0);
    EXPECT_EQ(t.screen.TextAttr(), Attr(14, 0));
}

// On the default colour display a pair is used unchanged. SetReverse(10) is expected to give black
// on 2, and SetReverse(0) to give 15 on black.
TEST_F(ShellToolkit, PairsKeepTheirColoursOnAColourDisplay) {
    Cataloguer& cataloguer = Ready();
    SetColours(cataloguer, 14, 3);
    EXPECT_EQ(t.screen.TextAttr(), Attr(14, 3));
    SetReverse(cataloguer, 10);
    EXPECT_EQ(t.screen.TextAttr(), Attr(0, 2));
    SetReverse(cataloguer, 0);
    EXPECT_EQ(t.screen.TextAttr(), Attr(15, 0));
}

// The key lists are consumed in order. F1 and "x" are read and dropped until "y" answers. The echo
// is checked one screen row lower for each case, because the window puts window (5, row) at screen
// column 6, row row + 4.
TEST_F(ShellToolkit, YesNoIgnoresOtherKeys) {
    Cataloguer& cataloguer = Ready();
    const struct {
        std::vector<dos::Key> keys;
        bool answer;
        const char* echo;
    } cases[] = {
        {{Ext(dos::keys::kF1), Typed("x")[0], Typed("y")[0]}, true, "<Y/N> YES"},
        {{Typed("Y")[0]}, true, "<Y/N> YES"},
        {{Typed("n")[0]}, false, "<Y/N> NO"},
        {{kEsc}, false, "<Y/N> NO"},
    };
    // Each case starts on its own row, so one case's echo cannot be mistaken for another's.
    int row = 1;
    for (const auto& test : cases) {
        Keys(test.keys);
        cataloguer.services.screen.GotoXY(5, row);
        EXPECT_EQ(AskYesNo(cataloguer, 2, 14, true), test.answer);
        EXPECT_EQ(Text(row + 4, 6, 5 + static_cast<int>(std::string(test.echo).size())), test.echo);
        EXPECT_EQ(AttrAt(6, row + 4), Attr(2, 0));    // "<Y/N>" in the prompt colour
        EXPECT_EQ(AttrAt(12, row + 4), Attr(14, 0));  // the answer in the answer colour
        ++row;
    }
    // Called with false, the prompt shows no answer after "<Y/N>". KeysLeft being zero shows that
    // every queued key, the dropped ones included, was read.
    Keys(Typed("y"));
    cataloguer.services.screen.GotoXY(5, row);
    EXPECT_TRUE(AskYesNo(cataloguer, 2, 14, false));
    EXPECT_EQ(Text(row + 4, 6, 14), "<Y/N>    ");
    EXPECT_EQ(t.headless.KeysLeft(), 0u);
}

// One line-editor case: the start text, the keys typed before Enter, the field switches, the
// expected text and the expected count of refusal beeps.
struct EditCase {
    const char* name;
    std::string initial;
    std::vector<dos::Key> keys;
    int maxLength;
    bool upperCase, digitsOnly;
    std::string result;
    int refusals;  // beeps of 200 Hz for 100 ms
};

// Concatenates the key sequences in the given order, so a case can mix extended keys and typed
// text.
std::vector<dos::Key> Join(std::initializer_list<std::vector<dos::Key>> parts) {
    std::vector<dos::Key> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// Wraps one extended scan code as a one-key sequence that Join can take.
std::vector<dos::Key> K(std::uint8_t scan) {
    return {Ext(scan)};
}

// Makes gtest print only the case name in failure messages, not the whole struct.
void PrintTo(const EditCase& edit, std::ostream* out) {
    *out << edit.name;
}

class ShellLineEditor : public ShellTest, public ::testing::WithParamInterface<EditCase> {};

// Enter is queued after the case's keys, so every case ends normally: not escaped and with
// endingKey 0.
TEST_P(ShellLineEditor, EditsTheField) {
    const EditCase& test = GetParam();
    Cataloguer& cataloguer = Ready();
    Keys(test.keys);
    Keys(kEnter);
    EditField field;
    field.column = 10;
    field.row = 5;
    field.maxLength = test.maxLength;
    field.upperCase = test.upperCase;
    field.digitsOnly = test.digitsOnly;
    const EditResult result = EditLine(cataloguer, field, test.initial);
    EXPECT_EQ(result.text, test.result);
    EXPECT_FALSE(result.escaped);
    EXPECT_EQ(result.endingKey, 0);
    int refusals = 0;
    // The bool adds 0 or 1, so only the 200 Hz, 100 ms refusal tones are counted and other tones
    // are ignored.
    for (const auto& tone : Tones()) refusals += tone.frequency == 200 && tone.milliseconds == 100;
    EXPECT_EQ(refusals, test.refusals);
    // Left behind in colourFieldBg + 8 on the background, fitted to the field.
    EXPECT_EQ(Text(9, 11, 10 + test.maxLength), Fit(test.result, test.maxLength));
    // Field column 10, row 5 lands at screen column 11, row 9, and the field is left padded to
    // maxLength. The editor hides the cursor when it returns.
    EXPECT_TRUE(AllIn(11, 9, test.maxLength, Attr(15, 0)));
    EXPECT_FALSE(t.screen.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellLineEditor,
    ::testing::Values(
        EditCase{"TypesUpperCase", "", Typed("games1"), 8, true, false, "GAMES1", 0},
        EditCase{"KeepsCaseWithoutTheSwitch", "", Typed("Ab c"), 8, false, false, "Ab c", 0},
        EditCase{"RefusesTheNinthCharacter", "", Typed("ABCDEFGHI"), 8, false, false, "ABCDEFGH",
                 1},
        EditCase{"ReplacesAtTheCursor", "ABCD", Join({K(dos::keys::kRight), Typed("X")}), 8, false,
                 false, "AXCD", 0},
        EditCase{"InsertsInInsertMode", "ACD",
                 Join({K(dos::keys::kRight), K(dos::keys::kIns), Typed("B")}), 8, false, false,
                 "ABCD", 0},
        EditCase{"InsertModeEndsWhenTheFieldIsFull", "BCDEFGH",
                 Join({K(dos::keys::kIns), Typed("AX")}), 8, false, false, "AXCDEFGH", 0},
        EditCase{"InsCannotStartInsertModeInAFullField", "ABCDEFGH",
                 Join({K(dos::keys::kIns), Typed("X")}), 8, false, false, "XBCDEFGH", 0},
        EditCase{"HomeEndLeftAndDel", "ABCDE",
                 Join({K(dos::keys::kEnd), K(dos::keys::kLeft), K(dos::keys::kDel),
                       K(dos::keys::kHome), K(dos::keys::kDel)}),
                 8, false, false, "BCD", 0},
        EditCase{"BackspaceRemovesBeforeTheCursor", "ABC",
                 Join({K(dos::keys::kEnd), {dos::PlainKey(dos::keys::kBackspace)}, Typed("X")}), 8,
                 false, false, "ABX", 0},
        EditCase{"CtrlEndCutsTheRest", "ABCDEF",
                 Join({K(dos::keys::kRight), K(dos::keys::kRight), K(dos::keys::kCtrlEnd)}), 8,
                 false, false, "AB", 0},
        EditCase{"DigitsOnly", "", Typed("1a2"), 8, false, true, "12", 1},
        EditCase{
            "RightStopsAtTheEnd", "AB",
            Join({K(dos::keys::kRight), K(dos::keys::kRight), K(dos::keys::kRight), Typed("C")}), 8,
            false, false, "ABC", 0},
        EditCase{"UpAndDownDoNothingWithoutTheSwitch", "AB",
                 Join({K(dos::keys::kDown), K(dos::keys::kUp), Typed("X")}), 8, false, false, "XB",
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The script holds only Ins, so the editor throws ScriptExhausted while it waits for the next key.
// This lets the test look at the screen in the middle of the edit.
TEST_F(ShellToolkit, EditorDrawsTheFieldAndShowsItsMode) {
    Cataloguer& cataloguer = Ready();
    Keys(Ext(dos::keys::kIns));
    EditField field;
    field.column = 10;
    field.row = 5;
    field.maxLength = 8;
    EXPECT_THROW(EditLine(cataloguer, field, "AB"), dos::ScriptExhausted);
    // The field shows "AB" padded to eight columns in black on light grey.
    EXPECT_EQ(Text(9, 11, 18), "AB      ");
    EXPECT_TRUE(AllIn(11, 9, 8, Attr(0, 7)));
    EXPECT_EQ(t.screen.CursorStart(), 4);  // the insert block
    EXPECT_EQ(t.screen.CursorEnd(), 7);
    EXPECT_EQ(t.screen.CursorColumn(), 11);
    EXPECT_EQ(t.screen.CursorRow(), 9);
}

// Esc ends the edit as escaped with empty text and blanks the field. The field at (3, 2) is
// blanked at screen row 6, columns 4 to 11, even though "AB" had been typed over "XY".
TEST_F(ShellToolkit, EditorEndsOnEscAndOnArrowsWhenAsked) {
    Cataloguer& cataloguer = Ready();
    EditField field;
    field.column = 3;
    field.row = 2;
    field.maxLength = 8;
    Keys(Typed("AB"));
    Keys(kEsc);
    EditResult result = EditLine(cataloguer, field, "XY");
    EXPECT_TRUE(result.escaped);
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(Text(6, 4, 11), "        ");

    // With escAllowed cleared, Esc is refused with the 200 Hz, 100 ms beep and editing goes on.
    field.escAllowed = false;
    Keys(kEsc);
    Keys(Typed("Z"));
    Keys(kEnter);
    result = EditLine(cataloguer, field, "");
    EXPECT_FALSE(result.escaped);
    EXPECT_EQ(result.text, "Z");
    EXPECT_EQ(Tones().back(), (dos::RecordingSound::Tone{200, 100}));

    // With arrowsEnd set, Down ends the edit and keeps the text. The key is reported both in the
    // result and in cataloguer.screen.editorEndingKey.
    field.arrowsEnd = true;
    Keys(Typed("Q"));
    Keys(Ext(dos::keys::kDown));
    result = EditLine(cataloguer, field, "");
    EXPECT_EQ(result.text, "Q");
    EXPECT_EQ(result.endingKey, dos::keys::kDown);
    EXPECT_EQ(cataloguer.screen.editorEndingKey, dos::keys::kDown);

    // The first key given by the caller is typed before any key is read.
    Keys(kEnter);
    result = EditLine(cataloguer, field, "", 'M');
    EXPECT_EQ(result.text, "M");
}

// MenuEntry(3, 5) draws at screen column 4, row 9. The five-column label shows black on green and
// the description starts at column 9 in light cyan.
TEST_F(ShellToolkit, MenuEntryMarkersAndHelpLine) {
    Cataloguer& cataloguer = Ready();
    MenuEntry(cataloguer, 3, 5, "F1 ", "Add/Change File Comments");
    EXPECT_EQ(Text(9, 4, 34), " F1    Add/Change File Comments");
    EXPECT_TRUE(AllIn(4, 9, 5, Attr(0, 2)));
    EXPECT_TRUE(AllIn(9, 9, 26, Attr(11, 0)));
    // The markers replace the label's first and last cells and use the blink bit (16 on green).
    // Clearing them puts spaces back in the label colours.
    SelectionMarkers(cataloguer, 3, 5, true);
    EXPECT_EQ(Text(9, 4, 8), "►F1 ◄");
    EXPECT_EQ(AttrAt(4, 9), Attr(16, 2));
    EXPECT_EQ(AttrAt(8, 9), Attr(16, 2));
    SelectionMarkers(cataloguer, 3, 5, false);
    EXPECT_EQ(Text(9, 4, 8), " F1  ");
    EXPECT_TRUE(AllIn(4, 9, 5, Attr(0, 2)));

    // The help line given row 19 appears on screen row 23. Its plain words are in colour 6 and the
    // key words in yellow, checked here cell run by cell run.
    MenuHelpLine(cataloguer, 19);
    EXPECT_EQ(Text(23, 3, 78),
              "Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option");
    EXPECT_TRUE(AllIn(3, 23, 4, Attr(6, 0)));
    EXPECT_TRUE(AllIn(7, 23, 11, Attr(14, 0)));  // Cursor Keys
    EXPECT_TRUE(AllIn(18, 23, 5, Attr(6, 0)));   // " And "
    EXPECT_TRUE(AllIn(23, 23, 5, Attr(14, 0)));  // <Ret>
    EXPECT_TRUE(AllIn(50, 23, 3, Attr(14, 0)));  // Key
    EXPECT_TRUE(AllIn(73, 23, 6, Attr(14, 0)));  // Option
}

// Both messages share row 14, column 29, blinking yellow on black. The second one's padding
// overwrites all 22 cells of the first. Each message beeps 800 Hz for 250 ms and waits 2000 ms.
TEST_F(ShellToolkit, NothingToShowMessagesBlinkBeepAndWait) {
    Cataloguer& cataloguer = Ready();
    NoDiskettesCataloged(cataloguer);
    EXPECT_EQ(Text(14, 29, 50), "No Diskettes Cataloged");
    EXPECT_TRUE(AllIn(29, 14, 22, Attr(30, 0)));
    NoRecordsFound(cataloguer);
    EXPECT_EQ(Text(14, 29, 50), "   No Records Found.  ");
    EXPECT_EQ(AttrAt(32, 14), Attr(30, 0));
    EXPECT_EQ(Tones(), (std::vector<dos::RecordingSound::Tone>{{800, 250}, {800, 250}}));
    EXPECT_EQ(delays.waits, (std::vector<int>{2000, 2000}));
}

// The footer on row 24 holds a page box whose number is left blank and a record count
// right-aligned in six columns (123 ends at column 77).
TEST_F(ShellToolkit, ListFooterPageNumberAndErase) {
    Cataloguer& cataloguer = Ready();
    ListFooter(cataloguer, 123);
    EXPECT_EQ(Text(24, 3, 15), "[ Page      ]");
    EXPECT_EQ(Text(24, 55, 79), "[ Records Found:    123 ]");
    EXPECT_TRUE(AllIn(3, 24, 2, Attr(1, 0)));
    EXPECT_TRUE(AllIn(5, 24, 9, Attr(4, 0)));
    EXPECT_TRUE(AllIn(57, 24, 16, Attr(4, 0)));
    EXPECT_TRUE(AllIn(73, 24, 5, Attr(14, 0)));
    EXPECT_TRUE(AllIn(78, 24, 2, Attr(1, 0)));
    // The page number is right-aligned in the four cells 10–13. Afterwards the text foreground is
    // 10 and the window top is 5, ready for drawing the list.
    ListPageNumber(cataloguer, 7);
    EXPECT_EQ(Text(24, 3, 15), "[ Page    7 ]");
    EXPECT_TRUE(AllIn(10, 24, 4, Attr(14, 0)));
    EXPECT_EQ(t.screen.TextAttr() & 0x0F, 10);
    EXPECT_EQ(t.screen.WindowTop(), 5);
    // Erasing redraws the border characters over both boxes.
    EraseListFooter(cataloguer);
    EXPECT_EQ(Text(24, 3, 15), "═════════════");
    EXPECT_EQ(Text(24, 55, 79), "═════════════════════════");
}

// Rows 6 to 22 are written through the full screen, and the scroll then goes through the work
// window. Only rows 7–21 move: a scroll down opens a blank row 7, pushes row 20 to 21 and loses
// row 21, while rows 6 and 22 stay put. A scroll up reverses this and blanks row 21.
TEST_F(ShellToolkit, ListScrollMovesOnlyTheListRows) {
    Cataloguer& cataloguer = Ready();
    FullScreen(cataloguer);
    for (int row = 6; row <= 22; ++row) WriteAt(cataloguer, 2, row, "row" + std::to_string(row));
    WorkWindow(cataloguer);
    ListScroll(cataloguer, true);
    EXPECT_EQ(Text(6, 2, 6), "row6 ");
    EXPECT_EQ(Text(7, 2, 6), "     ");
    EXPECT_EQ(Text(8, 2, 6), "row7 ");
    EXPECT_EQ(Text(21, 2, 6), "row20");
    EXPECT_EQ(Text(22, 2, 6), "row22");
    ListScroll(cataloguer, false);
    EXPECT_EQ(Text(7, 2, 6), "row7 ");
    EXPECT_EQ(Text(21, 2, 6), "     ");
}

// The bar occupies column 1: T at row 6 and B at row 22 in white on blue, with 15 track cells in
// rows 7–21.
TEST_F(ShellToolkit, ScrollBar) {
    Cataloguer& cataloguer = Ready();
    DrawScrollBar(cataloguer);
    EXPECT_EQ(Text(6, 1, 1), "T");
    EXPECT_EQ(Text(22, 1, 1), "B");
    EXPECT_EQ(AttrAt(1, 6), Attr(15, 1));
    for (int row = 7; row <= 21; ++row) EXPECT_EQ(Text(row, 1, 1), "░") << row;
    EXPECT_EQ(AttrAt(1, 7), Attr(1, 0));

    // The thumb position is 100 × 15 div 200 + 1 = 8 and is drawn at row 6 + 8 = 14. The target is
    // expected as 7 × 13 + 1, which matches (thumb − 1) × (200 div 15) + 1.
    SetScrollBar(cataloguer, 100, 200, true);  // 100 * 15 div 200 + 1
    EXPECT_EQ(cataloguer.screen.scrollThumb, 8);
    EXPECT_EQ(Text(14, 1, 1), "▒");
    EXPECT_EQ(AttrAt(1, 14), Attr(15, 1));
    EXPECT_EQ(Text(13, 1, 1), "░");
    EXPECT_EQ(ScrollBarTarget(cataloguer, 200), 7 * 13 + 1);

    // 200 × 15 div 200 + 1 would be 16, but the thumb is held at 15 (row 21).
    SetScrollBar(cataloguer, 200, 200, true);
    EXPECT_EQ(cataloguer.screen.scrollThumb, 15);
    EXPECT_EQ(Text(14, 1, 1), "░");
    EXPECT_EQ(Text(21, 1, 1), "▒");
    // Moving with true wraps from 15 to 1 and moving with false wraps back from 1 to 15. A further
    // move with false gives 14, and SetScrollBar with false keeps that 14 instead of recomputing 1
    // × 15 div 200 + 1.
    MoveScrollThumb(cataloguer, true);
    EXPECT_EQ(cataloguer.screen.scrollThumb, 1);
    MoveScrollThumb(cataloguer, false);
    EXPECT_EQ(cataloguer.screen.scrollThumb, 15);
    MoveScrollThumb(cataloguer, false);
    SetScrollBar(cataloguer, 1, 200, false);
    EXPECT_EQ(cataloguer.screen.scrollThumb, 14);
    EXPECT_EQ(Text(20, 1, 1), "▒");

    // Removing the bar restores the double border in every row from 6 to 22.
    RemoveScrollBar(cataloguer);
    for (int row = 6; row <= 22; ++row) EXPECT_EQ(Text(row, 1, 1), "║") << row;
    EXPECT_EQ(AttrAt(1, 6), Attr(1, 0));
}

// Nothing is drawn or waited for during the first 29 calls, and the cursor stays at screen column
// 6. Each 30th call draws a nine-cell frame at row 7, columns 36–44, and waits 5 ms.
TEST_F(ShellToolkit, ProgressIndicatorDrawsEveryThirtiethCall) {
    Cataloguer& cataloguer = Ready();
    cataloguer.services.screen.GotoXY(5, 3);
    for (int i = 0; i < 29; ++i) ProgressIndicator(cataloguer, cataloguer.settings);
    EXPECT_TRUE(delays.waits.empty());
    EXPECT_EQ(t.screen.CursorColumn(), 6);
    ProgressIndicator(cataloguer, cataloguer.settings);  // the 30th: frame 0, nine blanks
    EXPECT_EQ(delays.waits, std::vector<int>{5});
    EXPECT_EQ(t.screen.CursorColumn(), 2);
    for (int i = 0; i < 30; ++i) ProgressIndicator(cataloguer, cataloguer.settings);  // frame 1
    EXPECT_EQ(Text(7, 36, 44), "    ·    ");
    for (int i = 0; i < 90; ++i) ProgressIndicator(cataloguer, cataloguer.settings);  // frame 4
    EXPECT_EQ(Text(7, 36, 44), " ·∙■≡■∙· ");
    for (int i = 0; i < 150; ++i)
        ProgressIndicator(cataloguer, cataloguer.settings);  // round to frame 0 (counter 299 -> 29)
    EXPECT_EQ(Text(7, 36, 44), "         ");
    // The 300 calls give ten draws, one for every thirty. After the last one the frames are back
    // at the all-blank frame.
    EXPECT_EQ(delays.waits.size(), 10u);

    // With statusIndicators off, no further call draws or waits.
    cataloguer.settings.statusIndicators = false;
    for (int i = 0; i < 300; ++i) ProgressIndicator(cataloguer, cataloguer.settings);
    EXPECT_EQ(delays.waits.size(), 10u);
}

// Each call takes at most one waiting key and answers true only if that key is Esc. With nothing
// waiting it returns false without reading.
TEST_F(ShellToolkit, EscPendingTakesOneWaitingKey) {
    Cataloguer& cataloguer = Ready();
    Keys(Typed("x"));
    Keys(kEsc);
    Keys(Ext(dos::keys::kF1));
    EXPECT_FALSE(EscPending(cataloguer));  // x is taken and dropped
    EXPECT_TRUE(EscPending(cataloguer));
    EXPECT_FALSE(EscPending(cataloguer));  // F1
    EXPECT_FALSE(EscPending(cataloguer));  // nothing waiting: no key is read
    EXPECT_EQ(t.headless.KeysLeft(), 0u);
}

}  // namespace
}  // namespace voltary::shell_test
