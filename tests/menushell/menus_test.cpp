// The menu file and the two menus that F10 opens.
#include "shell_fixture.h"

namespace qm_test {
namespace {

// Each record is 465 bytes. The settings bytes at offsets 462 and 463 of record 2 are set but
// ignored, because sortOrder and the colours come from record 1 only.
TEST_F(ShellTest, TheMenuFileLoadsWholeOrAsFarAsItGoes) {
    MenuFileBytes file;
    file.Title(1, "Program");
    file.Name(1, 1, "Kalkyl");
    file.Command(1, 10, "cd \\KALK_kalk");
    file.Title(2, "Spel");
    file.Name(2, 1, "Schack");
    file.Settings(2, 14, 1);
    file.bytes[465 + 462] = 3;  // record 2's settings carry no meaning
    file.bytes[465 + 463] = 4;
    WriteMenuFile(file);
    std::array<qm::MenuRecord, 11> menus{};
    qm::LoadMenuFile(services.dos, menus);
    EXPECT_EQ(menus[0].title.str(), "Program");
    EXPECT_EQ(menus[0].names[0].str(), "Kalkyl");
    EXPECT_EQ(menus[0].commands[9].str(), "cd \\KALK_kalk");
    EXPECT_EQ(menus[1].names[0].str(), "Schack");
    EXPECT_EQ(menus[0].sortOrder, 2);
    EXPECT_EQ(menus[0].textColour, 14);
    EXPECT_EQ(menus[0].backgroundColour, 1);

    // 500 bytes: record 1 whole, of record 2 only the title.
    WriteMenuFile(file, 500);
    std::array<qm::MenuRecord, 11> shortMenus{};
    qm::LoadMenuFile(services.dos, shortMenus);
    EXPECT_EQ(shortMenus[0].commands[9].str(), "cd \\KALK_kalk");
    EXPECT_EQ(shortMenus[1].title.str(), "Spel");
    EXPECT_EQ(shortMenus[1].names[0].str(), "");
    EXPECT_EQ(shortMenus[2].title.str(), "");

    // A length byte past 20 counts as 20.
    file.bytes[0] = 200;
    WriteMenuFile(file);
    std::array<qm::MenuRecord, 11> damaged{};
    qm::LoadMenuFile(services.dos, damaged);
    EXPECT_EQ(damaged[0].title.str().size(), 20u);
}

TEST_F(ShellTest, SortOrderAndCommandColoursComeFromTheMenuFile) {
    MenuFileBytes file;
    // Sort order 2 lists the largest file first here: 9000 bytes, then the 4650-byte QM.INI, then
    // 1 byte. The command area shows text 14 on background 1.
    file.Settings(2, 14, 9);
    WriteMenuFile(file);
    WriteFile("SMALL.TXT", "1");
    WriteFile("LARGE.TXT", std::string(9000, 'x'));
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(4, 1, 12), "LARGE    TXT");
    EXPECT_EQ(Text(5, 1, 12), "QM       INI");
    EXPECT_EQ(Text(6, 1, 12), "SMALL    TXT");
    EXPECT_EQ(Attr(1, 25), 0x1E) << "background 9 shows as 1";
}

TEST_F(ShellTest, WithoutAMenuFileTheCommandAreaIsWhiteOnRed) {
    WriteFile("A.TXT", "");
    Key(kF10);
    ASSERT_TRUE(RunUntilKeysEnd());
    // Without QM.INI the command area falls back to text 15 on background 4.
    EXPECT_EQ(Attr(1, 25), 0x4F);
    EXPECT_EQ(Attr(30, 22) & 0x70, 0x40) << "rows 20 to 25 have the command area's background";
    // Row 6 is the first title's row, and Exit follows the ten title rows on row 16.
    EXPECT_EQ(Text(6, 2, 22), std::string(21, ' ')) << "titles never read are empty";
    EXPECT_EQ(Text(16, 2, 5), "Exit");
}

TEST_F(ShellTest, AMenuFileTooShortForTheColoursLeavesTheCommandAreaBlackOnBlack) {
    MenuFileBytes file;
    file.Settings(0, 15, 4);
    // 400 bytes end before offset 462 of record 1, so the colours stay 0.
    WriteMenuFile(file, 400);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Attr(1, 25), 0x00);
}

class MenuTest : public ShellTest {
  protected:
    MenuTest() {
        MenuFileBytes file;
        // Every one of the ten titles is set, so each record is filled, and 4650 bytes are ten
        // records of 465.
        for (int record = 1; record <= 10; ++record) file.Title(record, ".");
        file.Title(1, "Program");
        file.Title(2, "Verktyg");
        file.Name(2, 1, "Kalkyl");
        file.Command(2, 1, "cd \\KALK_kalk");
        file.Name(2, 2, "Punkt");
        file.Command(2, 2, ".");
        file.Settings(0, 15, 1);
        // The shell reads qm.ini from the directory it starts in.
        MakeDir("UTIL");
        WriteMenuFile(file, 4650, "UTIL/QM.INI");
        // KALK.BAT records COMSPEC in MARKER.TXT at the root and then changes to the root, so a
        // test can see whether the shell comes back to UTIL.
        WriteFile("KALK/KALK.BAT", "@echo ran in %COMSPEC% >\\MARKER.TXT\r\n@cd \\\r\n");
        services.dos.ChangeDirectory("\\UTIL");
    }
};

