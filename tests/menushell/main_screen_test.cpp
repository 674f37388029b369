// The main screen, the command line, the command runner and the dialogs of the shell.
#include "shell_fixture.h"
#include "support/scoped_environment.h"

namespace qm_test {
namespace {

// Settings(0, 15, 4) gives the command area text 15 on background 4, so row 25 shows 0x4F. The
// high nibble of an attribute is the background and the low nibble the text colour.
TEST_F(ShellTest, MainScreenLayoutAndColours) {
    MakeDir("UTIL");
    WriteFile("README.TXT", "hello");
    SetDate("UTIL", 1993, 7, 1);
    SetDate("README.TXT", 1994, 2, 28);
    MenuFileBytes menu;
    menu.Settings(0, 15, 4);
    WriteMenuFile(menu);
    SetDate("QM.INI", 1994, 3, 1);
    ASSERT_TRUE(RunUntilKeysEnd());

    const std::string date = "1994-03-15: Gustav III dog 1792 av skottet på maskeradbalen.";
    EXPECT_EQ(Row(1).substr(0, date.size()), date) << Dump();
    EXPECT_EQ(Text(1, 72, 80), "10:30:45 ");
    // Row 1 has text 15 on background 6. Column 13, where the history text starts after the twelve
    // characters of date and colon, has text 11 (0x6B).
    EXPECT_EQ(Attr(1, 1), 0x6F);
    EXPECT_EQ(Attr(13, 1), 0x6B);
    EXPECT_EQ(Attr(72, 1), 0x6F);
    EXPECT_EQ(Row(2), std::string(80, ' '));
    EXPECT_EQ(Attr(40, 2), 0x6F);
    // Rows 3 and 19 are full shaded rows, and columns 39 to 40 form a shaded divider on rows 4 to
    // 18. This leaves the 15 list rows in columns 1 to 38 and the status block from column 43.
    std::string shade;
    for (int i = 0; i < 80; ++i) shade += "▒";
    EXPECT_EQ(Row(3), shade);
    EXPECT_EQ(Row(19), shade);
    for (int row = 4; row <= 18; ++row) EXPECT_EQ(Text(row, 39, 40), "▒▒") << row;

    // The list is in name order with the directory first, and QM.INI, the 4650-byte menu file
    // written above, is listed as any other file.
    EXPECT_EQ(Text(4, 1, 38), "UTIL          <DIR>    .... 1993-07-01");
    EXPECT_EQ(Text(5, 1, 38), "QM       INI     4650  A... 1994-03-01");
    EXPECT_EQ(Text(6, 1, 38), "README   TXT        5  A... 1994-02-28");
    EXPECT_EQ(Attr(1, 4), 0x2E) << "the cursor line: text 14 on background 1 + 1";
    EXPECT_EQ(Attr(1, 5), 0x1E) << "list text in high intensity on the list background";
    EXPECT_EQ(Attr(1, 6), 0x1E);

    EXPECT_EQ(Text(5, 43, 58), "Bibliotek: C:\\. ");
    EXPECT_EQ(Text(7, 43, 56), "Diskstorlek:  ");
    EXPECT_EQ(Text(9, 43, 56), "varav ledigt: ");
    // The count covers all three lines, the directory included, and 4655 is 4650 + 5, the bytes of
    // the two files.
    EXPECT_EQ(Text(11, 43, 66), "3 filer;  4655 bytes.   ");
    EXPECT_EQ(Text(13, 43, 57), "Grafikläge: VGA");
    EXPECT_EQ(Attr(43, 5), 0x1E);
    EXPECT_EQ(Text(16, 43, 67), "  QM Meny system ver 1.5 ");
    EXPECT_EQ(Attr(45, 16), 0x1C);

    // The prompt takes columns 1 to 4, and the text cursor waits at column 5, where typing starts.
    EXPECT_EQ(Text(25, 1, 5), "C:\\> ");
    EXPECT_EQ(Attr(1, 25), 0x4F) << "command area colours from qm.ini";
    EXPECT_EQ(Attr(1, 22) & 0x70, 0x40);
    EXPECT_EQ(services.screen.CursorRow(), 25);
    EXPECT_EQ(services.screen.CursorColumn(), 5);
}

TEST(HistoryText, EachDateShowsTheFirstEventOnOrAfterIt) {
    struct Case {
        int month, day;
        const char* text;
    };
    // Dates missing from the table fall forward to the next listed one. So 2-5 and 2-29 give the
    // same text, as do 11-7 and 11-20.
    for (const Case& c : {Case{1, 1, "Gustav III föddes i Stockholm år 1746."},
                          {2, 4, "Carl Michael Bellman föddes i Stockholm år 1740."},
                          {2, 5, "Magnus Stenbock slog danskarna vid Helsingborg 1710."},
                          {2, 29, "Magnus Stenbock slog danskarna vid Helsingborg 1710."},
                          {6, 6, "Gustav Vasa valdes till Sveriges kung i Strängnäs 1523."},
                          {6, 7, "Karl XII:s armé besegrades vid Poltava år 1709."},
                          {11, 1, "Gustav II Adolf stupade i slaget vid Lützen år 1632."},
                          {11, 7, "Karl XII besegrade ryssarna i slaget vid Narva år 1700."},
                          {11, 20, "Karl XII besegrade ryssarna i slaget vid Narva år 1700."},
                          {11, 21, "Karl XII stupade vid Fredrikstens fästning år 1718."},
                          {12, 31, "Gustav II Adolf föddes i Stockholm år 1594."}}) {
        EXPECT_EQ(qm::HistoryText(c.month, c.day), c.text) << c.month << "-" << c.day;
    }
    // Every month is tried with days 1 to 31, impossible dates included, and each must yield some
    // text. The 57-byte bound is checked after converting to code page 437, where each character
    // is one byte while å or ö take two in UTF-8.
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            const std::string text = dos::Utf8ToCp437(qm::HistoryText(month, day));
            EXPECT_FALSE(text.empty()) << month << "-" << day;
            EXPECT_LE(text.size(), 57u) << text;
        }
    }
}

