/*
 * Tests LoadVoltaryConfig against a voltary.conf written into a temporary directory. A missing
 * file loads the defaults, overwriting a value set beforehand. A present file sets numbers, drive
 * letters and printer escape strings. A bad line makes the load fail and fills ConfigError with
 * the file name, line number and key. Each test writes the file before loading, and TearDown
 * removes the whole directory.
 */
#include "common/voltary_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace voltary {
namespace {

namespace fs = std::filesystem;

class VoltaryConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing one
        // directory.
        dir_ = fs::temp_directory_path() / ("vcfg-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream truncates the file, so each Write replaces the whole configuration rather than
    // appending to it.
    void Write(const std::string& text) { std::ofstream(dir_ / "voltary.conf") << text; }
    fs::path dir_;
};

TEST_F(VoltaryConfigTest, MissingFileGivesTheDefaults) {
    VoltaryConfig config;
    // Setting maxFiles first shows that loading without a file replaces earlier values instead of
    // leaving them alone.
    config.maxFiles = 5;
    dos::ConfigError error;
    ASSERT_TRUE(LoadVoltaryConfig(dir_.string(), config, error));
    EXPECT_EQ(config.maxFiles, 16384);
    EXPECT_EQ(config.maxDisks, 1000);
    EXPECT_EQ(config.colourStatusValue, 14);
    EXPECT_EQ(config.colourFieldBg, 7);
    EXPECT_EQ(config.linesPerPage, 58);
    EXPECT_EQ(config.defaultExtraction, 1);
    EXPECT_EQ(config.catalogDirectory, "");
}

TEST_F(VoltaryConfigTest, ReadsValuesDrivesAndPrinterCodes) {
    Write(
        "colourDisplay = 1\n"
        "colourList = 26\n"
        "maxFiles = 32767\n"
        "maxDisks = 2184\n"
        "cacheBlocks = -1\n"
        "defaultDrive = b\n"
        "printerSetup = \\e(s12H\\x0D\n"
        "printerReset = \"\\eE\"\n"
        "catalogDirectory = C:\\CAT\n");
    VoltaryConfig config;
    dos::ConfigError error;
    ASSERT_TRUE(LoadVoltaryConfig(dir_.string(), config, error)) << error.Text();
    EXPECT_EQ(config.colourDisplay, 1);
    EXPECT_EQ(config.colourList, 26);
    EXPECT_EQ(config.maxFiles, 32767);
    EXPECT_EQ(config.maxDisks, 2184);
    EXPECT_EQ(config.cacheBlocks, -1);
    // The letter b gives drive number 1, so A is 0.
    EXPECT_EQ(config.defaultDrive, 1);
    // \e becomes the escape character and \x0D a carriage return, and the quoted printerReset
    // loses its quotes.
    EXPECT_EQ(config.printerSetup, "\x1b(s12H\r");
    EXPECT_EQ(config.printerReset,
              "\x1b"
              "E");
    // Here the backslash in C:\CAT stays as written.
    EXPECT_EQ(config.catalogDirectory, "C:\\CAT");

    // A plain number is accepted as a drive up to 25, while 26 is rejected below.
    Write("defaultDrive = 25\n");
    ASSERT_TRUE(LoadVoltaryConfig(dir_.string(), config, error));
    EXPECT_EQ(config.defaultDrive, 25);
}

TEST_F(VoltaryConfigTest, BadValuesNameLineAndKey) {
    struct Case {
        const char* text;
        const char* key;
        const char* message;
    };
    // The limits shown are maxFiles up to 32767, maxDisks up to 2184, colours up to 31, printer
    // codes of 20 characters and catalogDirectory of 30. A misspelled key fails as unknown instead
    // of being ignored.
    const Case cases[] = {
        {"maxFiles = 32768\n", "maxFiles", "out of range"},
        {"maxDisks = 2185\n", "maxDisks", "out of range"},
        {"colourFrame = 32\n", "colourFrame", "out of range"},
        {"colourFrame = blue\n", "colourFrame", "not a number"},
        {"defaultDrive = 26\n", "defaultDrive", "expected a drive letter"},
        {"printerSetup = 123456789012345678901\n", "printerSetup", "longer than 20"},
        {"printerSetup = \\q\n", "printerSetup", "bad escape"},
        {"catalogDirectory = C:\\A23456789\\B23456789\\C23456789\n", "catalogDirectory",
         "longer than 30"},
        {"colorFrame = 1\n", "colorFrame", "unknown setting"},
    };
    for (const Case& c : cases) {
        Write(std::string("# comment\n") + c.text);
        VoltaryConfig config;
        dos::ConfigError error;
        EXPECT_FALSE(LoadVoltaryConfig(dir_.string(), config, error)) << c.text;
        EXPECT_EQ(error.file, "voltary.conf");
        EXPECT_EQ(error.line, 2) << c.text;
        EXPECT_EQ(error.key, c.key) << c.text;
        EXPECT_NE(error.Text().find(c.message), std::string::npos) << error.Text();
    }
}

}  // namespace
}  // namespace voltary
