/*
 * Checks how LoadDosConfig reads dos.conf from a given directory: defaults when the file is
 * absent, the top-level settings, the [drives], [labels] and [printers] sections, and DOSDRIVE_
 * variables overriding drives. It also covers drive values holding several paths, errors naming
 * the file, line and key, and the rules for comments, escaped hashes and a byte order mark. Every
 * test gets its own temporary directory, named by process id, with every DOSDRIVE_ variable
 * cleared first. ConfigDirectory's choice between XDG_CONFIG_HOME and HOME is tested last.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/system/dos_config.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cfgtest-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Clears DOSDRIVE_A to DOSDRIVE_Z, so that no inherited variable overrides a drive.
        for (char c = 'A'; c <= 'Z'; ++c) unsetenv((std::string("DOSDRIVE_") + c).c_str());
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // DOSDRIVE_B is the only variable these tests set.
        unsetenv("DOSDRIVE_B");
    }
    // Every call truncates and rewrites dos.conf, so cases run in a loop do not build on each
    // other.
    void Write(const std::string& text) { std::ofstream(dir_ / "dos.conf") << text; }

    fs::path dir_;
};

TEST_F(ConfigTest, MissingFileGivesDefaultsAndDriveCOnTheHostRoot) {
    DosConfig config;
    ConfigError error;
    ASSERT_TRUE(LoadDosConfig(dir_.string(), config, error));
    EXPECT_EQ(config.memory, 600000u);
    EXPECT_TRUE(config.sound);
    EXPECT_TRUE(config.delays);
    // driveRoots is indexed from A = 0, so index 2 is C:.
    EXPECT_EQ(config.driveRoots[2], "/");
    for (int drive = 0; drive < 26; ++drive) {
        if (drive != 2) {
            EXPECT_EQ(config.driveRoots[drive], "") << drive;
        }
    }
    // Left to Printers, which looks for lpr only when a report is printed.
    EXPECT_EQ(config.printers[0], "");
    EXPECT_EQ(config.printers[1], "");
}

TEST_F(ConfigTest, ReadsSettingsDrivesLabelsAndPrinters) {
    Write(
        "# platform\n"
        "memory = 300000\n"
        "sound = off\n"
        "delays = off\n"
        "\n"
        "[drives]\n"
        "a = /media/floppy\n"
        "D = disks/d\n"
        "[labels]\n"
        "A = GAMES1\n"
        "[printers]\n"
        "LPT1 = |lpr -P office\n"
        "lpt2 = out.prn\n");
    DosConfig config;
    ConfigError error;
    ASSERT_TRUE(LoadDosConfig(dir_.string(), config, error)) << error.Text();
    EXPECT_EQ(config.memory, 300000u);
    EXPECT_FALSE(config.sound);
    EXPECT_FALSE(config.delays);
    EXPECT_EQ(config.driveRoots[0], "/media/floppy");
    // A relative path is resolved against the configuration directory.
    EXPECT_EQ(config.driveRoots[3], (dir_ / "disks/d").string());
    EXPECT_EQ(config.driveRoots[2], "") << "C: is the host root only when nothing is mapped";
    EXPECT_EQ(config.driveLabels[0], "GAMES1");
    EXPECT_EQ(config.printers[0], "|lpr -P office");
    EXPECT_EQ(config.printers[1], "out.prn");
}

TEST_F(ConfigTest, EnvironmentOverridesTheDriveMap) {
    Write("[drives]\nB = /from/file\n");
    // The last argument 1 overwrites any existing value.
    setenv("DOSDRIVE_B", "/from/env", 1);
    DosConfig config;
    ConfigError error;
    ASSERT_TRUE(LoadDosConfig(dir_.string(), config, error));
    EXPECT_EQ(config.driveRoots[1], "/from/env");
}

TEST_F(ConfigTest, DriveValuesOfSeveralPathsAreResolvedOneByOne) {
    fs::create_directories(dir_ / "USB DISK");
    Write(
        "[drives]\n"
        "A = disks/one.img \"/abs/two disk.img\" box/*.img\n"
        "B = USB DISK\n"
        "C = \"quoted dir\"\n");
    DosConfig config;
    ConfigError error;
    ASSERT_TRUE(LoadDosConfig(dir_.string(), config, error)) << error.Text();
    const std::string base = dir_.string() + "/";
    // Each word is resolved on its own and quoted: relative words get the directory prefix,
    // absolute ones stay as they are, and a glob is kept unexpanded.
    EXPECT_EQ(config.driveRoots[0],
              "\"" + base + "disks/one.img\" \"/abs/two disk.img\" \"" + base + "box/*.img\"");
    EXPECT_EQ(config.driveRoots[1], base + "USB DISK");  // an existing folder, taken whole
    // A single quoted value is resolved and stays quoted.
    EXPECT_EQ(config.driveRoots[2], "\"" + base + "quoted dir\"");
    EXPECT_EQ(config.driveLines[0], 2);
    EXPECT_EQ(config.driveLines[1], 3);
    // MappingWords splits the quoted form back into its separate paths.
    EXPECT_EQ(MappingWords(config.driveRoots[0]),
              (std::vector<std::string>{base + "disks/one.img", "/abs/two disk.img",
                                        base + "box/*.img"}));
    setenv("DOSDRIVE_B", "/a.img /b.img", 1);
    ASSERT_TRUE(LoadDosConfig(dir_.string(), config, error));
    EXPECT_EQ(config.driveRoots[1], "/a.img /b.img");
    EXPECT_EQ(config.driveLines[1], 0);
    const ConfigError fromFile = DriveConfigError(config, 0, "bad");
    // A drive set in the file is reported by file, line and key; one set by the environment is
    // reported by its variable name.
    EXPECT_EQ(fromFile.Text(), "dos.conf, line 2, key A: bad");
    EXPECT_EQ(DriveConfigError(config, 1, "bad").Text(), "DOSDRIVE_B: bad");
}

TEST_F(ConfigTest, BadLinesNameFileLineAndKey) {
    struct Case {
        const char* text;
        int line;
        const char* key;
        const char* message;
    };
    // Each case gives the file text, the line and key expected in the error, and a fragment of the
    // message. A line with no key reports an empty key.
    const Case cases[] = {
        {"memory = lots\n", 1, "memory", "not a number"},
        {"\nmemory = 0\n", 2, "memory", "out of range"},
        {"sound = maybe\n", 1, "sound", "expected on or off"},
        {"colour = 3\n", 1, "colour", "unknown setting"},
        {"just words\n", 1, "", "expected key = value"},
        {"[drives\n", 1, "", "malformed section header"},
        {"[drives]\nAB = /x\n", 2, "AB", "not a drive letter"},
        {"[labels]\nA = TWELVECHARSX\n", 2, "A", "at most 11"},
        {"[printers]\nLPT3 = x\n", 2, "LPT3", "not a printer port"},
        {"[network]\nx = 1\n", 2, "x", "unknown section"},
        {"= 5\n", 1, "", "missing key"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        DosConfig config;
        ConfigError error;
        EXPECT_FALSE(LoadDosConfig(dir_.string(), config, error)) << c.text;
        EXPECT_EQ(error.file, "dos.conf") << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.key, c.key) << c.text;
        EXPECT_NE(error.Text().find(c.message), std::string::npos) << error.Text();
        EXPECT_NE(error.Text().find("dos.conf, line " + std::to_string(c.line)), std::string::npos)
            << error.Text();
    }
}

TEST_F(ConfigTest, CommentsAfterBlankSpaceEscapedHashesAndAByteOrderMark) {
    Write(
        "\xEF\xBB\xBFmemory = 300000\t# the budget\n"
        "  # an indented comment line\n"
        "sound = off# not a comment, so not on or off\n");
    DosConfig config;
    ConfigError error;
    EXPECT_FALSE(LoadDosConfig(dir_.string(), config, error));
    EXPECT_EQ(error.line, 3) << "the mark is no part of the first key: " << error.Text();
    EXPECT_EQ(error.key, "sound");

    // A '#' after blank space starts a comment, a backslash before a blank stays, "\#" gives a
    // literal '#', and a '#' inside a word is kept.
    Write(
        "\xEF\xBB\xBFmemory = 300000   # the budget = 300000\n"
        "[drives]   # where the disks are\n"
        "A = C:\\dos\\dir\\ # a backslash before a blank stays\n"
        "B = /srv/disk\\#2 # \\# is a hash that starts nothing\n"
        "[labels]\n"
        "A = DISK#1\n"
        "[printers]\n"
        "LPT1 = |lpr -o x=\\#1 -P office  # the queue\n"
        "LPT2 = out#1.prn\n");
    ASSERT_TRUE(LoadDosConfig(dir_.string(), config, error)) << error.Text();
    EXPECT_EQ(config.memory, 300000u);
    // "C:\dos\dir\" does not start with '/', so it is resolved under the configuration directory.
    EXPECT_EQ(config.driveRoots[0], dir_.string() + "/C:\\dos\\dir\\");
    EXPECT_EQ(config.driveRoots[1], "/srv/disk#2");
    EXPECT_EQ(config.driveLabels[0], "DISK#1");
    EXPECT_EQ(config.printers[0], "|lpr -o x=#1 -P office");
    EXPECT_EQ(config.printers[1], "out#1.prn");
}

TEST_F(ConfigTest, ConfigDirectoryFollowsXdgThenHome) {
    // The caller's XDG_CONFIG_HOME is saved here and put back at the end.
    const char* savedXdg = getenv("XDG_CONFIG_HOME");
    const std::string saved = savedXdg ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(ConfigDirectory(), "/x/cfg/voltary");
    unsetenv("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME, the directory falls under $HOME/.config.
    EXPECT_EQ(ConfigDirectory(), std::string(getenv("HOME")) + "/.config/voltary");
    if (savedXdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace dos
