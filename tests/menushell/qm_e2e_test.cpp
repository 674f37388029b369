// The built qm in tmux at 80 x 25: the main screen, a DOS command with its pause, a host
// program on the terminal, a directory change, the menu, and the exit with code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "support/disk_images.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TmuxSession;

// Each test builds drive c in the session directory, holding UTIL and README.TXT. It also writes a
// config directory whose dos.conf turns sound off.
class QmEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        const char* binDir = std::getenv("BIN_DIR");
        // BIN_DIR names the directory of the built qm; when it is unset, the working directory is
        // used.
        program_ = fs::path(binDir ? binDir : ".") / "qm";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        drive_ = session_.Dir() / "c";
        fs::create_directories(drive_ / "UTIL");
        fs::create_directories(session_.Dir() / "config" / "voltary");
        // Start points XDG_CONFIG_HOME at this config directory.
        std::ofstream(session_.Dir() / "config" / "voltary" / "dos.conf") << "sound = off\n";
        std::ofstream(drive_ / "README.TXT") << "hello\n";
    }
    // The session's shell runs qm on drive c with the given environment, then echoes qm's exit
    // status so that tests can wait for it. Any extra environment text must begin with a blank,
    // because it is pasted straight after DOSDRIVE_C.
    void Start(const std::string& term, const std::string& environment = "") {
        // A Ctrl-C for a program that qm runs reaches this shell too: the trap keeps it
        // alive (and, unlike an ignored signal, is not inherited by qm).
        session_.Start(
            "trap 'echo shell got SIGINT' INT\ncd " + TmuxSession::Quote(drive_.string()) +
            "\nXDG_CONFIG_HOME=" + TmuxSession::Quote((session_.Dir() / "config").string()) +
            " DOSDRIVE_C=" + TmuxSession::Quote(drive_.string()) + environment +
            " LC_ALL=C.UTF-8 TERM=" + term + " " + TmuxSession::Quote(program_.string()) +
            "\necho \"exit status $?\"");
    }
    // An executable file of drive C: with the shell script's lines.
    void WriteScript(const std::string& name, const std::string& body) const {
        // The #!/bin/sh line makes the file a script, and owner_all is added to the permissions it
        // already has.
        std::ofstream(drive_ / name) << "#!/bin/sh\n" << body;
        fs::permissions(drive_ / name, fs::perms::owner_all, fs::perm_options::add);
    }

    TmuxSession session_;
    fs::path program_;
    fs::path drive_;
};

TEST_F(QmEndToEnd, CommandsProgramsMenuAndExit) {
    Start("xterm-256color");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("Grafikläge: VGA")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("README   TXT")) << session_.Screen();
    // The last of the 25 rows starts with the DOS prompt.
    EXPECT_EQ(session_.Lines()[24].substr(0, 4), "C:\\>");

    session_.Send("dir Enter");
    // A DOS command runs and then waits under its output with the pause text.
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    EXPECT_NE(session_.Screen().find(" Directory of  C:\\"), std::string::npos);
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();

    // A host program found along PATH writes to the terminal; the pause comes under it.
    session_.Send("uname");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("Linux")) << session_.Screen();
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    // While the host program's output and the pause are shown, no part of the menu screen is left.
    EXPECT_EQ(session_.Screen().find("QM Meny"), std::string::npos) << session_.Screen();
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();

    // Ctrl-C ends the program that has the terminal, not the shell.
    session_.Send("-l 'sleep 30'");
    session_.Send("Enter");
    // The short sleep lets sleep 30 start before Ctrl-C is sent. The program then ends early, and
    // qm shows its pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session_.Send("C-c");
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();

    session_.Send("-l 'cd util'");
    session_.Send("Enter");
    // The cd reaches qm itself: both the prompt and the Bibliotek line show C:\UTIL.
    ASSERT_TRUE(session_.WaitFor("C:\\UTIL>")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("Bibliotek: C:\\UTIL.")) << session_.Screen();

    // F10 opens the menu, which shows Exit, and Escape closes it. M-x asks Fortsätta, and Up then
    // Enter picks the answer that ends qm with exit status 1.
    session_.Send("F10");
    ASSERT_TRUE(session_.WaitFor("Exit")) << session_.Screen();
    session_.Send("Escape");
    session_.Send("M-x");
    ASSERT_TRUE(session_.WaitFor("Fortsätta.")) << session_.Screen();
    session_.Send("Up");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
}

// Drive A: holds two diskette images; Ctrl-F4 while qm waits for a key puts in the other.
TEST_F(QmEndToEnd, CtrlF4ChangesTheDiskInDriveA) {
    // Two floppy FAT images, one.img and two.img, are built, each holding a file named after it.
    for (const char* name : {"one", "two"}) {
        const fs::path stage = session_.Dir() / name;
        fs::create_directories(stage);
        std::ofstream(stage / (std::string(name) + ".txt")) << name;
        ASSERT_TRUE(testing_support::MakeFatImage(stage.string(),
                                                  (session_.Dir() / name).string() + ".img",
                                                  testing_support::FatKind::kFloppy1440, ""));
    }
    // The quoted *.img reaches qm as a pattern, which matches both images.
    Start("xterm-256color",
          " DOSDRIVE_A=" + TmuxSession::Quote((session_.Dir() / "*.img").string()));
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();
    session_.Send("a:");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("ONE      TXT")) << session_.Screen();
    // Ctrl-F4 arrives while qm waits for a key. The dir that follows therefore lists TWO.TXT from
    // the other image.
    session_.Send("C-F4");
    session_.Send("dir");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    EXPECT_NE(session_.Screen().find("TWO      TXT"), std::string::npos) << session_.Screen();
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();
    session_.Send("M-q");
    ASSERT_TRUE(session_.WaitFor("Fortsätta.")) << session_.Screen();
    session_.Send("Up");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
}

