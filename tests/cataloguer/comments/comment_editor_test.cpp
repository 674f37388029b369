/*
 * Tests of the comment editor opened on a volume: its frame, headings and colours, how typed, kept
 * and copied comments reach the catalog file, the 30-character limit, the two column modes, cursor
 * and page movement with the scroll thumb, and the index entry that takes its rows from the record
 * table. Each test queues keys, runs the editor with Start() or EditComments until the keys are
 * used up, and then checks the screen and the catalog bytes as those keys left them. Rows are
 * counted from screen row 7, the first list row.
 */
#include "cataloguer/comments/comment_editor.h"

#include <gtest/gtest.h>

#include "comment_fixture.h"

namespace voltary::comment_test {
namespace {

// The heading of path mode, the mode the editor opens in: path, name, volume, archive and comment,
// with no size or date.
const std::string kPathHeading =
    "-- P a t h -- Filename.Ext Disk Volume Archive  Comment                       ";
// The heading after Tab switches to normal mode, where size and date replace path and volume.
const std::string kNormalHeading =
    " Filename.Ext Archive   File Size     Date      Comment                       ";

// The expected path-mode row: 13 + 1 + 13 + 12 + 9 + 30 = 78 columns, the full width that
// EditorRow returns.
std::string PathRow(const Rec& r) {
    return Fit(r.subdirectory, 13) + " " + Fit(Padded83(r.name), 13) + Fit(r.volume, 12) +
           Fit(r.archive, 9) + Fit(r.comment, 30);
}

// The size and stamp here are fixed values, so this row matches only a record that holds them.
std::string NormalRow(const Rec& r) {
    return " " + Fit(Padded83(r.name), 13) + Fit(r.archive, 9) + SizeText(12345) + "  " +
           DateText(PackDateTime(3, 15, 1994, 10, 30, 45)) + " " + Fit(r.comment, 30);
}

// Records named F101.TXT upward with the other fields left at Rec's defaults, so 40 gives F101 to
// F140.
std::vector<Rec> Numbered(int count) {
    std::vector<Rec> records;
    for (int n = 1; n <= count; ++n) records.push_back(Rec{"F" + std::to_string(100 + n) + ".TXT"});
    return records;
}

class EditorTest : public CommentTest {};

TEST_F(EditorTest, OpensOnTheVolumeWithItsFramePathColumnsAndTheFirstCommentHighlighted) {
    const Rec a{"A.TXT", "DISK1", "first"};
    const Rec b{"B.TXT", "DISK2"};
    const Rec cataloguer{"C.TXT", "DISK1", "", "\\DOS"};
    // Only DISK1's two records are listed, so B on DISK2 leaves the third row blank and the total
    // at 2.
    Catalog({a, b, cataloguer}, {"DISK1", "DISK2"});
    OpenByVolume("DISK1");
    EXPECT_FALSE(Start());

    EXPECT_EQ(Text(5, 2, 79), kPathHeading);
    EXPECT_TRUE(AllIn(2, 5, 78, Attr(0, 3)));
    EXPECT_EQ(Text(23, 2, 79),
              "Move:Cursor Keys  Scroll:<+,-> Done:<Esc> Edit:Type Data Last:<F9> Above:<F10>");
    EXPECT_TRUE(AllIn(2, 23, 78, Attr(0, 3)));
    EXPECT_EQ(Text(24, 3, 19), "[ Record:     1 ]");
    EXPECT_EQ(Text(24, 63, 78), "[ Total:     2 ]");
    EXPECT_EQ(AttrAt(3, 24), Attr(1, 0));
    EXPECT_EQ(AttrAt(5, 24), Attr(4, 0));
    EXPECT_EQ(AttrAt(17, 24), Attr(14, 0));
    EXPECT_EQ(AttrAt(19, 24), Attr(1, 0));
    EXPECT_EQ(AttrAt(65, 24), Attr(4, 0));
    EXPECT_EQ(AttrAt(76, 24), Attr(14, 0));

    EXPECT_EQ(EditorRow(1), PathRow(a));
    EXPECT_EQ(EditorRow(2), PathRow(cataloguer));
    EXPECT_EQ(EditorRow(3), std::string(78, ' '));
    // The current row's left 48 columns are in colour 10 on 0, while its 30-column comment field
    // from column 50 is inverted; the next row's field keeps the normal colours.
    EXPECT_TRUE(AllIn(2, 7, 48, Attr(10, 0)));
    EXPECT_TRUE(AllIn(50, 7, 30, Attr(0, 2)));
    EXPECT_TRUE(AllIn(50, 8, 30, Attr(10, 0)));
    EXPECT_TRUE(Screen().CursorVisible());
    EXPECT_EQ(Screen().CursorColumn(), 50);
    EXPECT_EQ(Screen().CursorRow(), 7);

    // Column 1 carries the scroll bar, with its ends on rows 6 and 22 and the thumb at row 6 plus
    // its position.
    EXPECT_EQ(Text(6, 1, 1), "T");
    EXPECT_EQ(Text(22, 1, 1), "B");
    EXPECT_EQ(Text(14, 1, 1), "▒");  // 1 * 15 div 2 + 1 = 8
}

TEST_F(EditorTest, ATypedCommentChangesOnlyThatRecordsCommentAndMovesDown) {
    Catalog({Rec{"A.TXT"}, Rec{"B.TXT"}, Rec{"C.TXT"}});
    const std::string before = CatalogBytes();
    OpenByVolume("DISK1");
    Keys(Ext(dos::keys::kDown));
    Keys(Typed("New words"));
    Keys(kEnter);
    EXPECT_FALSE(Start());

    // Only record 1's comment bytes change, a span of nine bytes for the nine characters typed.
    EXPECT_EQ(Differences(before, CatalogBytes()), (std::vector<Changed>{{1, 57, 66}}));
    // CommentOf counts records from 0, while CommentShown counts list rows from 1, so record 1 is
    // row 2.
    EXPECT_EQ(CommentOf(1), "New words");
    EXPECT_EQ(CommentShown(2), Fit("New words", 30));
    EXPECT_TRUE(AllIn(50, 8, 30, Attr(10, 0)));
    EXPECT_TRUE(AllIn(50, 9, 30, Attr(0, 2)));
    EXPECT_EQ(Text(24, 3, 19), "[ Record:     3 ]");
    EXPECT_EQ(Text(5, 73, 78), "      ");
}

TEST_F(EditorTest, EditingShowsTheBlinkingMarkAndWritesNothingYet) {
    Catalog({Rec{"A.TXT", "DISK1", "old text"}});
    const std::string before = CatalogBytes();
    OpenByVolume("DISK1");
    Keys(Typed("Z"));
    EXPECT_FALSE(Start());
    EXPECT_EQ(Text(5, 73, 78), "[Edit]");
    EXPECT_TRUE(AllIn(73, 5, 6, Attr(16, 3)));
    // Typing overwrites from the field's first character, so Z replaces the o of "old text".
    EXPECT_EQ(CommentShown(1).substr(0, 8), "Zld text");
    EXPECT_EQ(CatalogBytes(), before);
}

TEST_F(EditorTest, EscWhileEditingWritesNothingAndKeepsTheRow) {
    Catalog({Rec{"A.TXT", "DISK1", "old text"}, Rec{"B.TXT"}});
    const std::string before = CatalogBytes();
    OpenByVolume("DISK1");
    Keys(Typed("Zap"));
    Keys(kEsc);
    EXPECT_FALSE(Start());
    EXPECT_EQ(CatalogBytes(), before);
    EXPECT_EQ(CommentShown(1), Fit("old text", 30));
    EXPECT_TRUE(AllIn(50, 7, 30, Attr(0, 2)));
    EXPECT_EQ(Text(5, 73, 78), "      ");
    EXPECT_EQ(Text(24, 3, 19), "[ Record:     1 ]");
}

TEST_F(EditorTest, EnterKeepsACommentAndMakesItTheLastOneForF9) {
    Catalog({Rec{"A.TXT", "DISK1", "first"}, Rec{"B.TXT"}});
    const std::string before = CatalogBytes();
    OpenByVolume("DISK1");
    Keys(Ext(kF9));  // nothing accepted yet
    Keys(kEnter);    // writes "first" back unchanged and moves down
    Keys(Ext(kF9));
    Keys(kEnter);  // on the last row the cursor stays
    EXPECT_FALSE(Start());
    // The single 200 Hz beep of 80 ms comes from the first F9, pressed before any comment had been
    // accepted.
    EXPECT_EQ(BeepsOf(200, 80), 1);
    EXPECT_EQ(Differences(before, CatalogBytes()), (std::vector<Changed>{{1, 57, 62}}));
    EXPECT_EQ(CommentOf(1), "first");
    EXPECT_EQ(CommentShown(2), Fit("first", 30));
    EXPECT_EQ(Text(24, 3, 19), "[ Record:     2 ]");
    EXPECT_TRUE(AllIn(50, 8, 30, Attr(0, 2)));
}

TEST_F(EditorTest, F10CopiesTheCommentAboveAndBeepsWhereThereIsNone) {
    Catalog(
        {Rec{"A.TXT", "DISK1", "alpha"}, Rec{"B.TXT"}, Rec{"C.TXT"}, Rec{"D.TXT"}, Rec{"E.TXT"}});
    OpenByVolume("DISK1");
    Keys(Ext(dos::keys::kF10));  // first row
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kF10));  // B takes alpha
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kF10));  // C takes alpha from B
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kF10));  // D above E has none
    EXPECT_FALSE(Start());
    EXPECT_EQ(BeepsOf(200, 80), 2);
    EXPECT_EQ(CommentOf(1), "alpha");
    EXPECT_EQ(CommentOf(2), "alpha");
    EXPECT_EQ(CommentOf(3), "");
    EXPECT_EQ(CommentOf(4), "");
    EXPECT_EQ(CommentShown(3), Fit("alpha", 30));
    EXPECT_EQ(Text(24, 3, 19), "[ Record:     5 ]");
}

