// The built qmsetup in tmux at 80 x 25: the message when qm.ini is missing, and an edit
// that is saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TmuxSession;

// Each test gets its own tmux session directory, with drive C: at <dir>/c and the configuration at
// <dir>/config.
class QmsetupEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        // BIN_DIR points at the built programs; without it, qmsetup is looked for in the current
        // directory.
        const char* binDir = std::getenv("BIN_DIR");
        program_ = fs::path(binDir ? binDir : ".") / "qmsetup";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        drive_ = session_.Dir() / "c";
        fs::create_directories(drive_);
        fs::create_directories(session_.Dir() / "config");
    }
    // `term` is the TERM setting as the shell takes it ("TERM=xterm-256color", or "" for
    // none at all); `directory` is where it runs, below the root of drive C:.
    void Start(const std::string& arguments = "", const std::string& term = "TERM=xterm-256color",
               const std::string& directory = "") {
        // The script unsets TERM first, so only the given term setting reaches the program. The
        // variables placed before the command apply to that command only. The closing echo prints
        // the exit status the tests wait for.
        session_.Start("cd " + TmuxSession::Quote((drive_ / directory).string()) +
                       "\nunset TERM\nXDG_CONFIG_HOME=" +
                       TmuxSession::Quote((session_.Dir() / "config").string()) +
                       " DOSDRIVE_C=" + TmuxSession::Quote(drive_.string()) + " " + term + " " +
                       TmuxSession::Quote(program_.string()) + " " + arguments +
                       "\necho \"exit status $?\"");
    }

    TmuxSession session_;
    fs::path program_;
    fs::path drive_;
};

TEST_F(QmsetupEndToEnd, WithoutQmIniItSaysWhereTheFileBelongs) {
    // No QM.INI has been written, so the program finds no menu file.
    Start();
    // The program exits with status 0 although the file is missing.
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("QM.INI skall ligga i roten på disketten!")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("qmsetup /NEW skapar en ny QM.INI i roten.")) << session_.Screen();
    // Without /NEW, nothing is created.
    EXPECT_FALSE(fs::exists(drive_ / "QM.INI"));
}

// /NEW makes a first qm.ini in the root and the editor goes on with it.
TEST_F(QmsetupEndToEnd, NewMakesAFirstQmIniAndGoesOn) {
    fs::create_directories(drive_ / "SUB");
    // Started from C:\SUB, so /NEW has to place the file in the root and not in the current
    // directory.
    Start("/NEW", "TERM=xterm-256color", "SUB");
    ASSERT_TRUE(session_.WaitFor("QM Meny - S E T U P  » Menyer")) << session_.Screen();
    std::ifstream in(drive_ / "QM.INI", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    // Ten records of 465 bytes each.
    ASSERT_EQ(bytes.size(), 4650u);
    // The first title is the length-prefixed text ".".
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "\x01.");
    // Bytes 462 to 464 hold the sort order (0, by name), the text colour (15) and the background
    // (4).
    EXPECT_EQ(std::string(bytes.begin() + 462, bytes.begin() + 465), std::string("\0\x0F\x04", 3));
    // Screen row 4 (0-based) holds the first menu title, shown as ".".
    EXPECT_EQ(session_.Lines()[4].substr(0, 4), " > .") << session_.Screen();
    // Escape leaves the menu screen for the settings screen.
    session_.Send("Escape");
    ASSERT_TRUE(session_.WaitFor("Text Default:    15")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("Bakgrundfärg:    4")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("Sortera:    Name")) << session_.Screen();
    // Three Downs move to the last settings line, and Enter there saves and exits.
    session_.Send("Down");
    session_.Send("Down");
    session_.Send("Down");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();
    // The save goes to the current directory C:\SUB, even though /NEW wrote the root's file.
    EXPECT_TRUE(fs::exists(drive_ / "SUB" / "QM.INI")) << "saved where it ran, as always";
}

TEST_F(QmsetupEndToEnd, WithoutTermItIsRefusedBeforeTheScreenIsTouched) {
    // An empty term argument leaves TERM unset, because the script unset it beforehand.
    Start("/NEW", "");
    ASSERT_TRUE(session_.WaitFor("exit status 1")) << session_.Screen();
    const std::vector<std::string> lines = session_.LinesWritten();
    // Only two lines reach the terminal, the first of them the refusal, so the screen was never
    // set up.
    ASSERT_EQ(lines.size(), 2u) << session_.Screen();
    EXPECT_EQ(lines[0], "QMSETUP: TERM is not set: a full-screen terminal is needed");
    EXPECT_FALSE(fs::exists(drive_ / "QM.INI")) << "nothing is made for a refused terminal";
}

TEST_F(QmsetupEndToEnd, AnEditIsSavedWhenTheSettingsScreenEnds) {
    // A file of all zero bytes: every length byte is 0, so every field is empty.
    std::ofstream(drive_ / "QM.INI", std::ios::binary) << std::string(4650, '\0');
    Start();
    ASSERT_TRUE(session_.WaitFor("QM Meny - S E T U P  » Menyer")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("ESC slutar, Enter väljer.")) << session_.Screen();
    // Enter opens the first menu's entries, and Enter on the first entry asks for its name,
    // command and title in turn.
    session_.Send("Enter");
    session_.Send("Enter");
    session_.Send("Kalkyl Enter");
    // -l sends the command text literally, so the backslash and quotes are not read as key names.
    session_.Send("-l 'cd \\KALK_kalk'");
    session_.Send("Enter");
    session_.Send("Program Enter");
    ASSERT_TRUE(session_.WaitFor(" > Program")) << session_.Screen();
    session_.Send("Escape");
    session_.Send("Escape");
    ASSERT_TRUE(session_.WaitFor("Text Default:")) << session_.Screen();
    // The settings screen carries the VENTIUS banner at the top right.
    EXPECT_TRUE(session_.WaitFor("VENTIUS")) << session_.Screen();
    session_.Send("Down");
    session_.Send("Down");
    session_.Send("Down");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();

    std::ifstream in(drive_ / "QM.INI", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.size(), 4650u);
    // Field offsets in the first record: title at 0, first entry name at 21, first command at 252
    // (231 + 21), each starting with its length byte.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("\x07Program"));
    EXPECT_EQ(std::string(bytes.begin() + 21, bytes.begin() + 28), std::string("\x06Kalkyl"));
    EXPECT_EQ(std::string(bytes.begin() + 252, bytes.begin() + 266), std::string("\x0D"
                                                                                 "cd \\KALK_kalk"));
}

}  // namespace
