// --help and --version of the four programs: answered first, with no terminal and no
// configuration, exit code 0; everything else stays the programs' own DOS-style command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "install/programs.h"
#include "install/run_command.h"

namespace {

using install_test::Program;
using install_test::Programs;
using install_test::Quote;
using install_test::Result;
using install_test::Shell;

class HelpVersion : public ::testing::Test {
  protected:
    void SetUp() override {
        // A configuration every program would refuse, and no terminal at all: an answer
        // proves that neither was looked at.
        std::filesystem::create_directories(config_.path() / "voltary");
        std::ofstream(config_.str() + "/voltary/dos.conf") << "memory = lots\n";
        std::ofstream(config_.str() + "/voltary/voltary.conf") << "maxFiles = many\n";
    }
    Result Start(const std::string& program, const std::string& arguments) {
        return Shell("env -u TERM XDG_CONFIG_HOME=" + Quote(config_.str()) + " " +
                     Quote(std::string(std::getenv("BIN_DIR")) + "/" + program) + " " + arguments);
    }

  private:
    testing_support::TempDir config_{"cfg"};
};

TEST_F(HelpVersion, VersionNamesTheProgramAndTheSuitesVersion) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const Result result = Start(program.name, "--version");
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.FirstLine(), program.name + " (voltary) " VOLTARY_VERSION);
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(HelpVersion, HelpIsAShortUsageThatNamesTheOptionsAndTheConfiguration) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const Result result = Start(program.name, "--help");
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.FirstLine(), program.usage);
        EXPECT_EQ(result.err, "");
        for (const std::string& mention : program.mentions) {
            EXPECT_NE(result.out.find(mention), std::string::npos) << mention;
        }
        EXPECT_NE(result.out.find("man " + program.name), std::string::npos);
        EXPECT_NE(result.out.find("--version"), std::string::npos);
        EXPECT_NE(result.out.find("${XDG_CONFIG_HOME:-~/.config}/voltary"), std::string::npos);
        EXPECT_LE(result.Lines().size(), 40u);
        for (const std::string& line : result.Lines()) EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST_F(HelpVersion, AnsweredWhereverItStandsAndTheFirstOneCounts) {
    EXPECT_EQ(Start("volview", "/S --help").FirstLine(), "Usage: volview /OPTION...");
    EXPECT_EQ(Start("voltary", "/NS --version --help").FirstLine(),
              "voltary (voltary) " VOLTARY_VERSION);
    EXPECT_EQ(Start("qmsetup", "--help --version").FirstLine(), "Usage: qmsetup [/NEW]");
}

// Only the exact words are Linux options; the rest is the DOS command line as before.
TEST_F(HelpVersion, OtherArgumentsKeepTheirDosMeaning) {
    const Result usage = Start("volview", "");
    EXPECT_EQ(usage.code, 1);
    EXPECT_EQ(usage.Lines().at(1),
              "Usage:  VOLVIEW parameters (each must be separated by a slash or a space)");
    const Result nothing = Start("volview", "-help");
    EXPECT_EQ(nothing.code, 1);
    EXPECT_NE(nothing.out.find("VOLVIEW: nothing to do!"), std::string::npos);
    // The broken configuration is read as soon as the command line is the lister's own.
    const Result report = Start("volview", "/S");
    EXPECT_EQ(report.code, 1);
    EXPECT_NE(report.out.find("dos.conf, line 1, key memory"), std::string::npos);
}

}  // namespace