TEST_F(QmEndToEnd, AMonochromeTerminalIsHercules) {
    // A vt100 terminal makes qm report Hercules as its graphics mode.
    Start("vt100");
    ASSERT_TRUE(session_.WaitFor("Grafikläge: Hercules")) << session_.Screen();
    session_.Send("M-q");
    ASSERT_TRUE(session_.WaitFor("Fortsätta.")) << session_.Screen();
    session_.Send("Up");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
}

// Arguments reach a Linux program as typed, in UTF-8; the terminal it gets shows no output
// of earlier programs, and CLS after it clears the terminal.
TEST_F(QmEndToEnd, HostProgramsGetTheCommandAsTypedOnACleanTerminal) {
    // The script prints each argument it gets inside brackets, on one line.
    WriteScript("args", "printf '[%s]' \"$@\"; echo\n");
    // T.BAT runs args, then cls, then echo, each line with @.
    std::ofstream(drive_ / "T.BAT") << "@args first\r\n@cls\r\n@echo after cls\r\n";
    Start("xterm-256color");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();

    session_.Send("-l 'args -l Björk'");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    // The -l arrives as an argument rather than an option, and Björk arrives as typed.
    EXPECT_EQ(session_.Lines()[0], "[-l][Björk]") << session_.Screen();
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();

    session_.Send("t");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    std::vector<std::string> lines = session_.Lines();
    // After the CLS in T.BAT, the terminal's first line is "after cls", and the earlier "[first]"
    // is gone.
    EXPECT_EQ(lines[0], "after cls") << session_.Screen();
    EXPECT_EQ(session_.Screen().find("[first]"), std::string::npos) << session_.Screen();
    EXPECT_EQ(session_.Screen().find("←"), std::string::npos) << session_.Screen();
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();

    session_.Send("-l 'args again'");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("Press any key to continue . . .")) << session_.Screen();
    lines = session_.Lines();
    // A later program starts on a cleared terminal, so nothing of T.BAT's output is left.
    EXPECT_EQ(lines[0], "[again]") << session_.Screen();
    EXPECT_EQ(session_.Screen().find("after cls"), std::string::npos) << session_.Screen();
    session_.Send("Space");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();
    session_.Send("M-x");
    session_.Send("Up");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
}

// The foreground and background codes in force at a place of a pane captured with its
// colour escapes ("97" and "41"; "" for the default), as tmux carries them from cell to cell.
std::pair<std::string, std::string> ColoursAt(const std::string& coloured, std::size_t place) {
    // Walks every escape sequence before place in order, so later codes override earlier ones. The
    // loop ends when find returns npos, which is never less than place.
    std::string foreground, background;
    for (std::size_t at = coloured.find("\x1b["); at < place; at = coloured.find("\x1b[", at + 1)) {
        const std::size_t end = coloured.find('m', at);
        // A semicolon is appended so that the last code of the sequence is read as well.
        std::string codes = coloured.substr(at + 2, end - at - 2) + ";";
        for (std::size_t start = 0, semicolon;
             (semicolon = codes.find(';', start)) != std::string::npos; start = semicolon + 1) {
            const std::string code = codes.substr(start, semicolon - start);
            // An empty code counts as 0, the reset, as in ESC[m.
            const int number = code.empty() ? 0 : std::stoi(code);
            if (number == 0) foreground = background = "";
            // Only the basic and bright foreground codes and the basic background codes are kept;
            // any other number changes nothing.
            if ((number >= 30 && number <= 37) || (number >= 90 && number <= 97)) foreground = code;
            if (number == 39) foreground = "";
            if (number >= 40 && number <= 47) background = code;
            if (number == 49) background = "";
        }
    }
    return {foreground, background};
}

// No qm.ini: the prompt stands white on red, not black on black.
TEST_F(QmEndToEnd, WithoutQmIniTheCommandAreaIsWhiteOnRed) {
    Start("xterm-256color");
    ASSERT_TRUE(session_.WaitFor("QM Meny system ver 1.5")) << session_.Screen();
    const std::string coloured = session_.Screen(true);
    // rfind takes the last prompt on the screen, the one in the command area.
    const std::size_t prompt = coloured.rfind("C:\\>");
    ASSERT_NE(prompt, std::string::npos) << coloured;
    EXPECT_EQ(ColoursAt(coloured, prompt), std::make_pair(std::string("97"), std::string("41")))
        << "bright white on red";
}

TEST_F(QmEndToEnd, AnUnknownTerminalIsRefusedBeforeTheScreenIsTouched) {
    Start("no-such-terminal");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
    // Exactly two lines were written, qm's refusal and the exit status echo, so nothing else was
    // drawn.
    const std::vector<std::string> lines = session_.LinesWritten();
    ASSERT_EQ(lines.size(), 2u) << session_.Screen();
    EXPECT_EQ(lines[0], "QM: TERM=no-such-terminal is not in the terminfo database");
}

}  // namespace
