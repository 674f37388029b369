// The built program in tmux at 80 x 25: the start-up screen, Esc back to the shell with
// exit code 0, the usage text left readable with exit code 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TmuxSession;

// Each test gets its own session directory: drive A: is an empty directory, drive C: is the cat
// directory, and delays and sound are off so the screens appear without waiting. Tests are skipped
// without tmux, and the binary is taken from BIN_DIR or else the current directory.
class ShellEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        const char* binDir = std::getenv("BIN_DIR");
        program_ = fs::path(binDir ? binDir : ".") / "voltary";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        const fs::path dir = session_.Dir();
        fs::create_directories(dir / "config" / "voltary");
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "cat");
        std::ofstream(dir / "config" / "voltary" / "dos.conf")
            << "delays = off\nsound = off\n[drives]\nA = " << (dir / "a").string()
            << "\nC = " << (dir / "cat").string() << "\n";
        std::ofstream(dir / "config" / "voltary" / "voltary.conf") << "colourDisplay = 1\n";
    }

    // The script runs in one shell. It sets a UTF-8 locale, points the configuration lookup at the
    // test's config directory, and starts in cat so catalog files land on C:. It then saves the
    // tty modes before and after the run; "tty modes restored" is printed only if they match, and
    // the exit status is echoed for the tests to wait on.
    void Start(const std::string& arguments) {
        const fs::path dir = session_.Dir();
        session_.Start("export LC_ALL=C.UTF-8 XDG_CONFIG_HOME=" +
                       TmuxSession::Quote((dir / "config").string()) + "\ncd " +
                       TmuxSession::Quote((dir / "cat").string()) +
                       "\nprintf 'before voltary\\n'\nS1=$(stty -g)\nTERM=xterm-256color " +
                       TmuxSession::Quote(program_.string()) + " " + arguments +
                       "\nrc=$?\nS2=$(stty -g)\n[ \"$S1\" = \"$S2\" ] && echo 'tty modes "
                       "restored'\necho \"exit status $rc\"");
    }

    TmuxSession session_;
    fs::path program_;
};

// These rows are the defaults with empty catalog files. After Esc, the text printed before the run
// is still on the terminal and no frame character is left.
TEST_F(ShellEndToEnd, StartsOnTheStatusScreenAndEscEndsWithZero) {
    Start("");
    ASSERT_TRUE(session_.WaitFor("Exit To DOS")) << session_.Screen();
    const std::vector<std::string> rows = session_.Lines();
    ASSERT_GE(rows.size(), 25u) << session_.Screen();
    EXPECT_EQ(rows[0],
              " Disks Cataloged:     0   Space Remaining:  1000          Auto Comments: OFF Z");
    EXPECT_EQ(rows[1],
              " Files Cataloged:     0   Space Remaining: 16384     Report Destination: SCREEN");
    EXPECT_EQ(rows[2],
              "   Catalog Drive: A:          Active File: VOLTARY   Archive Extraction: ON    Z");
    EXPECT_EQ(rows[3],
              "╔═══════[ Pauses: ON ]══════[ Report Type: STATISTICS    ]════[ Aliases: OFF]══╗");
    EXPECT_EQ(rows[5],
              "║                      * * *   M A I N   M E N U   * * *                       ║");
    EXPECT_EQ(rows[8],
              "║  ► 1 ◄  Set Drive For Cataloging       6    Show Disk Summary                ║");
    EXPECT_EQ(rows[20],
              "║   A-C   Directory of Specified Drive  Esc   Exit To DOS                      ║");
    EXPECT_EQ(rows[22],
              "║ Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option ║");
    EXPECT_EQ(rows[23],
              "╚══════════════════[ Free: 537232 ]═[ Cache:   0 K ]═══════════════════════════╝");
    EXPECT_EQ(rows[24], "     ORBELAN V4.50");

    session_.Send("Down");
    ASSERT_TRUE(session_.WaitFor("► 2 ◄  Settings")) << session_.Screen();
    session_.Send("Escape");
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();
    const std::string after = session_.Screen();
    EXPECT_NE(after.find("before voltary"), std::string::npos) << after;
    EXPECT_NE(after.find("tty modes restored"), std::string::npos) << after;
    EXPECT_EQ(after.find("╔"), std::string::npos) << after;
    EXPECT_TRUE(fs::exists(session_.Dir() / "cat" / "VOLTARY.SUM"));
}

