// `cmake --install` into a temporary prefix: the four programs, the manual pages, the
// README, docs and the configuration examples, and nothing else, nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/voltary_config.h"
#include "install/programs.h"
#include "install/run_command.h"
#include "platform/system/config_file.h"
#include "platform/system/dos_config.h"

namespace {

namespace fs = std::filesystem;
using install_test::Quote;
using install_test::Result;
using install_test::Shell;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One test, because every `cmake --install` of the build rewrites the build's one
// install_manifest.txt.
TEST(InstallTree, IntoATemporaryPrefix) {
    testing_support::TempDir prefixDir("prefix");
    const std::string prefix = prefixDir.str();
    const Result install = Shell(std::string(CMAKE_COMMAND) + " --install " + Quote(BUILD_DIR) +
                                 " --prefix " + Quote(prefix));
    ASSERT_EQ(install.code, 0) << install.out << install.err;

    // The four programs, the manual pages, the README, docs and examples; no test, demo or
    // benchmark program.
    std::set<std::string> expected = {
        "bin/voltary",
        "bin/volview",
        "bin/qm",
        "bin/qmsetup",
        "share/man/man1/voltary.1.gz",
        "share/man/man1/volview.1.gz",
        "share/man/man1/qm.1.gz",
        "share/man/man1/qmsetup.1.gz",
        "share/man/man5/dos.conf.5.gz",
        "share/doc/voltary/README.md",
        "share/doc/voltary/examples/dos.conf",
        "share/doc/voltary/examples/voltary.conf",
    };
    for (const auto& entry : fs::directory_iterator(SOURCE_DIR "/docs")) {
        if (entry.path().extension() == ".md") {
            expected.insert("share/doc/voltary/docs/" + entry.path().filename().string());
        }
    }
    std::set<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        if (!entry.is_directory()) installed.insert(fs::relative(entry.path(), prefix).string());
    }
    EXPECT_EQ(installed, expected);
    EXPECT_EQ(ReadAll(prefix + "/share/doc/voltary/examples/voltary.conf"),
              ReadAll(SOURCE_DIR "/docs/examples/voltary.conf"));

    // Nothing outside the prefix: every file the install wrote lies under it.
    std::ifstream manifest(BUILD_DIR "/install_manifest.txt");
    ASSERT_TRUE(manifest);
    std::size_t written = 0;
    for (std::string path; std::getline(manifest, path); ++written) {
        EXPECT_EQ(path.rfind(prefix + "/", 0), 0u) << path;
    }
    EXPECT_EQ(written, expected.size());

    // The installed programs run, and man finds the installed pages.
    for (const install_test::Program& program : install_test::Programs()) {
        const Result version =
            Shell("env -u TERM " + Quote(prefix + "/bin/" + program.name) + " --version");
        EXPECT_EQ(version.code, 0) << program.name;
        EXPECT_EQ(version.FirstLine(), program.name + " (voltary) " VOLTARY_VERSION);
    }
    if (install_test::Have("man")) {
        const std::string manpath = "MANPATH=" + Quote(prefix + "/share/man") + " man -w ";
        EXPECT_EQ(Shell(manpath + "voltary").out, prefix + "/share/man/man1/voltary.1.gz\n");
        EXPECT_EQ(Shell(manpath + "5 dos.conf").out, prefix + "/share/man/man5/dos.conf.5.gz\n");
    }
}

// The examples are real configuration: both files load as they are installed, and the
// example voltary.conf sets every key there is.
TEST(InstallTree, ExamplesLoadAndCoverEveryKey) {
    const std::string examples = SOURCE_DIR "/docs/examples";
    dos::DosConfig dosConfig;
    voltary::VoltaryConfig voltaryConfig;
    dos::ConfigError error;
    EXPECT_TRUE(dos::LoadDosConfig(examples, dosConfig, error)) << error.Text();
    EXPECT_EQ(dosConfig.driveLabels[0], "GAMES1");
    EXPECT_EQ(dosConfig.printers[0], "|lpr");
    EXPECT_TRUE(voltary::LoadVoltaryConfig(examples, voltaryConfig, error)) << error.Text();
    EXPECT_EQ(voltaryConfig.catalogDirectory, "C:\\");
    EXPECT_EQ(voltaryConfig.colourDisplay, 1);

    std::vector<dos::ConfigLine> lines;
    bool missing = true;
    ASSERT_TRUE(dos::ReadConfigFile(examples + "/voltary.conf", lines, missing, error));
    std::set<std::string> keys;
    for (const dos::ConfigLine& line : lines) keys.insert(line.key);
    for (const std::string& key : voltary::VoltaryConfigKeys()) EXPECT_TRUE(keys.count(key)) << key;

    ASSERT_TRUE(dos::ReadConfigFile(examples + "/dos.conf", lines, missing, error));
    std::set<std::string> seen;
    for (const dos::ConfigLine& line : lines) seen.insert(line.section + "/" + line.key);
    for (const char* key : {"/memory", "/sound", "/delays", "drives/A", "labels/A", "printers/LPT1",
                            "printers/LPT2"}) {
        EXPECT_TRUE(seen.count(key)) << key;
    }
}

}  // namespace
