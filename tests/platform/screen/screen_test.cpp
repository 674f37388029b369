/*
 * Checks the Screen text model: a grid of cells (character and attribute) addressed from column 1,
 * row 1, with a window that bounds writing, wrapping, scrolling and clearing. WhereX and WhereY
 * are relative to the window, while CursorColumn and CursorRow are absolute. Colours go through a
 * translation table before they form the attribute, and a generation counter moves only on
 * changes. The fixture fills every cell with grey dots on black and reads results back through a
 * Headless view of the same Screen, so stray writes outside the window show up.
 */
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen/headless.h"

namespace dos {
namespace {

// A screen filled with dots in grey on black, so every cell a call should not touch
// shows whether it was touched.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                screen.PutCell(column, row, Cell{'.', 0x07});
            }
        }
    }
    // Row and columns are absolute and inclusive at both ends, unlike the window-relative GotoXY.
    std::string Text(int row, int from, int to) const { return view.Text(row, from, to); }

    Screen screen;
    Headless view{screen};
};

// The window spans columns 10 to 14, five cells, so ABCDE fills row 5 and FG wraps to row 6. That
// leaves the cursor at window (3,2), which is screen (12,6).
TEST_F(ScreenTest, WriteWrapsAtTheWindowEdge) {
    screen.Window(10, 5, 14, 8);
    screen.Write("ABCDEFG");
    EXPECT_EQ(Text(5, 9, 15), ".ABCDE.");
    EXPECT_EQ(Text(6, 9, 15), ".FG....");
    EXPECT_EQ(screen.WhereX(), 3);
    EXPECT_EQ(screen.WhereY(), 2);
    EXPECT_EQ(screen.CursorColumn(), 12);
    EXPECT_EQ(screen.CursorRow(), 6);
}

// The window holds four rows. L1 to L3 each move down a row; the newline after L4 scrolls, as does
// the one after L5, so L1 and L2 are gone and the cursor ends on window row 4. Rows that were
// moved keep their dots beyond the text, while rows scrolled in are blank to the window edge.
TEST_F(ScreenTest, WritingPastTheBottomScrollsOnlyTheWindow) {
    screen.Window(10, 5, 14, 8);
    screen.SetTextAttr(0x1E);
    for (const char* line : {"L1", "L2", "L3", "L4", "L5"}) screen.WriteLn(line);
    EXPECT_EQ(Text(4, 9, 15), ".......");
    // Whole rows move up, dots and all; rows that scrolled in came blank.
    EXPECT_EQ(Text(5, 9, 15), ".L3....");
    EXPECT_EQ(Text(6, 9, 15), ".L4....");
    EXPECT_EQ(Text(7, 9, 15), ".L5   .");
    EXPECT_EQ(Text(8, 9, 15), ".     .");
    EXPECT_EQ(Text(9, 9, 15), ".......");
    // The line that scrolled in has the attribute in force.
    EXPECT_EQ(view.Attr(14, 8), 0x1E);
    EXPECT_EQ(view.Attr(15, 8), 0x07);
    EXPECT_EQ(screen.WhereY(), 4);
}

// Rows 23 to 24: filling the last cell of the bottom row scrolls at once, so the x line moves up
// to row 23 and row 24 is blank, while row 25 is outside the window and untouched. With the window
// through row 25, the cursor only wraps to row 25 and nothing moves.
TEST_F(ScreenTest, WritingTheBottomRightCellScrollsAtOnce) {
    screen.Window(1, 23, 80, 24);
    screen.GotoXY(1, 2);
    screen.Write(std::string(80, 'x'));
    EXPECT_EQ(screen.RowText(23), std::string(80, 'x'));
    EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
    EXPECT_EQ(screen.RowText(25), std::string(80, '.'));
    // One row more and the last character stays put.
    screen.Window(1, 23, 80, 25);
    screen.GotoXY(1, 2);
    screen.Write(std::string(80, 'y'));
    EXPECT_EQ(screen.RowText(24), std::string(80, 'y'));
    EXPECT_EQ(screen.WhereY(), 3);
}