TEST(DisplayForm, LongDirectoriesAreShortenedAroundTheirLastBackslash) {
    struct Case {
        const char* directory;
        const char* shown;
    };
    // A directory of 20 characters is shown whole and one of 21 is shortened, with "/../" after
    // the drive's backslash.
    for (const Case& c : {Case{"C:\\", "C:\\"},
                          {"C:\\AAAAAAAA\\BBBBBBBB", "C:\\AAAAAAAA\\BBBBBBBB"},  // 20
                          {"C:\\AAAAAAAA\\B\\CCCCCCC", "C:\\/../CCCCC"},         // 21
                          {"C:\\AAAAAAAAAAAAAAAAAAAA", "C:\\/../AAA"},
                          {"C:\\AAAAAAAA\\BBBBBBBB\\CC", "C:\\/../BBBBBBB\\CC"},
                          {"C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC", "C:\\/../CCCC"}}) {
        EXPECT_EQ(qm::DisplayForm(c.directory), c.shown) << c.directory;
    }
}

// The shortened form is used in both the status block and the prompt, and the list of a
// subdirectory starts with "..".
TEST_F(ShellTest, StatusBlockAndPromptShowTheShortenedDirectory) {
    MakeDir("AAAAAAAA/BBBBBBBB/CC");
    services.dos.ChangeDirectory("\\AAAAAAAA\\BBBBBBBB\\CC");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(5, 43, 71), "Bibliotek: C:\\/../BBBBBBB\\CC.");
    EXPECT_EQ(Text(25, 1, 19), "C:\\/../BBBBBBB\\CC> ");
    EXPECT_EQ(Text(4, 1, 12), "..          ");
}

TEST_F(ShellTest, TypingStopsAtSixtyCharactersOrColumnSeventyFour) {
    // 70 characters are typed but the line takes only 60, so one Backspace leaves 59.
    Type(std::string(70, 'a'));
    Keys({Plain(keys::kBackspace)});
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.commandLine, std::string(59, 'a'));

    MakeDir("AAAAAAAA/BBBBBBBB/CC");
    services.dos.ChangeDirectory("\\AAAAAAAA\\BBBBBBBB\\CC");  // an 18-character prompt
    shell.commandLine.clear();
    // Behind an 18-character prompt the line ends at column 74: 18 + 56 = 74, so 56 of the 70
    // characters are kept.
    Type(std::string(70, 'b'));
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.commandLine, std::string(56, 'b'));
    // Column 18 holds the prompt's ">", the characters fill columns 19 to 74, and the columns past
    // them are blank.
    EXPECT_EQ(Text(25, 18, 76), ">" + std::string(56, 'b') + "  ");
}

