// The internal commands through the processor: directory changes seen by the caller,
// messages, redirection and the commands that work on files.
#include <sys/stat.h>

#include "command_fixture.h"

namespace command_test {
namespace {

TEST_F(CommandTest, CdChangesTheCallersDirectoryInAllItsForms) {
    MakeDir("UTIL/DEEP");
    struct Step {
        const char* command;
        const char* after;
    };
    // Each step runs in a fresh processor. The directory is read back from the caller afterwards,
    // so every cd builds on the step before it.
    for (const Step& step : {Step{"cd util", "C:\\UTIL"},
                             {"CD DEEP", "C:\\UTIL\\DEEP"},
                             {"cd..", "C:\\UTIL"},
                             {"cd\\", "C:\\"},
                             {"chdir \\util\\deep", "C:\\UTIL\\DEEP"},
                             {"cd \\", "C:\\"},
                             {"cd nowhere", "C:\\"}}) {
        Run(step.command);
        EXPECT_EQ(CurrentDirectory(), step.after) << step.command;
    }
    EXPECT_TRUE(OnScreen("Invalid directory")) << ScreenText();
    Run("cd util");
    // cd with no argument prints the current directory on a line of its own.
    Run("cd");
    EXPECT_TRUE(OnScreen("C:\\UTIL\n")) << ScreenText();
}

TEST_F(CommandTest, MessagesOfCommandsThatCannotBeDone) {
    MakeDir("FULL");
    WriteFile("FULL/KEEP.TXT", "x");
    WriteFile("LOCKED.TXT", "x");
    chmod(Host("LOCKED.TXT").c_str(), 0444);
    struct Case {
        const char* command;
        const char* message;
    };
    for (const Case& c : {Case{".", "Bad command or file name"},
                          {"nosuch", "Bad command or file name"},
                          {"nosuch.exe a b", "Bad command or file name"},
                          {"Q:", "Invalid drive"},
                          {"type missing.txt", "File not found"},
                          {"del missing.txt", "File not found"},
                          {"del locked.txt", "Access denied"},
                          {"md", "Required parameter missing"},
                          {"md full", "Unable to create directory"},
                          {"rd full", "Invalid path, not directory,"},
                          {"ren missing.txt other.txt", "Duplicate file name or file not found"},
                          {"copy missing.txt x.txt", "File not found"},
                          {"set novalue", "Syntax error"},
                          {"echo x >", "Syntax error"}}) {
        // The screen is cleared before each case, so a message that is found belongs to that
        // command.
        services.screen.ClrScr();
        Run(c.command);
        EXPECT_TRUE(OnScreen(c.message)) << c.command << "\n" << ScreenText();
    }
    // The failed rd and del calls left both files in place.
    EXPECT_TRUE(Exists("FULL/KEEP.TXT"));
    EXPECT_TRUE(Exists("LOCKED.TXT"));
}

TEST_F(CommandTest, OutputGoesToFilesWithRedirectionAndNowhereWithNul) {
    Run("echo first line>out.txt");
    // > writes a file and >> appends to it, and each echo line ends in CR LF. The blank before >>
    // is not written, and OUT.TXT names the same file as out.txt.
    Run("echo second >> OUT.TXT");
    EXPECT_EQ(ReadFile("OUT.TXT"), "first line\r\nsecond\r\n");
    Run("ver > ver.txt");
    EXPECT_NE(ReadFile("VER.TXT").find("Version"), std::string::npos);
    Run("dir >nul");
    Run("copy out.txt copy.txt >NUL");
    // Output redirected to nul never reaches the screen, so all 25 rows are blank.
    EXPECT_EQ(ScreenText(), std::string(25, '\n'));
    EXPECT_EQ(ReadFile("COPY.TXT"), ReadFile("OUT.TXT"));
}

TEST_F(CommandTest, InputRedirectionAnswersPauseAndDel) {
    WriteFile("NO.TXT", "n");
    WriteFile("YES.TXT", "y");
    MakeDir("JUNK");
    WriteFile("JUNK/A.DAT", "a");
    WriteFile("JUNK/B.DAT", "b");
    // pause reads its key from yes.txt. The del with *.* reads n from no.txt, which is echoed
    // after the question, and the delete does not happen.
    Run("pause <yes.txt");
    EXPECT_TRUE(OnScreen("Press any key to continue . . .")) << ScreenText();
    Run("del junk\\*.* <no.txt");
    EXPECT_TRUE(OnScreen("All files in directory will be deleted!")) << ScreenText();
    EXPECT_TRUE(OnScreen("Are you sure (Y/N)?n")) << ScreenText();
    EXPECT_TRUE(Exists("JUNK/A.DAT"));
    // Input from nul answers nothing, so the files stay. yes.txt then confirms the delete of the
    // directory's files.
    Run("del junk <nul");
    EXPECT_TRUE(Exists("JUNK/A.DAT"));
    Run("del junk <yes.txt");
    EXPECT_FALSE(Exists("JUNK/A.DAT"));
    EXPECT_FALSE(Exists("JUNK/B.DAT"));
    // Every answer came from a file, so no key of the headless keyboard was used.
    EXPECT_EQ(services.headless.KeysLeft(), 0u);
}

TEST_F(CommandTest, PauseReadsAKeyFromTheScreensKeyboard) {
    services.headless.AddText("x");
    Run("pause");
    EXPECT_EQ(services.headless.KeysLeft(), 0u);
    EXPECT_EQ(services.headless.Row(1).substr(0, 31), "Press any key to continue . . .");
    // After the pause text on row 1, the cursor stands on row 2.
    EXPECT_EQ(services.screen.WhereY(), 2);
}

TEST_F(CommandTest, CopyRenameDeleteAndDirectories) {
    WriteFile("A.TXT", "alpha");
    WriteFile("B.TXT", "beta");
    WriteFile(".HIDDEN.TXT", "secret");
    MakeDir("SUB");
    // .HIDDEN.TXT is left out of *.txt, so only two files are counted.
    Run("copy *.txt sub");
    EXPECT_EQ(ReadFile("SUB/A.TXT"), "alpha");
    EXPECT_EQ(ReadFile("SUB/B.TXT"), "beta");
    EXPECT_FALSE(Exists("SUB/.HIDDEN.TXT"));
    EXPECT_TRUE(OnScreen("        2 file(s) copied")) << ScreenText();

    Run("copy a.txt a.txt");
    EXPECT_TRUE(OnScreen("File cannot be copied onto itself")) << ScreenText();
    EXPECT_EQ(ReadFile("A.TXT"), "alpha");

    // A wildcard source with a single file as target joins the files, A.TXT first and then B.TXT.
    Run("copy *.txt all.dat");
    EXPECT_EQ(ReadFile("ALL.DAT"), "alphabeta");

    Run("ren sub\\*.txt *.bak");
    EXPECT_EQ(ReadFile("SUB/A.BAK"), "alpha");
    EXPECT_FALSE(Exists("SUB/A.TXT"));
    Run("del sub\\b.bak");
    EXPECT_FALSE(Exists("SUB/B.BAK"));

    Run("md new");
    EXPECT_TRUE(std::filesystem::is_directory(Host("NEW")));
    Run("rd new");
    EXPECT_FALSE(Exists("NEW"));
}

TEST_F(CommandTest, DirListsTheDirectoryWithoutHiddenFiles) {
    MakeDir("SUB");
    WriteFile("SUB/README.TXT", "12345");
    WriteFile("SUB/.SECRET", "x");
    MakeDir("SUB/INNER");
    Run("dir sub");
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find(" Volume in drive C has no label"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" Directory of  C:\\SUB"), std::string::npos) << screen;
    EXPECT_NE(screen.find("README   TXT         5"), std::string::npos) << screen;
    EXPECT_NE(screen.find("INNER        <DIR>"), std::string::npos) << screen;
    EXPECT_NE(screen.find("..           <DIR>"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("SECRET"), std::string::npos) << screen;
    // The file count of 4 and the total of 5 bytes both leave out .SECRET.
    EXPECT_NE(screen.find("        4 file(s)          5 bytes"), std::string::npos) << screen;
    EXPECT_NE(screen.find("bytes free"), std::string::npos) << screen;
    services.screen.ClrScr();
    Run("dir sub\\nothing.*");
    EXPECT_TRUE(OnScreen("File not found")) << ScreenText();
}

TEST_F(CommandTest, TypeShowsTextUpToCtrlZAndStartsLinesAtTheLeft) {
    WriteFile("NOTE.TXT", "one\ntwo\r\nthree\x1Anever");
    services.screen.GotoXY(1, 1);
    Run("type note.txt");
    // The LF and the CR LF both start the next line at the left, and "one" ends before column 4.
    EXPECT_EQ(services.headless.Text(1, 1, 4), "one ");
    EXPECT_EQ(services.headless.Text(2, 1, 4), "two ");
    EXPECT_EQ(services.headless.Text(3, 1, 6), "three ");
    EXPECT_FALSE(OnScreen("never"));
}

TEST_F(CommandTest, SetChangesOnlyTheProcessorsOwnEnvironment) {
    Run("set EXTRA=1 >nul");
    // The value set inside the processor does not reach services.environment.
    EXPECT_FALSE(services.environment.Get("EXTRA").has_value());
    Run("set");
    EXPECT_TRUE(OnScreen("COMSPEC=C:\\COMMAND.COM")) << ScreenText();
}

TEST_F(CommandTest, EchoStatesAndEmptyLines) {
    Run("echo");
    Run("echo.");
    Run("echo off");
    Run("echo  two  blanks");
    // echo alone reports the state, echo. prints a blank line, and echo off prints nothing, so row
    // 3 holds the last echo.
    EXPECT_EQ(services.headless.Row(1).substr(0, 11), "ECHO is on ");
    EXPECT_EQ(services.headless.Row(2).substr(0, 2), "  ");
    // Only the first blank after echo is dropped; the second one is kept as text.
    EXPECT_EQ(services.headless.Row(3).substr(0, 13), " two  blanks ");
}

TEST_F(CommandTest, VolumeLabelAndDriveChecks) {
    Run("vol");
    EXPECT_TRUE(OnScreen(" Volume in drive C has no label")) << ScreenText();
    // An unknown drive letter gets Invalid drive.
    Run("vol z:");
    EXPECT_TRUE(OnScreen("Invalid drive")) << ScreenText();
}

}  // namespace
}  // namespace command_test