// Trace: abc, then CR to column 1, where X overwrites a; LF drops to row 2 in column 2; Y goes
// there, BS steps back, and Z overwrites Y. This leaves the cursor in column 3, and BEL only calls
// the handler. BS in column 1 stays in column 1.
TEST_F(ScreenTest, ControlCharacters) {
    int bells = 0;
    screen.SetBellHandler([&] { ++bells; });
    screen.Window(1, 1, 20, 3);
    screen.Write("abc\rX\nY\bZ\a");
    // CR to column 1; LF down keeping the column; BS back without erasing; BEL no cell.
    EXPECT_EQ(Text(1, 1, 5), "Xbc..");
    EXPECT_EQ(Text(2, 1, 5), ".Z...");
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(screen.WhereX(), 3);
    screen.GotoXY(1, 1);
    screen.Write("\b");
    EXPECT_EQ(screen.WhereX(), 1);
}

// The window is 11 by 6, so x 12 and y 7 are outside it and 0 is never valid. A left edge past the
// right one is refused, as is a right edge past column 80; both leave the old window in place.
TEST_F(ScreenTest, WindowAndGotoXY) {
    screen.Window(10, 5, 20, 10);
    screen.GotoXY(11, 6);
    EXPECT_EQ(screen.WhereX(), 11);
    EXPECT_EQ(screen.WhereY(), 6);
    screen.GotoXY(12, 1);  // outside the window: ignored
    screen.GotoXY(1, 7);
    screen.GotoXY(0, 1);
    EXPECT_EQ(screen.WhereX(), 11);
    EXPECT_EQ(screen.WhereY(), 6);
    screen.Window(30, 5, 20, 10);  // refused
    EXPECT_EQ(screen.WindowLeft(), 10);
    screen.Window(5, 3, 81, 10);
    EXPECT_EQ(screen.WindowRight(), 20);
    screen.Window(2, 5, 79, 23);  // a new window homes the cursor
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 1);
    EXPECT_EQ(screen.CursorColumn(), 2);
    EXPECT_EQ(screen.CursorRow(), 5);
}

// Clears from window column 3 (screen column 7) to the window's right edge at 12, using background
// 4 over foreground 7, i.e. 0x47. Column 6 and column 13 keep 0x07, and the cursor does not move.
TEST_F(ScreenTest, ClrEolStopsAtTheWindowEdge) {
    screen.Window(5, 2, 12, 4);
    screen.TextBackground(4);
    screen.GotoXY(3, 2);
    screen.ClrEol();
    EXPECT_EQ(Text(3, 4, 13), "...      .");
    EXPECT_EQ(view.Attr(7, 3), 0x47);
    EXPECT_EQ(view.Attr(12, 3), 0x47);
    EXPECT_EQ(view.Attr(6, 3), 0x07);
    EXPECT_EQ(screen.WhereX(), 3);
}

// Blanks only the window cells, in the current attribute 0x70, and moves the cursor to window
// (1,1).
TEST_F(ScreenTest, ClrScrClearsTheWindowAndHomes) {
    screen.Window(5, 2, 8, 3);
    screen.SetTextAttr(0x70);
    screen.GotoXY(2, 2);
    screen.ClrScr();
    EXPECT_EQ(Text(1, 4, 9), "......");
    EXPECT_EQ(Text(2, 4, 9), ".    .");
    EXPECT_EQ(Text(3, 4, 9), ".    .");
    EXPECT_EQ(Text(4, 4, 9), "......");
    EXPECT_EQ(view.Attr(5, 2), 0x70);
    EXPECT_EQ(screen.WhereX(), 1);
    EXPECT_EQ(screen.WhereY(), 1);
}

// Each four-character string fills a row of the four-wide window and wraps, leaving aaaa, bbbb,
// cccc and ddd on window rows 1 to 4. InsLine at row 2 pushes rows 2 to 3 down and drops the
// bottom row. DelLine at row 1 pulls the rest up and blanks the bottom row.
TEST_F(ScreenTest, InsLineAndDelLineStayInsideTheWindow) {
    screen.Window(3, 2, 6, 5);
    for (const char* line : {"aaaa", "bbbb", "cccc", "ddd"}) screen.Write(line);
    screen.GotoXY(2, 2);
    screen.InsLine();
    EXPECT_EQ(Text(2, 2, 7), ".aaaa.");
    EXPECT_EQ(Text(3, 2, 7), ".    .");
    EXPECT_EQ(Text(4, 2, 7), ".bbbb.");
    EXPECT_EQ(Text(5, 2, 7), ".cccc.");
    EXPECT_EQ(Text(6, 2, 7), "......");  // ddd fell off the window, not onto row 6
    screen.GotoXY(1, 1);
    screen.DelLine();
    EXPECT_EQ(Text(2, 2, 7), ".    .");
    EXPECT_EQ(Text(3, 2, 7), ".bbbb.");
    EXPECT_EQ(Text(4, 2, 7), ".cccc.");
    EXPECT_EQ(Text(5, 2, 7), ".    .");
    EXPECT_EQ(Text(1, 2, 7), "......");
}

