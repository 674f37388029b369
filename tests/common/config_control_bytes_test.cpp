// Control bytes in the configuration files: refused on the raw line, before a NUL could
// cut a value short and before the printer escapes are decoded, which keep working.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/voltary_config.h"
#include "platform/system/dos_config.h"

namespace voltary {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class ConfigControlBytes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id names the directory, so test processes running in parallel do not share
        // configuration files.
        dir_ = fs::temp_directory_path() / ("ctrl-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& file, const std::string& text) {
        // Binary mode writes the text unchanged, so CR, NUL and other control bytes reach the
        // loader exactly as given.
        std::ofstream(dir_ / file, std::ios::binary) << text;
    }
    // The error of loading `file` with the text; empty when it loads.
    std::string Load(const std::string& file, const std::string& text) {
        Write(file, text);
        dos::ConfigError error;
        bool loaded = false;
        // The file name picks the loader, and each loader reads its own file from dir_.
        if (file == "dos.conf") {
            dos::DosConfig config;
            loaded = dos::LoadDosConfig(dir_.string(), config, error);
        } else {
            VoltaryConfig config;
            loaded = LoadVoltaryConfig(dir_.string(), config, error);
        }
        // The full text, with file, line and key, is compared with each case's expected message.
        return loaded ? "" : error.Text();
    }
    fs::path dir_;
};

TEST_F(ConfigControlBytes, AreRefusedNamingFileLineAndKey) {
    // Literals are split where an escape would swallow the next character: \0 followed by a digit
    // would become a longer octal escape, and \x7F or \x02 followed by A or F would become a
    // longer hex one. The s suffix keeps the embedded NUL.
    const struct {
        const char* file;
        std::string text;
        const char* error;
    } cases[] = {
        {"dos.conf",
         "sound = off\nmemory = 6\0"
         "00000\n"s,
         "dos.conf, line 2, key memory: control character 0x00 in the line"},
        {"voltary.conf",
         "maxFiles = 12\0"
         "34\n"s,
         "voltary.conf, line 1, key maxFiles: control character 0x00 in the line"},
        {"voltary.conf", "printerSetup = \x1b(s12H\n",
         "voltary.conf, line 1, key printerSetup: control character 0x1B in the line"},
        {"voltary.conf",
         "catalogDirectory = C:\\C\x7F"
         "AT\n",
         "voltary.conf, line 1, key catalogDirectory: control character 0x7F in the line"},
        {"dos.conf", "[drives]\nA = /media/fl\roppy\n",
         "dos.conf, line 2, key A: control character 0x0D in the line"},
        {"dos.conf", "# a comment \x01 too\n",
         "dos.conf, line 1: control character 0x01 in the line"},
        // A key that holds the byte is not shown.
        {"voltary.conf",
         "max\x02"
         "Files = 5\n",
         "voltary.conf, line 1: control character 0x02 in the line"},
    };
    // On a failure, the streamed text shows which case it was.
    for (const auto& c : cases) EXPECT_EQ(Load(c.file, c.text), c.error) << c.text;
}

TEST_F(ConfigControlBytes, TabsLineEndsAndPrinterEscapesStayAllowed) {
    // Tabs around '=', CRLF endings and the written escapes \e, \x0D and \x00 hold no raw control
    // byte, so they pass the check and are decoded after it.
    Write("voltary.conf",
          "maxFiles\t=\t1234\r\n"
          "printerSetup = \\e(s12H\\x0D\\x00\n"
          "printerReset = \"\\eE\"\r\n");
    VoltaryConfig config;
    dos::ConfigError error;
    ASSERT_TRUE(LoadVoltaryConfig(dir_.string(), config, error)) << error.Text();
    EXPECT_EQ(config.maxFiles, 1234);
    // The explicit length 8 keeps the decoded trailing NUL, which the literal alone would drop.
    EXPECT_EQ(config.printerSetup, std::string("\x1b(s12H\r\0", 8));
    // The quotes around the value are not part of the loaded text.
    EXPECT_EQ(config.printerReset,
              "\x1b"
              "E");
    // A tab before CRLF and a tab at the start of a line are also allowed in dos.conf.
    EXPECT_EQ(Load("dos.conf", "memory = 300000\t\r\n\tsound = off\n"), "");
}

}  // namespace
}  // namespace voltary
