// The configuration examples of README.md, taken from the README as written and read by the
// programs' own readers, so the README cannot show a file that the programs refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/voltary_config.h"
#include "platform/system/dos_config.h"

namespace {

namespace fs = std::filesystem;

// Looks for README.md three directories above this source file's recorded path, which is the
// source tree's top when this file sits in tests/common/. The whole file comes back as one string.
std::string ReadReadme() {
    // The source tree from this file's place in it: tests/common/.
    const fs::path readme =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The indented example block that follows the list item naming the file.
std::string ExampleAfter(const std::string& readme, const std::string& item) {
    // When the item text is absent the block is empty, and each test's first assertion then fails.
    const std::size_t at = readme.find(item);
    if (at == std::string::npos) return {};
    // Searching starts on the line after the item, so the rest of the item's own line never enters
    // the block.
    std::istringstream lines(readme.substr(readme.find('\n', at) + 1));
    const std::string indent(6, ' ');
    std::string line;
    std::string block;
    bool started = false;
    // Only lines that begin with six blanks are taken, with those blanks cut off: "
    // [printers]" becomes "[printers]". Unindented lines before the first such line are skipped.
    while (std::getline(lines, line)) {
        if (line.compare(0, indent.size(), indent) == 0) {
            started = true;
            block += line.substr(indent.size()) + "\n";
        } else if (!line.empty() && started) {
            // The first non-empty line without the indent ends the block, so text after the
            // example is not written to the file.
            break;
        } else if (started) {
            // An empty line inside the block is kept as an empty line, so blank lines between
            // sections reach the file.
            block += "\n";
        }
    }
    return block;
}

class ReadmeExamples : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name gives each test process its own directory.
        dir_ = fs::temp_directory_path() / ("readme-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Clears DOSDRIVE_A to DOSDRIVE_Z so no test starts with any of them set, whatever the
        // shell had.
        for (char c = 'A'; c <= 'Z'; ++c) unsetenv((std::string("DOSDRIVE_") + c).c_str());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ReadmeExamples, TheDosConfExampleReadsAsItsCommentsSay) {
    const std::string example = ExampleAfter(ReadReadme(), "- `dos.conf`:");
    // A block without "[printers]" means the wrong text was found; the block is printed so the
    // README can be checked.
    ASSERT_NE(example.find("[printers]"), std::string::npos) << example;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the loader reads it.
    std::ofstream(dir_ / "dos.conf") << example;
    dos::DosConfig config;
    dos::ConfigError error;
    ASSERT_TRUE(dos::LoadDosConfig(dir_.string(), config, error)) << error.Text();
    EXPECT_EQ(config.memory, 600000u);
    EXPECT_TRUE(config.sound);
    EXPECT_TRUE(config.delays);
    EXPECT_EQ(config.driveRoots[0], "/media/floppy");
    EXPECT_EQ(config.driveLabels[0], "GAMES1");
    EXPECT_EQ(config.printers[0], "|lpr -P office");
}

TEST_F(ReadmeExamples, TheVoltaryConfExampleTurnsColoursOn) {
    const std::string example = ExampleAfter(ReadReadme(), "- `voltary.conf`:");
    ASSERT_NE(example.find("colourDisplay = 1"), std::string::npos) << example;
    std::ofstream(dir_ / "voltary.conf") << example;
    voltary::VoltaryConfig config;
    dos::ConfigError error;
    ASSERT_TRUE(voltary::LoadVoltaryConfig(dir_.string(), config, error)) << error.Text();
    EXPECT_EQ(config.colourDisplay, 1);
    EXPECT_EQ(config.catalogDirectory, "C:\\CAT\\");
    EXPECT_EQ(config.printerSetup, "\x1b@");
}

}  // namespace
