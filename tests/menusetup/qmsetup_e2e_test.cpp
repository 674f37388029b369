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

class QmsetupEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        const char* binDir = std::getenv("BIN_DIR");
        program_ = fs::path(binDir ? binDir : ".") / "qmsetup";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        drive_ = session_.Dir() / "c";
        fs::create_directories(drive_);
        fs::create_directories(session_.Dir() / "config");
    }
    void Start() {
        session_.Start("cd " + TmuxSession::Quote(drive_.string()) + "\nXDG_CONFIG_HOME=" +
                       TmuxSession::Quote((session_.Dir() / "config").string()) + " DOSDRIVE_C=" +
                       TmuxSession::Quote(drive_.string()) + " TERM=xterm-256color " +
                       TmuxSession::Quote(program_.string()) + "\necho \"exit status $?\"");
    }

    TmuxSession session_;
    fs::path program_;
    fs::path drive_;
};

TEST_F(QmsetupEndToEnd, WithoutQmIniItSaysWhereTheFileBelongs) {
    Start();
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("QM.INI skall ligga i roten på disketten!")) << session_.Screen();
    EXPECT_FALSE(fs::exists(drive_ / "QM.INI"));
}

TEST_F(QmsetupEndToEnd, AnEditIsSavedWhenTheSettingsScreenEnds) {
    std::ofstream(drive_ / "QM.INI", std::ios::binary) << std::string(4650, '\0');
    Start();
    ASSERT_TRUE(session_.WaitFor("QM Meny - S E T U P  » Menyer")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("ESC slutar, Enter väljer.")) << session_.Screen();
    session_.Send("Enter");
    session_.Send("Enter");
    session_.Send("Kalkyl Enter");
    session_.Send("-l 'cd \\KALK_kalk'");
    session_.Send("Enter");
    session_.Send("Program Enter");
    ASSERT_TRUE(session_.WaitFor(" > Program")) << session_.Screen();
    session_.Send("Escape");
    session_.Send("Escape");
    ASSERT_TRUE(session_.WaitFor("Text Default:")) << session_.Screen();
    EXPECT_TRUE(session_.WaitFor("VENTIUS")) << session_.Screen();
    session_.Send("Down");
    session_.Send("Down");
    session_.Send("Down");
    session_.Send("Enter");
    ASSERT_TRUE(session_.WaitFor("exit status 0")) << session_.Screen();

    std::ifstream in(drive_ / "QM.INI", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.size(), 4650u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("\x07Program"));
    EXPECT_EQ(std::string(bytes.begin() + 21, bytes.begin() + 28), std::string("\x06Kalkyl"));
    EXPECT_EQ(std::string(bytes.begin() + 252, bytes.begin() + 266), std::string("\x0D"
                                                                                 "cd \\KALK_kalk"));
}

}  // namespace