TEST_F(EditorTest, TheThirtyFirstCharacterIsRefused) {
    Catalog({Rec{"A.TXT"}});
    OpenByVolume("DISK1");
    Keys(Typed(std::string(30, 'x') + "Y"));
    Keys(kEnter);
    EXPECT_FALSE(Start());
    // The thirty-first character is refused with a 200 Hz beep of 100 ms, and Enter writes only
    // the first thirty.
    EXPECT_EQ(BeepsOf(200, 100), 1);
    EXPECT_EQ(CommentOf(0), std::string(30, 'x'));
}

TEST_F(EditorTest, TabSwitchesToNormalColumnsAndTheModeStaysForTheNextOpening) {
    const Rec a{"A.TXT", "DISK1", "first"};
    Catalog({a});
    OpenByVolume("DISK1");
    Keys(kTab);
    Keys(kEsc);  // leaves the editor for the choice menu
    Keys(Typed("1DISK1"));
    Keys(kEnter);
    EXPECT_FALSE(Start());
    // Reopened on DISK1 through choice 1, the editor still shows the normal columns, so the mode
    // outlives leaving it.
    EXPECT_EQ(Text(5, 2, 79), kNormalHeading);
    EXPECT_EQ(EditorRow(1), NormalRow(a));
    EXPECT_TRUE(AllIn(50, 7, 30, Attr(0, 2)));
}