TEST_F(MenuTest, TheTopMenuShowsTheTitlesAndMovesItsSelection) {
    Key(kF10);
    ASSERT_TRUE(RunUntilKeysEnd());
    // The top menu box starts at row 5, column 1.
    EXPECT_EQ(Text(5, 1, 1), "╔");
    EXPECT_EQ(Text(6, 2, 8), "Program");
    EXPECT_EQ(Text(7, 2, 8), "Verktyg");
    EXPECT_EQ(Text(8, 2, 2), ".");
    EXPECT_EQ(Text(16, 2, 5), "Exit");
    EXPECT_EQ(Attr(2, 6), 0x20) << "the selected title on green";
    EXPECT_EQ(Attr(9, 6), 0x70) << "only the title's own characters";
    EXPECT_EQ(Attr(2, 7), 0x70);
    EXPECT_FALSE(services.screen.CursorVisible());

    // Up and Down stop at the ends without wrapping. After End, Down leaves Exit selected, and
    // after Home, Up stays on the first title, so Down then selects row 7.
    Key(kAltM);
    Key(keys::kUp);
    Key(keys::kEnd);
    Key(keys::kDown);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Attr(2, 16), 0x20) << "Exit, the last line, stays selected";
    Key(kF10);
    Key(keys::kEnd);
    Key(keys::kHome);
    Key(keys::kUp);
    Key(keys::kDown);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Attr(2, 7), 0x20);

    Key(kF10);
    Key(keys::kEnd);
    Enter();  // Exit closes like Esc
    Key(kF10);
    Esc();
    ASSERT_TRUE(RunUntilKeysEnd());
    // After closing, the cursor is shown again and the list is drawn where the menu was.
    EXPECT_TRUE(services.screen.CursorVisible());
    EXPECT_EQ(Text(6, 2, 8), "       ");
}

TEST_F(MenuTest, TheSubmenuShowsTheEntriesAndItsExitReturnsToTheTopMenu) {
    Key(kF10);
    Key(keys::kDown);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    // The submenu opens beside the top menu at column 9, with its entries from row 7 and its Exit
    // on row 17.
    EXPECT_EQ(Text(7, 9, 14), "Kalkyl");
    EXPECT_EQ(Text(8, 9, 13), "Punkt");
    EXPECT_EQ(Text(17, 9, 12), "Exit");
    EXPECT_EQ(Attr(9, 7), 0x70) << "the selected entry on light grey";
    EXPECT_EQ(Attr(9, 8), 0x20);
    EXPECT_EQ(Attr(28, 10), 0x20);

    Key(kF10);
    Key(keys::kDown);
    Enter();
    Key(keys::kEnd);
    Enter();  // the submenu's Exit: back in the top menu, Verktyg still selected
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Attr(2, 7), 0x20);
    // With the submenu gone, its columns show the list background 1.
    EXPECT_EQ(Text(7, 26, 28), "   ") << "the list is drawn over the submenu";
    EXPECT_EQ(Attr(26, 7) & 0x70, 0x10);
    EXPECT_EQ(CurrentDirectory(), "C:\\UTIL");
}

TEST_F(MenuTest, AnEntryRunsItsPartsAndComesBackToItsDirectory) {
    Key(kF10);
    Key(keys::kDown);
    Enter();
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    // "cd \KALK_kalk" runs as two parts: the change into KALK, then KALK.BAT through the command
    // processor named by COMSPEC. The terminal is never handed over.
    EXPECT_EQ(ReadFile("MARKER.TXT"), "ran in C:\\COMMAND.COM\r\n");
    // The shell changes back to UTIL after the batch left it at the root.
    EXPECT_EQ(CurrentDirectory(), "C:\\UTIL");
    EXPECT_EQ(Text(4, 1, 12), "..          ") << "the screen is rebuilt";
    EXPECT_EQ(services.headless.Suspends(), 0);

    // "." is no command: the processor refuses it and the shell goes on.
    Key(kF10);
    Key(keys::kDown);
    Enter();
    Key(keys::kDown);
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(CurrentDirectory(), "C:\\UTIL");
    EXPECT_EQ(Text(5, 43, 60), "Bibliotek: C:\\UTIL");
}

TEST_F(MenuTest, ACommandStringSplitsAtEveryUnderscore) {
    // An empty part is nothing to run.
    qm::RunCommandString(shell, "echo a>\\p1.txt__echo b>\\p2.txt_cd \\");
    EXPECT_EQ(ReadFile("P1.TXT"), "a\r\n");
    EXPECT_EQ(ReadFile("P2.TXT"), "b\r\n");
    EXPECT_EQ(CurrentDirectory(), "C:\\UTIL") << "the cd back follows the last part";
}

}  // namespace
}  // namespace qm_test
