// The operations on the list: marks, rename, attributes, delete, copy and the viewer.
#include "shell_fixture.h"

namespace qm_test {
namespace {

class OperationsTest : public ShellTest {
  protected:
    // Collects the file name of each list line with qm::FileNameOf, in list order, so a test can
    // check the order after a rename or a delete.
    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        for (const std::string& line : shell.list.lines) names.push_back(qm::FileNameOf(line));
        return names;
    }
    // Counts the lines that qm::IsMarked reports as marked, so tests can compare this count with
    // shell.list.marked, the counter the shell keeps for itself.
    int MarkedLines() const {
        int marked = 0;
        for (const std::string& line : shell.list.lines) marked += qm::IsMarked(line) ? 1 : 0;
        return marked;
    }
    // Mode 0444 takes write permission away from everyone on the host file; the delete tests
    // expect the shell to refuse such a file as protected.
    void ReadOnly(const std::string& relative) const { chmod(Host(relative).c_str(), 0444); }
    // Runs the keys once the shell waits for the first time, after `before`.
    void AtFirstWait(std::function<void()> before, std::initializer_list<dos::Key> keys) {
        // started and script are captured by value into a mutable lambda, so the flag lives inside
        // shell.idle and is flipped only there.
        bool started = false;
        std::vector<dos::Key> script(keys);
        // Replaces the fixture's idle handler. The first call runs before() and queues the keys,
        // then returns without checking the key count, because the script is still empty at that
        // point. Each later call ends the run by throwing ScriptExhausted once no key is left, as
        // the default handler does.
        shell.idle = [this, started, before, script]() mutable {
            if (!started) {
                started = true;
                before();
                services.headless.Add(script);
                return;
            }
            if (services.headless.KeysLeft() == 0) throw dos::ScriptExhausted();
        };
    }
};

// Every run starts the shell again and reads the list again: the marks of a run are
// checked at its end.
TEST_F(OperationsTest, MarkingByWordByHandAndUnmarking) {
    MakeDir("SUB");
    WriteFile("A.TXT", "");
    WriteFile("B.TXT", "");
    WriteFile("C.DAT", "");
    // Only A.TXT and C.DAT carry the year 1994, so the word 1994 marks those two lines, while SUB
    // (1993) and B.TXT (1995) stay unmarked.
    SetDate("SUB", 1993, 5, 5);
    SetDate("A.TXT", 1994, 1, 1);
    SetDate("B.TXT", 1995, 1, 1);
    SetDate("C.DAT", 1994, 6, 6);
    // This first run only opens the search prompt. The keys run out there, so the prompt's text
    // and colours can be read off the headless screen.
    Key(kAltS);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(8, 6, 18), " Ange sökord:");
    EXPECT_EQ(Text(10, 6, 24), "SPACE markerar alla");
    EXPECT_EQ(Text(13, 6, 6), ">");
    EXPECT_EQ(Attr(6, 8), 0x4E);

    // The shell starts again for each run, so Alt-S comes again before the word is typed.
    Key(kAltS);
    Type("1994\r");
    Key(keys::kIns);  // the cursor line, SUB
    Key(kAltS);
    Type("1994\r");  // already marked: no change
    ASSERT_TRUE(RunUntilKeysEnd());
    // Two lines marked by date plus SUB marked by Ins make 3. The repeated search finds only lines
    // that are already marked.
    EXPECT_EQ(shell.list.marked, 3);
    EXPECT_EQ(MarkedLines(), 3);
    // Column 22 of a list line holds the mark. In name order, A.TXT at index 1 has it and B.TXT at
    // index 2 does not.
    EXPECT_EQ(shell.list.lines[1][22], qm::kMark);
    EXPECT_EQ(shell.list.lines[2][22], ' ');
    EXPECT_EQ(Attr(1, 5), 0x1B) << "a marked line in light cyan";
    EXPECT_EQ(Attr(1, 6), 0x1E);

    // F9 marks while nothing is marked, and unmarks once something is.
    Key(kF9);
    // A single space as the word marks every line, giving 4. The second F9 then stops at its
    // prompt, whose text now speaks of unmarking.
    Type(" \r");
    Key(kF9);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.list.marked, 4);
    EXPECT_EQ(Text(8, 6, 18), " Ange sökord.");
    EXPECT_EQ(Text(10, 6, 25), "SPACE omarkerar alla");

    Key(kAltS);
    Type(" \r");
    Key(keys::kIns);
    Key(keys::kIns);
    Key(kAltU);
    Type("\r");  // an empty word changes nothing
    Key(kAltU);
    Type("txt\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    // All 4 lines are marked before Alt-U runs. The empty word changes nothing, and txt takes the
    // mark from A.TXT and B.TXT, which leaves 2.
    EXPECT_EQ(shell.list.marked, 2);
    EXPECT_EQ(MarkedLines(), 2);
}