// Right-aligns the number in five columns: 40 gives "[ Record:    40 ]".
std::string RecordBox(int current) {
    const std::string n = std::to_string(current);
    return "[ Record: " + std::string(5 - n.size(), ' ') + n + " ]";
}

// Keys after opening the editor on 40 records, and where they leave it.
struct MoveCase {
    std::vector<dos::Key> keys;
    int current;           // shown in the Record box
    std::string firstRow;  // file name on the first row
    int highlightedRow;    // screen row
    // The screen row of the thumb character in column 1.
    int thumbRow;
    int refused;  // beeps of 200 Hz for 100 ms
};

class EditorMoves : public CommentTest, public ::testing::WithParamInterface<MoveCase> {};

std::vector<dos::Key> Repeated(dos::Key key, int times) {
    return std::vector<dos::Key>(static_cast<std::size_t>(times), key);
}

TEST_P(EditorMoves, LeaveTheRowsAndTheBarWhereExpected) {
    const MoveCase& m = GetParam();
    Catalog(Numbered(40));
    OpenByVolume("DISK1");
    Keys(m.keys);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Text(24, 3, 19), RecordBox(m.current));
    // In path mode the file name fills columns 14 to 25 of the row, after the 13-column path and a
    // space.
    EXPECT_EQ(EditorRow(1).substr(14, 12), m.firstRow);
    EXPECT_TRUE(AllIn(50, m.highlightedRow, 30, Attr(0, 2)));
    EXPECT_EQ(Text(m.thumbRow, 1, 1), "▒");
    EXPECT_EQ(BeepsOf(200, 100), m.refused);
}

const dos::Key kUp = dos::Extended(dos::keys::kUp);
const dos::Key kDown = dos::Extended(dos::keys::kDown);
const dos::Key kPgUp = dos::Extended(dos::keys::kPgUp);
const dos::Key kPgDn = dos::Extended(dos::keys::kPgDn);
const dos::Key kHome = dos::Extended(dos::keys::kHome);
const dos::Key kEnd = dos::Extended(dos::keys::kEnd);
// The plus and minus keys arrive as plain keys, not extended ones.
const dos::Key kPlus = dos::Key{'+', false, 13};
const dos::Key kMinus = dos::Key{'-', false, 12};