TEST_F(ShellTest, RecallWithF3AndRightAndEditingKeys) {
    MakeDir("UTIL");
    Type("cd util\r");
    // Once the command has run, Right copies one character of the previous command and F3 copies
    // the rest. So Right, Right, F3 gives "cd util", and the second F3 and the last Right find
    // nothing more to copy.
    Key(keys::kRight);
    Key(keys::kRight);
    Key(keys::kF3);
    Key(keys::kF3);
    Key(keys::kRight);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.previousCommand, "cd util");
    EXPECT_EQ(shell.commandLine, "cd util");
    EXPECT_EQ(Text(25, 1, 17), "C:\\UTIL>cd util  ");

    // A new run starts with no previous command: recall it again first.
    Type("cd util\r");
    Keys({Plain(24)});
    Key(keys::kF3);
    // Left takes back the last character, so "cd util" loses "il" and the typed x gives "cd utx".
    Key(keys::kLeft);
    Key(keys::kLeft);
    Type("x");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.commandLine, "cd utx");
}

TEST_F(ShellTest, ARecalledCommandPastTheRowIsCutWithoutScrollingTheScreen) {
    MakeDir("AAAAAAAA/BBBBBBBB");
    // 60 characters that change into a directory of 20 characters (a 21-character prompt).
    Type("cd \\aaaaaaaa\\bbbbbbbb" + std::string(39, ' ') + "\r");
    Key(keys::kF3);
    ASSERT_TRUE(RunUntilKeysEnd());
    // 21 + 60 = 81 columns do not fit row 25. The recalled line is drawn only up to column 80,
    // while commandLine keeps all 60 characters.
    EXPECT_EQ(CurrentDirectory(), "C:\\AAAAAAAA\\BBBBBBBB");
    EXPECT_EQ(shell.commandLine.size(), 60u);
    EXPECT_EQ(Text(25, 1, 42), "C:\\AAAAAAAA\\BBBBBBBB>cd \\aaaaaaaa\\bbbbbbbb");
    // Had drawing past column 80 scrolled the screen, row 1 would no longer begin with the date
    // and row 3 with the shade.
    EXPECT_EQ(Text(1, 1, 10), "1994-03-15") << "the screen has not scrolled";
    EXPECT_EQ(Text(3, 1, 1), "▒");
}

TEST_F(ShellTest, CommandsPauseUnlessTheyChangeDirectoryOrDrive) {
    MakeDir("UTIL");
    // After dir the next key answers the pause; after cd it is typed into the command line.
    Type("dir\rx");
    ASSERT_TRUE(RunUntilKeysEnd());
    // The x after dir was taken by the pause, so nothing was typed.
    EXPECT_EQ(shell.commandLine, "");
    Type("cd util\rx");
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(CurrentDirectory(), "C:\\UTIL");
    EXPECT_EQ(shell.commandLine, "x");
    Keys({Plain(24)});
    Type("CD..\rc\ry");
    ASSERT_TRUE(RunUntilKeysEnd());
    // "c" alone is a command that does not pause either, so the final y goes into the command
    // line.
    EXPECT_EQ(CurrentDirectory(), "C:\\");
    EXPECT_EQ(shell.commandLine, "y");

    struct Case {
        const char* command;
        bool pause;
    };
    // Both CD forms, A:, F: and a bare C run without a pause, while G: and the other commands
    // pause.
    for (const Case& c : {Case{"DIR", true},
                          {"CD \\DOS", false},
                          {"A:", false},
                          {"CD..", false},
                          {"C", false},
                          {"COPY A B", true},
                          {"F:", false},
                          {"G:", true},
                          {"TYPE X", true}}) {
        EXPECT_EQ(qm::NeedsPause(c.command), c.pause) << c.command;
    }
}

TEST_F(ShellTest, TheCommandReachesTheProcessorCutTo35Characters) {
    // 39 characters typed; the processor gets "ECHO 1234567890123456789012345 >OUT".
    Type("echo 1234567890123456789012345 >out.txt\r ");
    ASSERT_TRUE(RunUntilKeysEnd());
    // The 35-character cut leaves the redirection at OUT, so OUT.TXT is never made. The blank
    // typed after the Enter answers the pause.
    EXPECT_FALSE(Exists("OUT.TXT"));
    EXPECT_EQ(ReadFile("OUT"), "1234567890123456789012345\r\n");
}

