/*
 * Runs volview in a fresh sandbox against catalogs, summaries and configurations it cannot use,
 * and checks the exit code and exact standard output of each failure. Failures to open or read a
 * file end with code 2. A memory budget that is too small, a broken configuration and the usage
 * text end with code 1. SetUp writes the sample catalogs first, so in each test only the file or
 * setting it changes is missing or broken.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "sample_catalogs.h"

namespace volview_test {
namespace {

class VolviewErrors : public ::testing::Test {
  protected:
    void SetUp() override { WriteSamples(sandbox); }
    // Each test gets its own temporary tree, which is removed when the fixture is destroyed.
    Sandbox sandbox;
};

TEST_F(VolviewErrors, CatalogThatCannotBeOpened) {
    // NONE.DTA is never written, so every report kind, sorted or not, fails at the open and prints
    // only the message, with no header before it.
    for (const char* report : {"/E0", "/E3", "/U", "/D", "/VDISK1", "/A", "/W", "/CX"}) {
        SCOPED_TRACE(report);
        const Result result = sandbox.Run({"/FNONE", report});
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.out, "\nVOLVIEW: Error Opening Catalog File C:\\CAT\\NONE.DTA\n");
    }
    // A drive that is not mapped.
    sandbox.WriteVoltaryConf("catalogDirectory = Q:\\CAT\n");
    // The sandbox's dos.conf maps only drive C, and the message still names the full DOS path
    // built from the configured Q: directory.
    const Result result = sandbox.Run({"/E0"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "\nVOLVIEW: Error Opening Catalog File Q:\\CAT\\VOLTARY.DTA\n");
}

TEST_F(VolviewErrors, SummaryThatCannotBeOpened) {
    // No SORTS.SUM exists, yet the banner, the title and the column line are written before the
    // open fails; two empty lines and the message follow.
    const Result result = sandbox.Run({"/FSORTS", "/S"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(
        WithoutStamps(result.out),
        "\n" + Header("              Disk Summary Report on DATE at TIME", "SORTS   ") +
            " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On\n"
            "\n\nVOLVIEW: Error opening summary file C:\\CAT\\SORTS.SUM\n");
}

// A file whose size promises more than reading it gives: a kernel attribute file reports
// 4096 bytes and reads a few.
TEST_F(VolviewErrors, ShortReads) {
    const std::filesystem::path attribute = "/sys/kernel/uevent_seqnum";
    if (!std::filesystem::exists(attribute)) GTEST_SKIP() << "no " << attribute;
    // The catalog and the summary for /FSHORT both point at the same attribute file, so one setup
    // serves the file reports and /S.
    std::filesystem::create_symlink(attribute, sandbox.Root() + "/c/CAT/SHORT.DTA");
    std::filesystem::create_symlink(attribute, sandbox.Root() + "/c/CAT/SHORT.SUM");

    for (const char* report : {"/E0", "/E6", "/U"}) {
        SCOPED_TRACE(report);
        const Result result = sandbox.Run({"/FSHORT", report});
        EXPECT_EQ(result.code, 2);
        // The sorted report writes its header only after reading, so nothing but the message.
        const std::string header =
            std::string(report) == "/E6"
                ? ""
                : FileReport(std::string(report) == "/E0"
                                 ? "    Listing of Files Matching *.*          on DATE at TIME"
                                 : "  Listing of ALL Unique Files In The Catalog on DATE at TIME",
                             0, {}, "SHORT   ");
        EXPECT_EQ(WithoutStamps(result.out),
                  "\n" + header + "VOLVIEW: Error reading catlalog file.\n");
    }
    // The /E6 run sorts, and it must not leave its work file behind when the read fails.
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() + "/c/SOWRK.$$$"));

    const Result result = sandbox.Run({"/FSHORT", "/S"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(
        WithoutStamps(result.out),
        "\n" + Header("              Disk Summary Report on DATE at TIME", "SHORT   ") +
            " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On\n"
            "\n\nVOLVIEW: Error reading summary file C:\\CAT\\SHORT.SUM\n");
}

TEST_F(VolviewErrors, MemoryBudget) {
    // This is one below the 22000 that the unsorted report needs, so even /E0 stops with the
    // message alone.
    sandbox.WriteDosConf("memory = 21999\n");
    Result result = sandbox.Run({"/E0"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "\nVOLVIEW:  Not enough memory!\n");

    // The read buffer alone is enough for the reports that do not sort...
    sandbox.WriteDosConf("memory = 22000\n");
    result = sandbox.Run({"/FSORTS", "/E0"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(WithoutStamps(result.out),
              "\n" + FileReport("    Listing of Files Matching *.*          on DATE at TIME", 0,
                                kSortsLines[0], "SORTS   "));
    // ... but the sort finds no room for a page.
    result = sandbox.Run({"/FSORTS", "/E1"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "\n\nVOLVIEW: Sort error 3 occurred during the sort phase.\n");
}

TEST_F(VolviewErrors, BrokenConfiguration) {
    sandbox.WriteDosConf("memory = lots\n");
    Result result = sandbox.Run({"/E0"});
    EXPECT_EQ(result.code, 1);
    // rfind at position 0 checks only that the output starts with this prefix; the reason that
    // follows it is not fixed.
    EXPECT_EQ(result.out.rfind("VOLVIEW: dos.conf, line 1, key memory: ", 0), 0u) << result.out;
    // The first newline is the last character, so the message is exactly one line.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;

    sandbox.WriteDosConf("");
    // This 34-character catalog directory is rejected as a configuration error with code 1.
    sandbox.WriteVoltaryConf("catalogDirectory = C:\\A\\DIRECTORY\\NAME\\LONGER\\THAN\\30\n");
    result = sandbox.Run({"/E0"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out.rfind("VOLVIEW: voltary.conf, line 1, key catalogDirectory: ", 0), 0u)
        << result.out;
    // The usage needs no configuration.
    EXPECT_EQ(sandbox.Run({"/X"}).code, 1);
    EXPECT_EQ(sandbox.Run({"/X"}).out.substr(0, 8), "\nUsage: ");
}

}  // namespace
}  // namespace volview_test
