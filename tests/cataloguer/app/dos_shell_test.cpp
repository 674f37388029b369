/*
 * Tests the DOS shell command on its own, without start-up. Each test readies the cataloguer with
 * empty catalog and summary files on drive C: and then calls DosShellCommand directly. A scripted
 * key stream drives the shell. When the keys run out, dos::ScriptExhausted escapes, and the test
 * reads the screen that was left waiting for the next key. Both a successful run of commands and a
 * command processor that cannot start are checked, including the screen the program returns to.
 */
#include "cataloguer/app/dos_shell.h"

#include "cataloguer/app/shell_fixture.h"

namespace voltary::shell_test {
namespace {

class DosShell : public ShellTest {
  public:
    // The status screen that comes back counts the records of both files.
    Cataloguer& ReadyWithCatalog() {
        WriteFile("VOLTARY.DTA", 0);
        WriteFile("VOLTARY.SUM", 0);
        return Ready();
    }
    std::string TrimmedRow(int row) const {
        std::string text = Row(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

TEST_F(DosShell, BannerAndPromptOnAClearedScreen) {
    Cataloguer& cataloguer = ReadyWithCatalog();
    EXPECT_THROW(DosShellCommand(cataloguer), dos::ScriptExhausted);  // waiting at the prompt
    EXPECT_EQ(TrimmedRow(1),
              "VOLTARY ◄══► DOS     Type \"EXIT\" and hit <Return> To Return To Voltary.");
    // Attr(15, 0) is 0x0F, and every one of the 80 cells of the banner row must carry it.
    EXPECT_TRUE(AllIn(1, 1, 80, Attr(15, 0)));
    EXPECT_EQ(Row(2).substr(0, 4), "C:\\>");
    EXPECT_EQ(Row(3), std::string(80, ' '));
}

TEST_F(DosShell, CommandsRunAndTheProgramComesBackWhereItStarted) {
    Cataloguer& cataloguer = ReadyWithCatalog();
    Keys(Typed("MD NEWDIR\rCD NEWDIR\rEXIT\r"));
    DosShellCommand(cataloguer);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("NEWDIR")));
    std::string directory;
    ASSERT_EQ(t.dos.GetCurrentDirectory(0, directory), dos::kOk);
    // The shell ran CD NEWDIR, yet the current directory is the root again once it returns, so the
    // change did not outlast the shell.
    EXPECT_EQ(directory, "");
    EXPECT_EQ(At(1, 4, 2), "╔═");  // the status screen again
    // A shell that starts and returns sounds no tone at all.
    EXPECT_TRUE(Tones().empty());
}

TEST_F(DosShell, AProcessorThatCannotStartIsReported) {
    Cataloguer& cataloguer = ReadyWithCatalog();
    // COMSPEC names a processor that does not exist on C:, so the shell cannot be started.
    t.environment.Set("COMSPEC", "C:\\NOPE.EXE");
    EXPECT_THROW(DosShellCommand(cataloguer), dos::ScriptExhausted);  // waiting for any key
    EXPECT_EQ(Shown(19, 11, "Error #2 Occured While Trying To Invoke DOS"),
              "Error #2 Occured While Trying To Invoke DOS");
    EXPECT_TRUE(AllIn(19, 11, 43,
                      Attr(cataloguer.config.colourPrompt, cataloguer.config.colourBackground)));
    EXPECT_EQ(Shown(19, 13, "See The Manual For Details"), "See The Manual For Details");
    EXPECT_EQ(Shown(16, 19, ">>>>>    Hit Any Key To Return To Menu    <<<<<"),
              ">>>>>    Hit Any Key To Return To Menu    <<<<<");
    // The failure is also announced by a tone of 800 Hz lasting 250 ms.
    EXPECT_TRUE(Beeped(800, 250));

    Keys(Typed("x"));
    DosShellCommand(cataloguer);  // fails again, and the key ends the message this time
    // The status screen's frame starts at column 1 of row 4, which shows the program is back.
    EXPECT_EQ(At(1, 4, 2), "╔═");
}

}  // namespace
}  // namespace voltary::shell_test