// History is used instead of Screen because the 24 usage lines plus the shell's own lines can
// scroll past the 25 visible rows.
TEST_F(ShellEndToEnd, UsageTextStaysOnTheTerminalWithExitCodeOne) {
    Start("/NS /X");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
    const std::string after = session_.History();
    EXPECT_NE(after.find("Usage:  VOLTARY parameters (each can be separated by a slash, dash, or "
                         "space)"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("one of [A to C]."), std::string::npos) << after;
    EXPECT_NE(after.find("tty modes restored"), std::string::npos) << after;
    EXPECT_FALSE(fs::exists(session_.Dir() / "cat" / "VOLTARY.SUM"));
}

// The 60-byte summary file holds 2 records, while maxDisks is 1. This replaces voltary.conf, so
// the colourDisplay line is gone for this run.
TEST_F(ShellEndToEnd, AnOrderlyStopStaysOnTheTerminalWithExitCodeOne) {
    std::ofstream(session_.Dir() / "cat" / "VOLTARY.SUM") << std::string(2 * 30, '\0');
    std::ofstream(session_.Dir() / "config" / "voltary" / "voltary.conf") << "maxDisks = 1\n";
    Start("");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
    const std::string after = session_.Screen();
    EXPECT_NE(after.find("startup summary file (VOLTARY.SUM).  Consult the configuration section"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("Program halted."), std::string::npos) << after;
    EXPECT_NE(after.find("tty modes restored"), std::string::npos) << after;
}

// Removing the summary file while the menu waits fails only when the values are counted again
// after the drive prompt. The shell then sees the error number, 2, as the exit status.
TEST_F(ShellEndToEnd, ARunTimeErrorRestoresTheTerminalAndNamesTheError) {
    Start("");
    ASSERT_TRUE(session_.WaitFor("Exit To DOS")) << session_.Screen();
    fs::remove(session_.Dir() / "cat" / "VOLTARY.SUM");
    session_.Send("1");
    ASSERT_TRUE(session_.WaitFor("Hit The Letter of The Desired Drive")) << session_.Screen();
    session_.Send("Escape");  // the status values are counted again: the file is gone
    ASSERT_TRUE(session_.WaitFor("exit status 2")) << session_.Screen();
    const std::string after = session_.Screen();
    EXPECT_NE(after.find("Runtime error 2"), std::string::npos) << after;
    EXPECT_NE(after.find("tty modes restored"), std::string::npos) << after;
    EXPECT_EQ(after.find("╔"), std::string::npos) << after;
}

// At the DOS prompt (F3) a Linux program gets its arguments as typed, in UTF-8; CLS after
// it clears the terminal, and the next program's output follows the prompt alone.
TEST_F(ShellEndToEnd, TheDosPromptHandsProgramsTheirArgumentsAndClsClears) {
    // The script prints each argument it gets in brackets, so "[-l][Björk]" shows exactly two
    // arguments arrived.
    const fs::path args = session_.Dir() / "cat" / "args";
    std::ofstream(args) << "#!/bin/sh\nprintf '[%s]' \"$@\"; echo\n";
    fs::permissions(args, fs::perms::owner_all, fs::perm_options::add);
    Start("");
    ASSERT_TRUE(session_.WaitFor("Exit To DOS")) << session_.Screen();
    session_.Send("F3");
    ASSERT_TRUE(session_.WaitFor("C:\\>")) << session_.Screen();
    // The leading -l is taken by Send and never reaches the prompt, as the echoed command line
    // shows; the second -l reaches the program as an argument.
    session_.Send("-l 'args -l Björk'");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("[-l][Björk]")) << session_.Screen();
    std::vector<std::string> lines = session_.Lines();
    EXPECT_EQ(lines[0].rfind("VOLTARY ◄══► DOS", 0), 0u) << session_.Screen();
    EXPECT_EQ(lines[1], "C:\\>args -l Björk") << session_.Screen();
    EXPECT_EQ(lines[2], "[-l][Björk]") << session_.Screen();

    session_.Send("cls");
    session_.Send("Enter");
    // The prompt after CLS stands on the top line of a cleared terminal.
    ASSERT_TRUE(session_.WaitForLine(0, "C:\\>")) << session_.Screen();
    // Only the prompt line holds text after CLS.
    EXPECT_EQ(session_.LinesWritten().size(), 1u) << session_.Screen();
    session_.Send("-l 'args again'");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("[again]")) << session_.Screen();
    lines = session_.Lines();
    EXPECT_EQ(lines[0], "C:\\>args again") << session_.Screen();
    EXPECT_EQ(lines[1], "[again]") << session_.Screen();
    // Neither the earlier output nor a stray ← may survive the clear.
    EXPECT_EQ(session_.Screen().find("Björk"), std::string::npos) << session_.Screen();
    EXPECT_EQ(session_.Screen().find("←"), std::string::npos) << session_.Screen();

    // exit at the prompt goes back to the main menu, and Esc there ends the run.
    session_.Send("exit");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("Exit To DOS")) << session_.Screen();
    session_.Send("Escape");
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();
}