// A Linux program gets the command line as typed, in the locale's characters, from the
// command line and from a menu entry alike.
TEST_F(ShellTest, HostProgramsGetTheirArgumentsAsTyped) {
    // With a UTF-8 locale the program gets its arguments in UTF-8, so Björk and Äppla can be
    // compared as written.
    const testing_support::ScopedEnvironment locale("LC_ALL", "C.UTF-8");
    // The script writes each argument in brackets, so the file shows how the line was split.
    WriteScript("ARGS", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > args.out\n");
    MenuFileBytes file;
    file.Title(1, "Program");
    file.Name(1, 1, "Args");
    file.Command(1, 1, "args Menu \x8Eppla");  // code page 437 A with diaeresis
    WriteMenuFile(file);

    Type("args -l Björk\r");
    line.keys.push_back(Plain(' '));  // the pause
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(ReadFile("args.out"), "[-l][Björk]");
    // The typed line is kept in code page 437, and only the program gets it converted.
    EXPECT_EQ(shell.previousCommand, qm::Cp("args -l Björk")) << "recalled as typed";

    // F10 opens the top menu, the first Enter opens "Program", and the second runs its first
    // entry.
    Key(kF10);
    Enter();
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(ReadFile("args.out"), "[Menu][Äppla]");
}

TEST_F(ShellTest, ExitDialogEndsWithCodeOneOnlyOnAvsluta) {
    Key(kAltQ);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(6, 7, 15), "Avsluta. ");
    EXPECT_EQ(Text(7, 7, 16), "Fortsätta.");
    // The dialog opens with Fortsätta selected: row 7 carries 0x60 from column 7, while Avsluta on
    // row 6 keeps 0x70.
    EXPECT_EQ(Attr(7, 7), 0x60) << Dump();
    EXPECT_EQ(Attr(7, 6), 0x70);
    EXPECT_EQ(Text(4, 3, 3), "╔");
    EXPECT_FALSE(services.screen.CursorVisible());

    // Enter on the preselected Fortsätta keeps the shell running. Alt-X opens the same dialog and
    // Esc closes it, and two Downs stay on Fortsätta, the last line. Only Up to Avsluta followed
    // by Enter ends the shell.
    Key(kAltQ);
    Enter();  // on "Fortsätta."
    Key(kAltX);
    Esc();
    Key(kAltX);
    Key(keys::kDown);
    Key(keys::kDown);
    Enter();  // on "Fortsätta." again
    Key(kAltQ);
    Key(keys::kUp);
    Enter();
    // RunUntilKeysEnd returns false because the shell ended with exit code 1 before running out of
    // keys, and no key is left unread.
    EXPECT_FALSE(RunUntilKeysEnd());
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(services.headless.KeysLeft(), 0u);
    EXPECT_TRUE(services.screen.CursorVisible());
}

TEST_F(ShellTest, HelpBoxShowsTheKeysUntilEsc) {
    Key(kF1);
    ASSERT_TRUE(RunUntilKeysEnd());
    // The help box covers rows 5 to 17 and columns 1 to 36.
    EXPECT_EQ(Text(6, 3, 35), "F1=Hjälp    F4=Visa    F5=Kopiera");
    EXPECT_EQ(Text(16, 3, 28), "Ins=Markera     Del=Radera");
    EXPECT_EQ(Text(5, 1, 1), "╔");
    EXPECT_EQ(Text(17, 36, 36), "╝");
    EXPECT_EQ(Attr(3, 6), 0x3F) << "on cyan, in the command area's text colour: white here";
    // While open, the box takes every key. F1 and the x neither reopen it nor reach the command
    // line, and only Esc closes it and clears its rows.
    Key(kF1);
    Type("x");
    Esc();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Text(6, 3, 10), "        ") << Dump();
    EXPECT_EQ(shell.commandLine, "");
}

TEST_F(ShellTest, TheExplodingBoxGrowsFromTheMiddleIn12MillisecondSteps) {
    Key(kF1);
    ASSERT_TRUE(RunUntilKeysEnd());
    // Columns 1 to 36: 35 div 2 + 1 = 18 steps.
    EXPECT_EQ(services.delays.waits, std::vector<int>(18, 12));
    EXPECT_EQ(Attr(38, 18) & 0x70, 0x00) << "the shadow two columns right and one row down";
    // The right shadow starts at row 6, one row below the box's top edge.
    EXPECT_EQ(Attr(37, 6) & 0x70, 0x00);
}

