// The manual pages as built: clean for Debian's checkers (man --warnings, lexgrog), and
// complete where the programs and the configuration reader can tell.
#include <gtest/gtest.h>

#include <string>

#include "common/voltary_config.h"
#include "install/programs.h"
#include "install/run_command.h"

namespace {

using install_test::Quote;
using install_test::Result;
using install_test::Shell;

// Pages are read from the build tree, not from an installed copy.
const std::string kManDir = BUILD_DIR "/man/";

// The trailing " - " ties each name to the description that follows it in the NAME section.
struct Page {
    const char* file;
    const char* names;  // what lexgrog finds in NAME
};

const Page kPages[] = {
    {"voltary.1", "voltary - "}, {"volview.1", "volview - "},   {"qm.1", "qm - "},
    {"qmsetup.1", "qmsetup - "}, {"dos.conf.5", "dos.conf - "},
};

// The page as a reader sees it, in plain text.
std::string Rendered(const std::string& file) {
    // MANWIDTH fixes the width and col -b strips the overstrike backspaces, so searches see plain
    // words. The -l option reads the file itself instead of searching the manual path.
    return Shell("MANWIDTH=80 MAN_KEEP_FORMATTING= man -E UTF-8 -l " + Quote(kManDir + file) +
                 " | col -b")
        .out;
}

class ManPages : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!install_test::Have("man") || !install_test::Have("lexgrog")) {
            // Skipping instead of failing lets the suite pass on systems without these tools.
            GTEST_SKIP() << "man-db is not installed";
        }
    }
};

TEST_F(ManPages, PassTheCheckers) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.file);
        // The rendered text is thrown away; only the exit code and anything man prints on stderr
        // count.
        const Result warnings = Shell("MANWIDTH=80 man --warnings -E UTF-8 -l " +
                                      Quote(kManDir + page.file) + " >/dev/null");
        EXPECT_EQ(warnings.code, 0);
        EXPECT_EQ(warnings.err, "");
        const Result names = Shell("lexgrog " + Quote(kManDir + page.file));
        EXPECT_EQ(names.code, 0) << names.out << names.err;
        EXPECT_NE(names.out.find(page.names), std::string::npos) << names.out;
    }
    // dos.conf.5 also names voltary.conf in its NAME section, so one page serves both
    // configuration files.
    EXPECT_NE(Shell("lexgrog " + Quote(kManDir + "dos.conf.5")).out.find("voltary.conf - "),
              std::string::npos);
}

// The checker itself must see a fault, or the test above proves nothing.
TEST_F(ManPages, TheCheckerReportsABrokenPage) {
    testing_support::TempDir dir("man");
    const std::string page = dir.str() + "/broken.1";
    // The page calls an undefined macro. The doubled backslashes survive both C++ and shell
    // quoting, so printf writes \- into the page.
    Shell("printf '.TH BROKEN 1\\n.SH NAME\\nbroken \\\\- a page\\n.NOSUCHMACRO\\n' > " +
          Quote(page));
    EXPECT_NE(Shell("man --warnings -E UTF-8 -l " + Quote(page) + " >/dev/null").err, "");
}

TEST_F(ManPages, CarryTheVersionAndEveryKeyOfVoltaryConf) {
    for (const Page& page : kPages) {
        EXPECT_NE(Rendered(page.file).find("voltary " VOLTARY_VERSION), std::string::npos)
            << page.file;
    }
    const std::string conf = Rendered("dos.conf.5");
    // Every key the reader accepts must appear in dos.conf.5, so each new key needs documenting
    // there.
    for (const std::string& key : voltary::VoltaryConfigKeys()) {
        EXPECT_NE(conf.find(key), std::string::npos) << key;
    }
    for (const char* part : {"[drives]", "[labels]", "[printers]", "memory", "sound", "delays",
                             "Ctrl-F4", "disk1.img disk2.img", "*.img", "DOSDRIVE_A"}) {
        EXPECT_NE(conf.find(part), std::string::npos) << part;
    }
}

TEST_F(ManPages, NameWhatHelpNames) {
    for (const install_test::Program& program : install_test::Programs()) {
        // Each program's page must name the same options and files as its --help, both taken from
        // the shared Programs table.
        const std::string text = Rendered(program.name + ".1");
        for (const std::string& mention : program.mentions) {
            EXPECT_NE(text.find(mention), std::string::npos) << program.name << ": " << mention;
        }
        EXPECT_NE(text.find("--help"), std::string::npos) << program.name;
        EXPECT_NE(text.find("--version"), std::string::npos) << program.name;
    }
}

}  // namespace