// A print command that fails: its error text stays off the screen and is told in a message
// when the report ends; after a key the program goes on with its screen whole.
TEST_F(ShellEndToEnd, AFailingPrintCommandIsToldAndTheScreenStaysWhole) {
    // The appended section sends LPT1 output through a shell command that writes an error to
    // stderr and exits with 1. The summary file is 30 bytes, one record, and the catalog file is
    // empty.
    const fs::path dir = session_.Dir();
    std::ofstream(dir / "config" / "voltary" / "dos.conf", std::ios::app)
        << "[printers]\nLPT1 = |echo 'lpr: Error - No default destination.' >&2; exit 1\n";
    std::ofstream(dir / "cat" / "VOLTARY.SUM", std::ios::binary) << std::string(
                                                                        "\x05"
                                                                        "DISK1",
                                                                        6)
                                                                 << std::string(24, '\0');
    std::ofstream(dir / "cat" / "VOLTARY.DTA", std::ios::binary);
    Start("/R2");
    ASSERT_TRUE(session_.WaitFor("Exit To DOS")) << session_.Screen();
    session_.Send("6");
    ASSERT_TRUE(session_.WaitFor("Hit Any Key To Continue")) << session_.Screen();
    std::vector<std::string> lines = session_.Lines();
    EXPECT_EQ(lines[0].substr(0, 17), " Disks Cataloged:") << session_.Screen();
    EXPECT_NE(lines[10].find("This Report Was Not Printed:"), std::string::npos)
        << session_.Screen();
    // The message rows inside the frame, as one line.
    std::string message;
    for (int row = 12; row <= 15; ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        // Each ║ takes three bytes in UTF-8, so skipping 3 bytes and dropping 6 in all removes
        // both side frame characters. Gathering the words rejoins a message that is wrapped over
        // rows 12 to 15.
        std::istringstream words(line.substr(3, line.size() - 6));
        for (std::string word; words >> word;) message += word + " ";
    }
    EXPECT_NE(message.find("failed with exit code 1"), std::string::npos) << session_.Screen();
    EXPECT_NE(message.find("No default destination."), std::string::npos) << session_.Screen();
    for (const std::string& line : lines) {
        EXPECT_NE(line.substr(0, 3), "lpr") << "the command's error is kept off the screen";
    }
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("M A I N   M E N U")) << session_.Screen();
    EXPECT_EQ(session_.Screen().find("lpr:"), std::string::npos) << session_.Screen();
    EXPECT_EQ(session_.Lines()[3].rfind("╔═══", 0), 0u) << session_.Screen();
    session_.Send("Escape");
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();
}

// Only two lines are written: the refusal and the exit status, so nothing of the status screen was
// drawn.
TEST_F(ShellEndToEnd, ADumbTerminalIsRefusedBeforeTheScreenIsTouched) {
    session_.Start("TERM=dumb " + TmuxSession::Quote(program_.string()) +
                   "\necho \"exit status $?\"");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
    const std::vector<std::string> lines = session_.LinesWritten();
    ASSERT_EQ(lines.size(), 2u) << session_.Screen();
    EXPECT_EQ(lines[0],
              "voltary: TERM=dumb cannot move the cursor: a full-screen terminal is needed");
}

// The README's run command: the demo script's setup, started by its launcher.
TEST(ShellDemo, LauncherStartsVoltaryOnTheSampleDisk) {
    // Unlike the fixture, this test needs BIN_DIR to be set.
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* binDir = std::getenv("BIN_DIR");
    ASSERT_NE(binDir, nullptr);
    // The source tree from this file's place in it: tests/cataloguer/app/.
    const fs::path sourceDir =
        fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    TmuxSession session;
    const fs::path build = session.Dir() / "build";
    fs::create_directories(build / "bin");
    // The script is given build and finds the binary under build/bin, through this link to the
    // tested one.
    fs::create_symlink(fs::path(binDir) / "voltary", build / "bin" / "voltary");
    const std::string script =
        (sourceDir / "cataloguer" / "app" / "demo" / "make-demo.sh").string();
    ASSERT_EQ(std::system(("sh " + TmuxSession::Quote(script) + " " +
                           TmuxSession::Quote(build.string()) + " >/dev/null")
                              .c_str()),
              0);
    const fs::path disk = build / "demo" / "disk";
    EXPECT_TRUE(fs::exists(disk / "DOCS" / "NOTES" / "TODO.TXT"));
    // The zip archive is checked only when zip is installed; the .TGZ archive is always expected.
    if (std::system("command -v zip >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(fs::exists(disk / "ARCHIVES" / "DOCS.ZIP"));
    }
    EXPECT_TRUE(fs::exists(disk / "ARCHIVES" / "BACKUP.TGZ"));
    std::ifstream gif(disk / "PICS" / "LOGO.GIF", std::ios::binary);
    std::string header(10, '\0');
    gif.read(header.data(), 10);
    EXPECT_EQ(header, std::string("GIF89a\x40\x01\xC8\x00", 10));  // 320 x 200

    // voltary-demo is the launcher the script put in build/bin; the test then checks that the
    // program reached its menu.
    session.Start("TERM=xterm-256color " +
                  TmuxSession::Quote((build / "bin" / "voltary-demo").string()) +
                  "\necho \"exit status $?\"");
    ASSERT_TRUE(session.WaitFor("Exit To DOS")) << session.Screen();
    EXPECT_NE(session.Screen().find("A-C   Directory of Specified Drive"), std::string::npos);
    // Colours are on: the status labels are red, not grey.
    const std::string coloured = session.Screen(true);
    EXPECT_NE(coloured.find("\x1b[31m"), std::string::npos) << coloured;
    session.Send("Escape");
    ASSERT_TRUE(session.WaitFor("exit status 0")) << session.Screen();
    EXPECT_TRUE(fs::exists(build / "demo" / "catalogs" / "VOLTARY.SUM"));
}

}  // namespace
