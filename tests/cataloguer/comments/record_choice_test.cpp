/*
 * Drives the menu that chooses which catalogue records get comments, from the comment screen. Each
 * test queues keys through the CommentTest fixture before calling Start(), and every test expects
 * Start() to return false. Afterwards it inspects the screen text and attributes, beeps and timed
 * waits left behind. Menu entries sit on rows 11, 13, 15 and 17, and their selection markers sit
 * in column 18.
 */
#include <gtest/gtest.h>

#include "comment_fixture.h"

namespace voltary::comment_test {
namespace {

// Adds the filespec key sequence shared by the two tests that reach the record list.
class RecordChoiceTest : public CommentTest {
  protected:
    // Choice 2 from the main menu, the filespec field cleared and `filespec` entered.
    void ChooseByFilespec(const std::string& filespec) {
        Keys(Ext(dos::keys::kF1));
        Keys(Typed("2"));
        Keys(Ext(dos::keys::kCtrlEnd));
        Keys(Typed(filespec));
        Keys(kEnter);
    }
};

// Left from entry 1 wraps to 4 and Down from 4 wraps back to 1. Right then moves to 2, so the
// markers should end on entry 2 (row 13).
TEST_F(RecordChoiceTest, MenuShowsItsEntriesAndTheMarkersFollowTheArrows) {
    Catalog({Rec{"A.TXT"}});
    Keys(Ext(dos::keys::kF1));
    Keys(Ext(dos::keys::kLeft));  // 1 wraps to 4
    Keys(Ext(dos::keys::kDown));  // 4 wraps to 1
    Keys(Ext(dos::keys::kRight));
    EXPECT_FALSE(Start());
    EXPECT_EQ(
        Shown(5, 7, " * * *   S E L E C T   F I L E S   F O R   C O M M E N T S   B Y   * * * "),
        " * * *   S E L E C T   F I L E S   F O R   C O M M E N T S   B Y   * * * ");
    EXPECT_TRUE(AllIn(5, 7, 73, Attr(0, 6)));
    EXPECT_EQ(Text(11, 18, 33), "  1    Volume ID");
    EXPECT_EQ(Text(13, 18, 62), "► 2 ◄  Filename (DOS Wildcards Also Accepted)");
    EXPECT_EQ(Text(15, 18, 56), "  3    Import Comments From A Text File");
    EXPECT_EQ(Text(17, 18, 41), " Esc   Exit To Main Menu");
    EXPECT_EQ(AttrAt(19, 17), Attr(0, 2));
    EXPECT_EQ(AttrAt(25, 17), Attr(11, 0));
    EXPECT_NE(Row(22).find("Use Cursor Keys And <Ret> To Select"), std::string::npos);
    // The selection is on entry 2, its markers blinking; entry 1 has none.
    EXPECT_EQ(AttrAt(18, 13), Attr(16, 2));
    // A blank in column 18 of row 11 shows that entry 1 lost its marker.
    EXPECT_EQ(Text(11, 18, 18), " ");
}

// Up from entry 1 wraps to 4, the Esc entry, so Enter there returns to the main menu.
TEST_F(RecordChoiceTest, EnterOnTheLastEntryLeavesForTheMainMenu) {
    Catalog({Rec{"A.TXT"}});
    Keys(Ext(dos::keys::kF1));
    Keys(Ext(dos::keys::kUp));  // 1 wraps to 4
    Keys(kEnter);
    EXPECT_FALSE(Start());
    EXPECT_NE(Row(6).find("M A I N   M E N U"), std::string::npos);
}

// "1" picks the volume entry directly and NOPE is typed as the volume ID.
TEST_F(RecordChoiceTest, AnUnknownVolumeIsRefusedAndTheMenuComesBackOnItsChoice) {
    Catalog({Rec{"A.TXT"}});
    Keys(Ext(dos::keys::kF1));
    Keys(Typed("1NOPE"));
    Keys(kEnter);
    EXPECT_FALSE(Start());
    // The refusal is shown on row 14 during a single 2000 wait with a beep, and the markers then
    // return to entry 1.
    EXPECT_TRUE(ShownDuringWait(14, "VOLUME NOT FOUND IN CATALOG"));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(delays.waits, std::vector<int>{2000});
    EXPECT_EQ(Text(11, 18, 18), "►");
}

// After "2", three backspaces are typed before ZZZ. Once nothing matches, the markers return to
// entry 2 on row 13.
TEST_F(RecordChoiceTest, AFilespecThatMatchesNothingReportsNoFiles) {
    Catalog({Rec{"A.TXT"}});
    Keys(Ext(dos::keys::kF1));
    Keys(Typed("2"));
    Keys(Typed(std::string(3, '\b') + "ZZZ"));
    Keys(kEnter);
    EXPECT_FALSE(Start());
    EXPECT_TRUE(ShownDuringWait(14, "NO FILES FOUND"));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(Text(13, 18, 18), "►");
}

// With extraction off, only B.TXT counts. MEMBER.TXT also matches *.TXT but is a member of PACK,
// and PACK.ZIP and C.DOC don't match, so the total is 1.
TEST_F(RecordChoiceTest, TheFilespecScanLeavesArchiveMembersOutWhileExtractionIsOff) {
    config.defaultExtraction = 0;
    Rec member{"MEMBER.TXT"};
    member.archive = "PACK";
    member.attr = kKindZip;
    Catalog({Rec{"B.TXT", "DISK1", "", "\\DOCS"}, member, Rec{"PACK.ZIP"}, Rec{"C.DOC"}});
    ChooseByFilespec("*.TXT");
    EXPECT_FALSE(Start());
    EXPECT_EQ(Text(24, 63, 78), "[ Total:     1 ]");
    // The row begins with the directory fitted to 13 columns, then the name padded to eight
    // characters and the point with its extension.
    EXPECT_EQ(EditorRow(1).substr(0, 27), Fit("\\DOCS", 13) + " B       .TXT ");
}

// DOC matches DOC.TXT and the extensionless DOC but not DOCS.TXT, giving a total of 2.
TEST_F(RecordChoiceTest, AFilespecWithoutAPointGetsOneAndIsShownAgain) {
    Catalog({Rec{"DOC.TXT"}, Rec{"DOC"}, Rec{"DOCS.TXT"}});
    ChooseByFilespec("DOC");
    EXPECT_FALSE(Start());
    EXPECT_EQ(Text(24, 63, 78), "[ Total:     2 ]");
    EXPECT_EQ(EditorRow(1).substr(14, 12), "DOC     .TXT");
    EXPECT_EQ(EditorRow(2).substr(14, 12), "DOC     .   ");
}

}  // namespace
}  // namespace voltary::comment_test