TEST_F(OperationsTest, MarkedLinesUseLightMagentaWhenTheTextIsLightCyan) {
    WriteFile("A.TXT", "");
    WriteFile("B.TXT", "");
    for (int i = 0; i < 13; ++i) Key(kAltT);  // 14 to 15, then 0 to 11
    Key(keys::kDown);
    Key(keys::kIns);
    Key(keys::kUp);
    // Down, Ins and Up mark B.TXT and then move the cursor back to A.TXT. Row 5 therefore shows
    // the marked colour rather than the cursor's.
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.listText, 11);
    EXPECT_EQ(Attr(1, 5), 0x1D);
}

TEST_F(OperationsTest, RenameChangesTheLineInPlaceOrSaysError) {
    WriteFile("A.B", "a");
    WriteFile("C.C", "c");
    Key(kF6);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(9, 3, 17), "Rename A.B till");
    EXPECT_EQ(Text(11, 3, 3), ">");
    Key(kF6);
    Type("x.yz\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(ReadFile("X.YZ"), "a");
    EXPECT_FALSE(Exists("A.B"));
    // The line keeps the 8.3 layout: the name is padded to 9 columns and the extension to 3. X.YZ
    // becomes X, eight blanks, YZ and a blank.
    EXPECT_EQ(Line(0).substr(0, 12), "X        YZ ");
    // Columns 12 to 27 hold the size (1, for the content "a") and the attribute letters A...; the
    // text from column 28 on is left unchecked.
    EXPECT_EQ(Line(0).substr(12), "        1  A... " + Line(0).substr(28));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"X.YZ", "C.C"})) << "not sorted again";

    // Renaming to a name that already exists fails. Row 20 shows Error !, and C.C keeps its own
    // content.
    Key(kF6);
    Type("c.c\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(20, 1, 7), "Error !");
    EXPECT_EQ(Attr(1, 20), 0x07);
    EXPECT_EQ(ReadFile("C.C"), "c");

    Key(kF6);
    Enter();  // empty: nothing happens
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_TRUE(Exists("C.C"));
}

TEST_F(OperationsTest, AttributesDialogTogglesAndSetsOnExitOnly) {
    WriteFile("F.TXT", "f");
    Key(kF7);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(5, 6, 10), "F.TXT");
    EXPECT_EQ(Text(7, 5, 16), "Arkiv:   Ja ");
    EXPECT_EQ(Text(8, 5, 16), "System:  Nej");
    EXPECT_EQ(Text(9, 5, 16), "Gömd:    Nej");
    EXPECT_EQ(Text(10, 5, 16), "Skyddad: Nej");
    EXPECT_EQ(Text(11, 5, 8), "Exit");
    EXPECT_EQ(Attr(5, 11), 0x0F) << "the selection on background 8, shown black";
    EXPECT_EQ(Attr(5, 10), 0x1F);

    // The selection starts on Exit, on row 11, so Up reaches Skyddad and Enter toggles it. Esc
    // then leaves without writing the change to the file, and the next run reads the line again as
    // A....
    Key(kF7);
    Key(keys::kUp);
    Enter();
    Esc();
    ASSERT_TRUE(RunUntilKeysEnd());
    std::uint8_t attr = 0;
    services.dos.GetAttributes("F.TXT", attr);
    EXPECT_EQ(attr & dos::kAttrReadOnly, 0);
    EXPECT_EQ(Line(0).substr(23, 4), "A...");

    Key(kF7);
    Key(keys::kUp);
    Enter();
    // The run ends inside the dialog, so the dialog and the toggled list line are still on the
    // screen.
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(10, 5, 16), "Skyddad: Ja ");
    EXPECT_EQ(Line(0).substr(23, 4), "A..R") << "the line changes at once";
    services.dos.GetAttributes("F.TXT", attr);
    EXPECT_EQ(attr & dos::kAttrReadOnly, 0) << "the file only on Exit";

    // After the toggle, two Downs bring the selection back to Exit and keep it there. Enter on
    // Exit writes the read-only bit to the file and shows the cursor again.
    Key(kF7);
    Key(keys::kUp);
    Enter();
    Key(keys::kDown);
    Key(keys::kDown);  // stays on Exit
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    services.dos.GetAttributes("F.TXT", attr);
    EXPECT_NE(attr & dos::kAttrReadOnly, 0);
    EXPECT_TRUE(services.screen.CursorVisible());
}