// The thumb rows follow 6 + (current * 15 div 40 + 1): record 16 gives 6 + 7 = 13 and record 31
// gives 6 + 12 = 18. Fifteen Downs from row 7 would reach row 22, past the last list row 21, so
// the list scrolls by one and F102 heads it. A third PgDn from record 31 cannot move 15 more
// within 40 records, so it beeps and stays; likewise a second PgUp from record 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorMoves,
    ::testing::Values(
        MoveCase{{kUp}, 1, "F101    .TXT", 7, 7, 1},
        // The sixteenth row scrolls the list up by one.
        MoveCase{Repeated(kDown, 15), 16, "F102    .TXT", 21, 13, 0},
        MoveCase{{kDown, kUp}, 1, "F101    .TXT", 7, 7, 0},
        MoveCase{{kPgDn}, 16, "F116    .TXT", 7, 13, 0},
        MoveCase{{kPgDn, kPgDn, kPgDn}, 31, "F131    .TXT", 7, 18, 1},
        MoveCase{{kPgDn, kPgUp, kPgUp}, 1, "F101    .TXT", 7, 7, 1},
        MoveCase{{kEnd}, 40, "F126    .TXT", 21, 21, 0},
        MoveCase{{kEnd, kDown}, 40, "F126    .TXT", 21, 21, 1},
        MoveCase{{kEnd, kHome}, 1, "F101    .TXT", 7, 7, 0},
        // The thumb wraps to 15, which stands for entry 14 * (40 div 15) + 1 = 29, off the
        // page: the page starts 8 rows above it and the thumb stays where it was put.
        MoveCase{{kMinus}, 29, "F121    .TXT", 15, 21, 0},
        // Thumb 2 stands for entry 3, on the page.
        MoveCase{{kPlus}, 3, "F101    .TXT", 9, 8, 0}));

// An edit that Down or Up ends is written to its record before the cursor moves.
TEST_F(EditorTest, UpOrDownEndingAnEditWritesItAndMoves) {
    Catalog({Rec{"A.TXT"}, Rec{"B.TXT"}});
    OpenByVolume("DISK1");
    Keys(Typed("one"));
    Keys(Ext(dos::keys::kDown));
    Keys(Typed("two"));
    Keys(Ext(dos::keys::kUp));
    EXPECT_FALSE(Start());
    EXPECT_EQ(CommentOf(0), "one");
    EXPECT_EQ(CommentOf(1), "two");
    EXPECT_EQ(Text(24, 3, 19), "[ Record:     1 ]");
}

// Esc redraws the plain double lines where the Record and Total boxes and the scroll bar stood,
// and hides the cursor.
TEST_F(EditorTest, EscLeavesTheEditorAndRestoresTheFrame) {
    Catalog({Rec{"A.TXT"}});
    OpenByVolume("DISK1");
    Keys(kEsc);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Text(24, 3, 19), "═════════════════");
    EXPECT_EQ(Text(24, 63, 78), "════════════════");
    EXPECT_EQ(Text(6, 1, 1), "║");
    EXPECT_EQ(Text(14, 1, 1), "║");
    EXPECT_FALSE(Screen().CursorVisible());
    // Back in the choice menu.
    EXPECT_NE(Row(7).find("S E L E C T   F I L E S"), std::string::npos);
}

// The entry that Catalog A Disk calls: silent on an empty table, and the list order (not
// the catalog order) decides which comment is "above".
TEST_F(EditorTest, TheIndexEntryFollowsTheTableOrder) {
    Catalog({Rec{"A.TXT"}, Rec{"B.TXT"}, Rec{"C.TXT", "DISK1", "from c"}});
    Cataloguer& cataloguer = Ready();
    cataloguer.tables.recordIndex.assign(16, 0);
    cataloguer.tables.indexCount = 0;
    EditComments(cataloguer, false);
    EXPECT_TRUE(Tones().empty());
    EXPECT_TRUE(delays.waits.empty());

    // The index now lists record 2 and then record 0, so row 1 is C and row 2 is A; F10 on row 2
    // copies "from c" into A, and B, which is not listed, keeps its empty comment.
    cataloguer.tables.recordIndex[0] = 2;
    cataloguer.tables.recordIndex[1] = 0;
    cataloguer.tables.indexCount = 2;
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kF10));
    Keys(kEsc);
    EditComments(cataloguer, false);
    EXPECT_EQ(CommentOf(0), "from c");
    EXPECT_EQ(CommentOf(1), "");
    EXPECT_TRUE(Tones().empty());
}

}  // namespace
}  // namespace voltary::comment_test