// The background sits in the high nibble and the foreground in the low one, so 14 on 1 gives 0x1E.
// After SetTranslation both TextColor and TextBackground values go through the table: 1 becomes 7,
// giving 0x17 and then 0x77. 17 becomes 23, which is 7 plus 16, giving 0x87 with bit 7 set, and
// Write stamps that attribute on the cell.
TEST_F(ScreenTest, ColoursPassThroughTheTranslationTable) {
    screen.TextColor(14);
    screen.TextBackground(1);
    EXPECT_EQ(screen.TextAttr(), 0x1E);

    // The table of a display without colour maps 1-7 to 7 and 17-23 to 23.
    std::array<std::uint8_t, 32> table{};
    for (int i = 0; i < 32; ++i) table[i] = static_cast<std::uint8_t>(i);
    table[1] = 7;
    table[17] = 23;
    screen.SetTranslation(table);
    screen.TextColor(1);
    EXPECT_EQ(screen.TextAttr(), 0x17);
    screen.TextBackground(1);
    EXPECT_EQ(screen.TextAttr(), 0x77);
    screen.TextBackground(0);
    screen.TextColor(17);
    EXPECT_EQ(screen.TextAttr(), 0x87);
    screen.Write("x");
    EXPECT_EQ(view.Attr(1, 1), 0x87);
}

// 14 + 16 sets bit 7 over foreground E, so on background 2 it gives 0xAE. Background 9 keeps only
// 1 and keeps the blink bit, giving 0x9E, while a colour without 16 clears the blink bit: 0x13.
TEST_F(ScreenTest, BlinkIsBitSevenAndSurvivesBackgroundChanges) {
    screen.TextBackground(2);
    screen.TextColor(14 + 16);
    EXPECT_EQ(screen.TextAttr(), 0xAE);
    screen.TextBackground(9);  // backgrounds have no bright half
    EXPECT_EQ(screen.TextAttr(), 0x9E);
    screen.TextColor(3);
    EXPECT_EQ(screen.TextAttr(), 0x13);
}

// The start and end values are stored as given. In these cases a start with bit 0x20 set, or a
// start above the end, reports the cursor hidden.
TEST_F(ScreenTest, CursorShapes) {
    struct Case {
        int start, end;
        bool visible;
    };
    for (const Case& c : {Case{6, 7, true}, Case{4, 7, true}, Case{11, 12, true},
                          Case{0x20, 0, false}, Case{0x26, 7, false}, Case{1, 0, false}}) {
        screen.SetCursorShape(c.start, c.end);
        EXPECT_EQ(screen.CursorVisible(), c.visible) << c.start << "," << c.end;
        EXPECT_EQ(screen.CursorStart(), c.start);
        EXPECT_EQ(screen.CursorEnd(), c.end);
    }
}

// Reads leave the counter alone; Write, SetCursorShape and PutCell each move it. ReadCell outside
// the grid returns a default Cell.
TEST_F(ScreenTest, GenerationMovesWithEveryChangeOnly) {
    auto before = screen.Generation();
    (void)screen.ReadCell(1, 1);
    (void)screen.RowText(1);
    EXPECT_EQ(screen.Generation(), before);
    screen.Write("a");
    EXPECT_GT(screen.Generation(), before);
    before = screen.Generation();
    screen.SetCursorShape(0x20, 0);
    EXPECT_GT(screen.Generation(), before);
    before = screen.Generation();
    screen.PutCell(80, 25, Cell{'z', 0x4F});
    EXPECT_GT(screen.Generation(), before);
    EXPECT_EQ(screen.ReadCell(80, 25), (Cell{'z', 0x4F}));
    EXPECT_EQ(screen.ReadCell(81, 25), Cell{});
}

}  // namespace
}  // namespace dos