TEST_F(OperationsTest, DeleteOneFileAskingJaOrNej) {
    WriteFile("A.TXT", "a");
    WriteFile("B.TXT", "b");
    WriteFile("RO.TXT", "r");
    ReadOnly("RO.TXT");
    Key(kF8);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(9, 3, 14), "Radera A.TXT");
    EXPECT_EQ(Text(13, 6, 13), "Ja.  Nej");
    EXPECT_EQ(Attr(11, 13), 0x30) << "Nej selected first";

    // Nej is preselected, so the first Enter keeps A.TXT. Del asks the same question, Left moves
    // to Ja., and Enter deletes the file.
    Key(kF8);
    Enter();  // Nej
    Key(keys::kDel);
    Key(keys::kLeft);
    Enter();  // Ja.
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_FALSE(Exists("A.TXT"));
    // The deleted line leaves the list, and the other lines keep their order.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"B.TXT", "RO.TXT"}));

    // End moves to RO.TXT and Alt-D asks the question again. The protected-file message shows that
    // Right reached Ja.; the file itself stays.
    Key(keys::kEnd);
    Key(kAltD);
    Key(keys::kRight);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_TRUE(Exists("RO.TXT"));
    EXPECT_EQ(Text(20, 1, 18), "Radera:Fil skyddad");
    EXPECT_EQ(Attr(8, 20), 0x07);
}

TEST_F(OperationsTest, DeletingMarkedFilesSkipsReadOnlyOnesAndMovesTheCursor) {
    WriteFile("A.TXT", "a");
    WriteFile("B.TXT", "b");
    WriteFile("C.TXT", "c");
    WriteFile("D.DAT", "d");
    ReadOnly("A.TXT");
    // txt marks A.TXT, B.TXT and C.TXT, and A.TXT is read-only. The question counts the 3 marked
    // files and sounds one tone.
    Key(kAltS);
    Type("txt\r");
    Key(kF8);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(9, 3, 18), "Radera 3 filer?!");
    EXPECT_EQ(services.sound.tones.size(), 1u);
    // The shell restarted, so the marks are made again before Ja. is chosen.
    Key(kAltS);
    Type("txt\r");
    Key(kF8);
    Key(keys::kLeft);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_TRUE(Exists("A.TXT"));
    EXPECT_FALSE(Exists("B.TXT"));
    EXPECT_FALSE(Exists("C.TXT"));
    // Read-only A.TXT survives and stays on the list. Every mark is cleared, including the one
    // left on A.TXT.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"A.TXT", "D.DAT"}));
    EXPECT_EQ(shell.list.marked, 0);
    EXPECT_EQ(MarkedLines(), 0);

    // End puts the cursor on D.DAT, the last of two lines, so deleting it leaves a single line.
    Key(keys::kEnd);
    Key(kF8);
    Key(keys::kLeft);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_FALSE(Exists("D.DAT"));
    EXPECT_EQ(shell.list.cursorRow, 1) << "onto the new last line";
}

TEST_F(OperationsTest, DeletingAVanishedFileOrAFullDirectorySaysError) {
    MakeDir("EMPTY");
    MakeDir("FULL");
    WriteFile("FULL/X.TXT", "x");
    WriteFile("GONE.TXT", "g");
    // Directories come first, so Down moves from EMPTY onto FULL. A directory that still holds
    // X.TXT cannot be deleted.
    Key(keys::kDown);
    Key(kF8);
    Key(keys::kLeft);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(20, 1, 12), "Radera:Error");
    EXPECT_TRUE(Exists("FULL/X.TXT"));
    // After the restart the cursor is on EMPTY, which can be deleted.
    Key(kF8);
    Key(keys::kLeft);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_FALSE(Exists("EMPTY"));

    // The file is removed after the list has been read but before any key arrives. The delete of
    // the GONE.TXT line therefore meets a missing file.
    AtFirstWait([this] { std::filesystem::remove(Host("GONE.TXT")); },
                {Extended(keys::kEnd), Extended(kF8), Extended(keys::kLeft), Plain(keys::kEnter)});
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(20, 1, 12), "Radera:Error");
    // After the error, the vanished file's line stays on the list.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"FULL", "GONE.TXT"}));
}

