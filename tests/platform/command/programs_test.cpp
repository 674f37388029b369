// Programs: how they are found, batch files, host programs with the terminal handed over,
// COMSPEC, and drive changes seen by the caller.
#include <sys/stat.h>

#include <algorithm>

#include "command_fixture.h"
#include "platform/screen/key_decoder.h"
#include "support/disk_images.h"
#include "support/scoped_environment.h"

namespace command_test {
namespace {

TEST_F(CommandTest, LookupTakesTheCurrentDirectoryFirstThenPathInNameComExeBatOrder) {
    MakeDir("BIN");
    const std::string bin = Host("BIN");
    services.environment.Set("PATH", "/nonexistent:" + bin);
    WriteScript("BIN/tool", "echo path > marker\n");
    WriteScript("BIN/Other.Exe", "echo other-exe > marker\n");
    WriteScript("BIN/other.com", "echo other-com > marker\n");
    WriteFile("BIN/LISTED.BAT", "@echo listed-bat > marker\r\n");
    WriteFile("data", "not a program");
    WriteFile("DATA.BAT", "@echo data-bat > marker\r\n");

    struct Case {
        const char* command;
        const char* marker;
    };
    for (const Case& c :
         {Case{"tool", "path\n"}, Case{"OTHER", "other-com\n"}, Case{"other.exe", "other-exe\n"},
          Case{"listed", "listed-bat\r\n"}, Case{"data", "data-bat\r\n"}}) {
        std::filesystem::remove(Host("MARKER"));
        std::filesystem::remove(Host("marker"));
        Run(c.command);
        const std::string marker = Exists("marker") ? ReadFile("marker") : ReadFile("MARKER");
        EXPECT_EQ(marker, c.marker) << c.command;
    }
    // The current directory comes before PATH.
    WriteScript("TOOL.COM", "echo current > marker\n");
    Run("tool");
    EXPECT_EQ(ReadFile("marker"), "current\n");
}

TEST_F(CommandTest, AHostProgramRunsInTheCurrentDirectoryWithHostPathsForDosNames) {
    MakeDir("WORK");
    WriteFile("WORK/INPUT.TXT", "data");
    WriteScript("WORK/SHOW", "pwd\nfor a in \"$@\"; do echo \"$a\"; done\n");
    Run("cd work");
    Run("show input.txt /x missing.txt ..\\work > result.txt");
    const std::string root = std::filesystem::canonical(services.root.path()).string();
    const std::string expected =
        root + "/WORK\n" + Host("WORK/INPUT.TXT") + "\n/x\nmissing.txt\n" + Host("WORK") + "\n";
    std::string result = ReadFile("WORK/RESULT.TXT");
    // pwd reports the resolved directory; the paths are as the drive map gives them.
    EXPECT_EQ(result, expected);
}

// Words that are no DOS path reach a Linux program as typed (case kept) and in the locale's
// character set; from a batch file alike.
TEST_F(CommandTest, AHostProgramGetsItsWordsAsTypedInTheLocalesCharacterSet) {
    WriteScript("ARGS", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > args.out\n");
    WriteFile("X.ZIP", "");
    WriteFile("SEND.BAT", "@args %1 \x8E\r\n");  // code page 437 A with diaeresis
    const testing_support::ScopedEnvironment locale("LC_ALL", nullptr);
    struct Case {
        const char* locale;
        std::string command;
        std::string received;
    };
    const std::string zip = Host("X.ZIP");
    const Case cases[] = {
        {"C.UTF-8", "args -l Bj\x94rk x.zip", "[-l][Björk][" + zip + "]"},
        {"C.UTF-8", "send MiXed", "[MiXed][Ä]"},
        {"C", "args -l Bj\x94rk", "[-l][Bj?rk]"},
    };
    for (const Case& c : cases) {
        locale.Set(c.locale);
        Run(c.command);
        EXPECT_EQ(ReadFile("args.out"), c.received) << c.command << " in " << c.locale;
    }
}

// The terminal a program gets shows what the DOS screen held above the cursor, not what
// ran before; CLS clears it, with no escape code shown as text.
TEST_F(CommandTest, TheTerminalShowsTheScreenAtTheHandOverAndClsClearsIt) {
    WriteScript("PROG", "exit 0\n");
    WriteFile("TWICE.BAT", "@prog\r\n@cls\r\n@echo after\r\n");
    services.screen.WriteLn("earlier text");
    services.screen.Write("C:\\>twice");
    Run("twice");
    const std::string cleared(FakeLineTerminal::kCleared);
    EXPECT_EQ(line.written, cleared + "earlier text\r\nC:\\>twice" + cleared + "after\r\n");
}

TEST_F(CommandTest, AHostProgramGetsTheTerminalAndTheTextAfterItStaysInLineMode) {
    WriteScript("PROG", "exit 3\n");
    EXPECT_EQ(Run("prog"), 3);
    EXPECT_EQ(services.headless.Suspends(), 1);
    EXPECT_TRUE(services.headless.Suspended());
    EXPECT_TRUE(exec.ScreenHandedOver());

    // The pause a caller runs next goes to the terminal under the program's output.
    line.keys.push_back(dos::Plain(' '));
    Run("pause");
    EXPECT_NE(line.written.find("Press any key to continue . . ."), std::string::npos);
    EXPECT_TRUE(line.keys.empty());
    EXPECT_FALSE(OnScreen("Press any key"));

    exec.TakeScreenBack();
    EXPECT_FALSE(services.headless.Suspended());
    Run("echo back");
    EXPECT_TRUE(OnScreen("back")) << ScreenText();
    EXPECT_EQ(services.headless.Suspends(), 1);
}

TEST_F(CommandTest, OutputRedirectionOfAHostProgramAndItsInput) {
    WriteFile("IN.TXT", "from the file\n");
    WriteScript("CAT1", "cat\n");
    Run("cat1 <in.txt >out.txt");
    Run("cat1 <in.txt >>out.txt");
    EXPECT_EQ(ReadFile("OUT.TXT"), "from the file\nfrom the file\n");
    // After a host program the processor's text goes to the terminal in line mode.
    Run("cat1 <missing.txt");
    EXPECT_NE(line.written.find("File not found"), std::string::npos) << line.written;
}

TEST_F(CommandTest, BatchFilesRunLineByLineWithParametersAndEcho) {
    MakeDir("SUB");
    WriteFile("GO.BAT",
              "@echo off\r\n"
              "rem a comment\r\n"
              ":label\r\n"
              "cd sub\r\n"
              "echo %1 and %2 from %0, 100%% >..\\result.txt\r\n"
              "echo %COMSPEC% >>..\\result.txt\r\n"
              "\x1A"
              "echo never >>..\\result.txt\r\n");
    Run("go first second");
    EXPECT_EQ(ReadFile("RESULT.TXT"), "first and second from go, 100%\r\nC:\\COMMAND.COM\r\n");
    EXPECT_EQ(CurrentDirectory(), "C:\\SUB");
    EXPECT_EQ(ScreenText(), std::string(25, '\n'));

    // With echo on, every line is shown after the prompt; a second batch file ends the first.
    WriteFile("SUB/LOUD.BAT", "echo one\r\nnext\r\necho not reached\r\n");
    WriteFile("SUB/NEXT.BAT", "@echo two\r\n");
    Run("loud");
    EXPECT_EQ(services.headless.Row(1).substr(0, 16), "C:\\SUB>echo one ");
    EXPECT_EQ(services.headless.Row(2).substr(0, 4), "one ");
    EXPECT_EQ(services.headless.Row(3).substr(0, 12), "C:\\SUB>next ");
    EXPECT_EQ(services.headless.Row(4).substr(0, 4), "two ");
    EXPECT_FALSE(OnScreen("not reached"));
}

// A batch file that names itself starts again from its first line, as the menu batch of
// DOS days does; it runs until a key is missing here, however often it starts (found by
// fuzzing: each start used to nest on the stack until the process crashed).
TEST_F(CommandTest, ABatchFileThatNamesItselfStartsAgainOnAFlatStack) {
    WriteFile("AGAIN.BAT", "@pause > nul\r\n@again\r\necho not reached\r\n");
    constexpr int kStarts = 30000;
    for (int i = 0; i < kStarts; ++i) services.headless.Add(dos::PlainKey('x'));
    int code = -1;
    EXPECT_THROW(exec.ExecComspec("/c again", code), dos::ScriptExhausted);
    EXPECT_EQ(services.headless.KeysLeft(), 0u);
    EXPECT_FALSE(OnScreen("not reached"));
}

// A batch file that runs itself through COMMAND /C nests a processor in each one, until
// there is no room for another, as on DOS (the nesting used to go on until the stack
// overflowed).
TEST_F(CommandTest, ProcessorsNestOnlyAsFarAsMemoryWent) {
    WriteFile("NEST.BAT", "@echo d%1 >> depth.txt\r\n@command /c nest x%1\r\n");
    Run("nest");
    const std::string depths = ReadFile("DEPTH.TXT");
    EXPECT_EQ(std::count(depths.begin(), depths.end(), '\n'), 101);
    EXPECT_NE(depths.find(std::string(100, 'x')), std::string::npos);
    EXPECT_TRUE(OnScreen("Program too big to fit in memory"));
}

TEST_F(CommandTest, ComspecNamesTheBuiltInProcessorOrAHostProgram) {
    MakeDir("SUB");
    int code = -1;
    EXPECT_EQ(exec.Exec("D:\\ANY\\DIR\\command.com", "/c cd sub", code), dos::kOk);
    EXPECT_EQ(CurrentDirectory(), "C:\\SUB");
    EXPECT_EQ(exec.Exec("C:\\NOPE.EXE", "/c dir", code), dos::kFileNotFound);
    EXPECT_EQ(exec.Exec("/nonexistent/sh", "", code), dos::kFileNotFound);
    EXPECT_EQ(exec.Exec("C:\\SUB", "", code), dos::kFileNotFound);
    EXPECT_EQ(exec.Exec("/bin/sh", "-c true", code), dos::kOk);
    EXPECT_EQ(code, 0);

    services.environment.Set("COMSPEC", "C:\\OTHER.EXE");
    EXPECT_EQ(exec.ExecComspec("/c cd \\", code), dos::kFileNotFound);
    EXPECT_EQ(CurrentDirectory(), "C:\\SUB");
    WriteScript("OTHER.EXE", "echo \"$@\" > /dev/null\nexit 7\n");
    EXPECT_EQ(exec.ExecComspec("/c cd \\", code), dos::kOk);
    EXPECT_EQ(code, 7);
}

TEST_F(CommandTest, TheInteractivePromptRunsCommandsUntilExit) {
    MakeDir("SUB");
    services.headless.AddText("cd sub\rver\r");
    services.headless.Add(dos::Extended(dos::keys::kF3));
    services.headless.AddText("\rexiX");
    services.headless.Add(dos::Plain(dos::keys::kBackspace));
    services.headless.AddText("t\r");
    int code = -1;
    EXPECT_EQ(exec.ExecComspec("", code), dos::kOk);
    EXPECT_EQ(services.headless.KeysLeft(), 0u);
    EXPECT_EQ(CurrentDirectory(), "C:\\SUB");
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find("C:\\>cd sub\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("C:\\SUB>ver\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("C:\\SUB>exit\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("exiX"), std::string::npos) << screen;

    // After CLS the prompt stands on the top line.
    services.headless.AddText("cls\r");
    EXPECT_THROW(exec.ExecComspec("", code), dos::ScriptExhausted);
    EXPECT_EQ(ScreenText().substr(0, 8), "C:\\SUB>\n") << ScreenText();
}

// Two mapped drives and an unmapped letter between them.
class DriveChangeTest : public ::testing::Test {
  protected:
    DriveChangeTest()
        : dos(Map()), headless(screen), exec(dos, screen, headless, environment, &line) {
        dos.SelectDisk(2);
        environment.Set("COMSPEC", "C:\\COMMAND.COM");
        std::filesystem::create_directories(d.path() / "GAMES");
    }
    dos::DriveMap Map() {
        dos::DriveMap map;
        map.hostRoot[2] = c.str();
        map.hostRoot[3] = d.str();
        map.hostRoot[5] = (f.path() / "missing").string();
        return map;
    }
    void Run(const std::string& command) {
        int code = 0;
        exec.ExecComspec("/c " + command, code);
    }

    testing_support::TempDir c{"drive-c"}, d{"drive-d"}, f{"drive-f"};
    dos::Dos dos;
    dos::Screen screen;
    dos::Headless headless;
    dos::Environment environment;
    FakeLineTerminal line;
    dos::ProgramExecution exec;
};

TEST_F(DriveChangeTest, DriveChangesAndCdOnOtherDrivesAreTheCallers) {
    Run("cd d:games");
    EXPECT_EQ(dos.CurrentDrive(), 2);
    std::string directory;
    dos.GetCurrentDirectory(4, directory);
    EXPECT_EQ(directory, "GAMES");
    Run("d:");
    EXPECT_EQ(dos.CurrentDrive(), 3);
    Run("E:");
    EXPECT_EQ(dos.CurrentDrive(), 4);  // not ready, but a drive up to the last one
    Run("g:");
    EXPECT_EQ(dos.CurrentDrive(), 4);
    EXPECT_NE(dos::Cp437ToUtf8(screen.RowText(1)).find("Invalid drive"), std::string::npos);
    Run("c:");
    EXPECT_EQ(dos.CurrentDrive(), 2);
}

// Drive A: a diskette image, C: a host folder with a host program on PATH.
class ImageDriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(stage.path());
        std::ofstream(stage.path() / "RUN.BAT") << "@ECHO hello from the image\r\nECHO %1\r\n";
        std::ofstream(stage.path() / "PROG.EXE") << "MZ";
        ASSERT_TRUE(testing_support::MakeFatImage(stage.str(), (c.path() / "disk.img").string(),
                                                  testing_support::FatKind::kFloppy1440, "BATCH"));
        std::ofstream(c.path() / "hostprog") << "#!/bin/sh\n: >ran\n";
        chmod((c.path() / "hostprog").c_str(), 0755);
        dos::DriveMap map;
        map.hostRoot[0] = (c.path() / "disk.img").string();
        map.hostRoot[2] = c.str();
        dos = std::make_unique<dos::Dos>(map);
        dos->SelectDisk(2);
        environment.Set("COMSPEC", "C:\\COMMAND.COM");
        environment.Set("PATH", c.str());
        exec = std::make_unique<dos::ProgramExecution>(*dos, screen, headless, environment, &line);
    }
    // What the command wrote: on the screen, and in line mode once a host program ran.
    std::string Run(const std::string& command) {
        int code = 0;
        exec->ExecComspec("/c " + command, code);
        std::string text = line.written;
        for (const std::string& row : headless.Rows()) text += row + "\n";
        return text;
    }

    testing_support::TempDir stage{"image-stage"}, c{"drive-c"};
    std::unique_ptr<dos::Dos> dos;
    dos::Screen screen;
    dos::Headless headless{screen};
    dos::Environment environment;
    FakeLineTerminal line;
    std::unique_ptr<dos::ProgramExecution> exec;
};

TEST_F(ImageDriveTest, BatchFilesRunThroughTheDriveAndProgramsGiveAClearError) {
    std::string text = Run("a:run second");
    EXPECT_NE(text.find("hello from the image"), std::string::npos) << text;
    EXPECT_NE(text.find("second"), std::string::npos) << text;
    text = Run("A:PROG");
    EXPECT_NE(text.find("Cannot execute A:PROG: programs on a disk image cannot run"),
              std::string::npos)
        << text;
    Run("hostprog");
    EXPECT_TRUE(std::filesystem::exists(c.path() / "ran"));  // started in C:, a host folder
    std::filesystem::remove(c.path() / "ran");
    Run("a:");
    text = Run("hostprog");
    EXPECT_FALSE(std::filesystem::exists(c.path() / "ran"));
    EXPECT_NE(text.find("Cannot execute hostprog: the current drive is a disk image"),
              std::string::npos)
        << text;
    text = Run("del run.bat");
    EXPECT_NE(text.find("Write protect error"), std::string::npos) << text;
    Run("copy run.bat c:\\");
    EXPECT_TRUE(std::filesystem::exists(c.path() / "RUN.BAT"));
    int code = 0;
    EXPECT_EQ(exec->Exec("/bin/sh", "-c true", code), dos::kInvalidFunction);
}

}  // namespace
}  // namespace command_test