TEST_F(ShellTest, AltTAndAltBStepTheListColours) {
    WriteFile("A.TXT", "");
    WriteFile("B.TXT", "");
    // Alt-B steps the list background up by one from 1, so eight presses reach 9.
    for (int i = 0; i < 8; ++i) Key(kAltB);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.listBackground, 9);
    EXPECT_EQ(Attr(1, 5), 0x1E) << "background 9 shows as 1";
    // Each run starts again with 14 on 1.
    for (int i = 0; i < 9; ++i) Key(kAltB);
    Key(kAltT);
    Key(kAltT);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(shell.listBackground, 1);
    EXPECT_EQ(shell.listText, 0);
    EXPECT_EQ(Attr(1, 5), 0x18) << "text 0 in high intensity";
    EXPECT_EQ(Attr(1, 4), 0x20) << "even text colour: cursor line on background + 1";
    // Three more Alt-T take the text colour from 0 to 3.
    Key(kAltT);
    Key(kAltT);
    Key(kAltT);
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(Attr(1, 4), 0x31) << "odd text colour: cursor line on background + 2";
}

// An idle shell draws only what changed: the list again when its cursor or colours moved or
// something covered it, and then with the next extended key, however many keys come first.
// Each step's keys come while the shell idles on a list with a mark written into its row 17.
TEST_F(ShellTest, TheListIsDrawnAgainOnlyWhenItMovedOrWasCovered) {
    WriteFile("A.TXT", "");
    WriteFile("B.TXT", "");
    struct Step {
        std::vector<dos::Key> keys;
        bool drawn;
        const char* what;
    };
    const std::vector<Step> steps = {
        {{Plain('x')}, false, "typing draws the command line"},
        {{Extended(kDown)}, true, "the cursor row moved"},
        {{Extended(kF2)}, false, "a key without action draws the cursor line"},
        {{Plain(24), Plain(keys::kEnter)}, false, "Enter on a file that is no program beeps"},
        {{Plain('y')}, false, "ordinary keys never draw the list"},
        {{Extended(kF2)}, true, "the beep left the list to be drawn with the next extended key"},
        {{Extended(kF2)}, false, "and only once"},
        {{Extended(kAltT)}, true, "the colours changed"},
        {{Extended(kF9), Plain(keys::kEsc)}, true, "the search word box covered the list"},
        {{Extended(kIns)}, false, "a mark draws the cursor line"},
    };
    // next indexes the step whose keys go out on this idle. drawn for a step is recorded on the
    // following idle, so the first call records nothing. The call after the last step records its
    // result and throws to end the run.
    std::size_t next = 0;
    std::vector<bool> drawn;
    shell.idle = [&] {
        // With only two files, row 17 is an empty list row, so the mark survives unless the whole
        // list is drawn again.
        if (next > 0) drawn.push_back(Text(17, 1, 4) != "@@@@");
        if (next == steps.size()) throw dos::ScriptExhausted();
        services.screen.GotoXY(1, 17);
        services.screen.Write("@@@@");
        for (const dos::Key& key : steps[next].keys) services.headless.Add(key);
        ++next;
    };
    ASSERT_TRUE(RunUntilKeysEnd());
    ASSERT_EQ(drawn.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(drawn[i], steps[i].drawn) << steps[i].what;
    EXPECT_EQ(shell.commandLine, "y");
}

// Reading an empty root creates INGET.TXT with no content, so the list is not empty and shows that
// file on its first line.
TEST_F(ShellTest, AnEmptyRootGetsAnEmptyIngetTxt) {
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_TRUE(Exists("INGET.TXT"));
    EXPECT_EQ(ReadFile("INGET.TXT"), "");
    EXPECT_EQ(Text(4, 1, 12), "INGET    TXT");
}

TEST_F(ShellTest, DiskErrorDialogOffersTheLastDriveBack) {
    WriteFile("A.TXT", "");
    Type("a:\r");
    ASSERT_TRUE(RunUntilKeysEnd());
    // Drives count from 0 for A, so the shell stays on A while the dialog asks for a disk.
    EXPECT_EQ(services.dos.CurrentDrive(), 0);
    EXPECT_EQ(Text(7, 6, 18), " Diskfel !!! ") << Dump();
    EXPECT_EQ(Text(8, 7, 29), "Sätt in en ny disk i A:");
    EXPECT_EQ(Text(9, 7, 29), "och tryck Enter efteråt");
    EXPECT_EQ(Text(10, 7, 28), "eller tryck ESC för C:");
    EXPECT_EQ(Attr(7, 7), 0x2F);
    EXPECT_EQ(services.sound.tones.size(), 1u);

    // The dialog ignores the x, and Enter retries A:, which still fails and shows the dialog
    // again. Esc returns to C, drive 2, where the list and prompt are read again.
    Type("x");
    Enter();  // still no disk: the dialog comes again
    Esc();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(services.sound.tones.size(), 3u);
    EXPECT_EQ(services.dos.CurrentDrive(), 2);
    EXPECT_EQ(Text(4, 1, 12), "A        TXT");
    EXPECT_EQ(Text(25, 1, 4), "C:\\>");
}

TEST_F(ShellTest, AProgramGetsTheTerminalAndTheShellRebuildsAfterThePause) {
    WriteScript("RUN.EXE", "echo ran > marker\n");
    WriteFile("NOTE.TXT", "");
    WriteFile("NOEXT", "");
    // This blank answers the pause after the program ends.
    line.keys.push_back(Plain(' '));
    // In name order NOEXT and NOTE.TXT come before RUN.EXE, so the first two Enters beep and the
    // third runs the script.
    Enter();  // NOEXT: beeps
    Key(keys::kDown);
    Enter();  // NOTE.TXT: beeps
    Key(keys::kDown);
    Enter();  // RUN.EXE runs
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(services.sound.tones.size(), 2u);
    EXPECT_EQ(ReadFile("marker"), "ran\n");
    // The terminal is handed to the host program once and taken back, with the pause message
    // written to line.
    EXPECT_EQ(services.headless.Suspends(), 1);
    EXPECT_FALSE(services.headless.Suspended());
    EXPECT_NE(line.written.find("Press any key to continue . . ."), std::string::npos);
    EXPECT_TRUE(line.keys.empty());
    // After the pause the directory is read again, and MARKER, made by the program, sorts first.
    EXPECT_EQ(Text(4, 1, 12), "MARKER      ") << "the list is read again";
}

TEST_F(ShellTest, EnterOnADirectoryLineChangesIntoIt) {
    MakeDir("UTIL/DEEP");
    // Enter on UTIL, the first line, changes into it. There ".." is the first line, so the second
    // Enter goes back to the root.
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(CurrentDirectory(), "C:\\UTIL");
    EXPECT_EQ(Text(4, 1, 12), "..          ");
    EXPECT_EQ(Text(5, 1, 12), "DEEP        ");
    Enter();
    ASSERT_TRUE(RunUntilKeysEnd());
    EXPECT_EQ(CurrentDirectory(), "C:\\");
}

TEST_F(ShellTest, AMonochromeDisplayIsAHerculesAdapter) {
    struct MonoHeadless : dos::Headless {
        using dos::Headless::Headless;
        // Colour() false marks the display as monochrome. The shell then names the adapter
        // Hercules, sets video mode 7 and starts the list in colours 9 on 7.
        bool Colour() const override { return false; }
    } mono(services.screen);
    dos::Services monoServices = services.Get();
    // withMono repeats every service of the fixture but swaps in mono as the terminal.
    dos::Services withMono{monoServices.dos,    monoServices.screen,   mono,
                           monoServices.clock,  monoServices.sound,    monoServices.delays,
                           monoServices.memory, monoServices.printers, monoServices.environment};
    qm::Shell monoShell(withMono, &line);
    // The idle hook ends the run by throwing once mono has no keys left, and RunShell passes the
    // exception out.
    monoShell.idle = [&] {
        if (mono.KeysLeft() == 0) throw dos::ScriptExhausted();
    };
    WriteFile("A.TXT", "");
    EXPECT_THROW(qm::RunShell(monoShell), dos::ScriptExhausted);
    EXPECT_EQ(Text(13, 43, 62), "Grafikläge: Hercules");
    EXPECT_EQ(services.screen.VideoMode(), 7);
    EXPECT_EQ(monoShell.listText, 9);
    EXPECT_EQ(monoShell.listBackground, 7);
}

}  // namespace
}  // namespace qm_test