TEST_F(OperationsTest, CopyTheCursorLineOrTheMarkedLines) {
    MakeDir("SUB");
    WriteFile("A.TXT", "alpha");
    WriteFile("B.TXT", "beta");
    // SUB comes first, so Down moves to A.TXT. The copy prompt names the file.
    Key(keys::kDown);
    Key(kF5);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(9, 3, 20), "Kopiera A.TXT till");
    EXPECT_EQ(Text(11, 3, 3), ">");
    EXPECT_EQ(Attr(3, 10), 0x70);

    // The shell restarted, so Down is pressed again. Copying to sub puts A.TXT into SUB under its
    // own name.
    Key(keys::kDown);
    Key(kF5);
    Type("sub\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(ReadFile("SUB/A.TXT"), "alpha");

    // The dot keeps the word from matching, because the list line holds the name and extension
    // without a dot.
    Key(kAltS);
    Type(".TXT\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    ASSERT_EQ(shell.list.marked, 0) << "the search word is upper-cased and matches ' TXT'";
    Key(kAltS);
    Type("txt\r");
    Key(kAltC);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(9, 3, 22), "Kopiera 2 filer till");
    Key(kAltS);
    Type("txt\r");
    Key(kAltC);
    // The pattern copy.* names each copy COPY with the source's extension. A.TXT is copied first
    // and B.TXT second, so COPY.TXT ends up holding beta.
    Type("sub\\copy.*\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.list.marked, 0);
    EXPECT_EQ(MarkedLines(), 0);
    EXPECT_EQ(ReadFile("SUB/COPY.TXT"), "beta") << "each marked file in turn";
}

TEST_F(OperationsTest, CopyToADriveThatDoesNotAnswerStopsWithAMessage) {
    MakeDir("DIR");
    WriteFile("A.TXT", "alpha");
    WriteFile("B.TXT", "beta");
    Key(kF5);  // the directory line
    // The cursor starts on DIR, and copying a directory line to x ends with Error on row 20.
    Type("x\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(20, 1, 5), "Error");

    Key(keys::kDown);
    Key(kF5);
    // A target on a: stops with a message naming the file, and one tone sounds.
    Type("a:\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(20, 1, 18), "Disk tom vid A.TXT");
    EXPECT_EQ(services.sound.tones.size(), 1u);

    Key(kAltS);
    Type("txt\r");
    Key(kF5);
    Type("b:\\\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(20, 1, 22), "Diskett tom vid  A.TXT");
    EXPECT_EQ(shell.list.marked, 1) << "B.TXT is still marked";
    EXPECT_TRUE(qm::IsMarked(shell.list.lines[2]));
}

TEST_F(OperationsTest, ViewerPagesDownAndSidewaysAndKeepsTheList) {
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line%02d", i);
        text += line;
        if (i == 2) text += std::string(33, '.') + "FORTY" + std::string(100, '-') + "CUT";
        // Odd lines end in CR LF and even lines in LF alone; the rows checked below cover both
        // kinds of ending.
        text += i % 2 ? "\r\n" : "\n";
    }
    WriteFile("NOTE.TXT", text);
    WriteFile("SHORT.TXT", "one\r\ntwo\r\n");
    Key(keys::kIns);
    Key(kF4);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(1, 1, 16), "View: NOTE.TXT  ");
    EXPECT_EQ(Attr(1, 1), 0x6F);
    // Rows 4 to 17 show fourteen file lines, and row 18 stays blank.
    EXPECT_EQ(Text(4, 1, 6), "line01");
    EXPECT_EQ(Text(17, 1, 6), "line14");
    EXPECT_EQ(Text(18, 1, 80), std::string(80, ' '));
    EXPECT_FALSE(services.screen.CursorVisible());

    Key(kF4);
    Key(keys::kDown);
    ASSERT_TRUE(RunUntilKeysEnd());
    // One Down scrolls the view by a single file line.
    EXPECT_EQ(Text(4, 1, 6), "line02");
    EXPECT_EQ(Text(17, 1, 6), "line15");
    EXPECT_EQ(Text(18, 1, 80), std::string(80, ' '));

    Key(kF4);
    Key(keys::kDown);
    Key(keys::kRight);
    ASSERT_TRUE(RunUntilKeysEnd());
    // After Down, line02 is on row 4, and Right brings FORTY to column 1.
    EXPECT_EQ(Text(4, 1, 5), "FORTY");
    EXPECT_EQ(Text(4, 79, 80), "- ") << "the buffer ends at 120 characters";

    Key(kF4);
    Key(keys::kDown);
    Key(keys::kRight);
    // Left and Up undo the Right and the Down, which brings line01 back at the left.
    Key(keys::kLeft);
    Key(keys::kUp);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(4, 1, 6), "line01");

    // The mark made before F4 is checked after Esc.
    Key(keys::kIns);
    Key(kF4);
    Esc();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.list.marked, 1) << "the list and its marks survive the viewer";
    EXPECT_TRUE(services.screen.CursorVisible());

    // Down reaches SHORT.TXT. Its two lines fit on the page, so Down leaves "one" on top.
    Key(keys::kDown);
    Key(kF4);
    Key(keys::kDown);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(4, 1, 3), "one") << "the end of the file stops Down";
}

TEST_F(OperationsTest, TheViewerShowsAVanishedFileAsAnEmptyPage) {
    WriteFile("GONE.TXT", "text");
    // The file is removed after the list has been read, so F4 opens a file that no longer exists.
    AtFirstWait([this] { std::filesystem::remove(Host("GONE.TXT")); }, {Extended(kF4)});
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(1, 1, 14), "View: GONE.TXT");
    // Each text row of the page is blank.
    for (int row = 4; row <= 18; ++row) EXPECT_EQ(Text(row, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace qm_test
