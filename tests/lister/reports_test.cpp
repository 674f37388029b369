/*
 * Checks each volview report against an exact expected text. The reports covered are file listings
 * filtered by volume, archive, wildcard and comment, the three printer formats, sorts on every
 * key, unique and duplicate listings, the volume summary and UTF-8 output. Expected text is built
 * by FileReport and Header, and WithoutStamps replaces the run's date and time so the comparison
 * does not depend on the clock. Most tests use the catalogs WriteSamples puts in C:\CAT; a few
 * write their own catalog and select it with /F.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sample_catalogs.h"

namespace volview_test {
namespace {

// Returns the lines at the given indexes, in the order given, so a test can state which records a
// report lists and in what order; each index must lie inside lines.
std::vector<std::string> Pick(const std::vector<std::string>& lines, std::vector<int> which) {
    std::vector<std::string> picked;
    for (const int i : which) picked.push_back(lines[i]);
    return picked;
}

class VolviewReports : public ::testing::Test {
  protected:
    void SetUp() override { WriteSamples(sandbox); }

    // Expects exit code 0 and, after stamp removal, an empty line followed by exactly the expected
    // report.
    void ExpectReport(const std::vector<std::string>& arguments, const std::string& expected) {
        const Result result = sandbox.Run(arguments);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(WithoutStamps(result.out), "\n" + expected);
    }

    Sandbox sandbox;
};

TEST_F(VolviewReports, FileReportsInCatalogOrder) {
    const auto& p0 = kMainLines[0];
    // /V takes the rest of the argument as the volume pattern, so /VOL2 asks for OL2. DISK?
    // matches exactly the records on DISK1, DISK2 and DISK3, which are DOC and the three GAME
    // records.
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{"/E0"}, FileReport("    Listing of Files Matching *.*          on DATE at TIME", 0, p0)},
        // The value is matched without trailing blanks; the title pads it to 11.
        {{"/VDISK?"},
         FileReport("    Listing of Files On Volume DISK?       on DATE at TIME", 0,
                    Pick(p0, {kDoc, kGame1, kGame2, kGame3}))},
        {{"/VOL2"},
         FileReport("    Listing of Files On Volume OL2         on DATE at TIME", 0, {p0[kZed]})},
        {{"/VNOSUCH"},
         FileReport("    Listing of Files On Volume NOSUCH      on DATE at TIME", 0, {})},
        // An empty archive value lists every record that lies in no archive.
        {{"/A"},
         FileReport("     Listing of Files In Archive ........ on DATE at TIME", 0,
                    Pick(p0, {kDoc, kGame1, kGame2, kGame3, kPkz, kZed}))},
        {{"/APKZ"},
         FileReport("     Listing of Files In Archive PKZ      on DATE at TIME", 0, {p0[kNotes]})},
        // DOC becomes DOC.*; an empty value *.*.
        {{"/WDOC"},
         FileReport("    Listing of Files Matching DOC.*        on DATE at TIME", 0, {p0[kDoc]})},
        {{"/W*.EXE"},
         FileReport("    Listing of Files Matching *.EXE        on DATE at TIME", 0,
                    Pick(p0, {kGame1, kGame2, kGame3}))},
        {{"/W"}, FileReport("    Listing of Files Matching *.*          on DATE at TIME", 0, p0)},
        // A value of 12 characters without a point gets ".*" too; the title shows 12.
        {{"/WABCDEFGHIJKL"},
         FileReport("    Listing of Files Matching ABCDEFGHIJKL on DATE at TIME", 0, {})},
        // The comment report writes the upper-cased comment and its stamp has no time.
        {{"/CME", "/P1"},
         FileReport("Files For Comments Containing ME                             on DATE", 1,
                    {"\\            DOC     .TXT DISK1       ........  READ ME",
                     "\\GAMES       GAME    .EXE DISK2       ........  THE GAME"})},
        {{"/C"},
         FileReport("Files For Comments Containing                                on DATE", 0, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        ExpectReport(c.arguments, c.expected);
    }
}

TEST_F(VolviewReports, EachPrinterFormat) {
    // Printer format n selects kColumnHeader[n] and the line layout kMainLines[n], with the same
    // records in catalog order.
    for (int format = 0; format < 3; ++format) {
        SCOPED_TRACE(format);
        ExpectReport({"/E0", "/P" + std::to_string(format)},
                     FileReport("    Listing of Files Matching *.*          on DATE at TIME",
                                format, kMainLines[format]));
    }
}

TEST_F(VolviewReports, SortedByEachKey) {
    const struct {
        const char* option;
        std::string title;
        std::vector<int> order;
    } cases[] = {
        {"/E1",
         "    Listing of ALL Files By File Extension",
         {kDelta, kCharlie, kBravo, kAlpha, kEcho}},
        {"/E2",
         "     Listing of ALL Files By Subdirectory",
         {kCharlie, kAlpha, kEcho, kDelta, kBravo}},
        {"/E3",
         "      Listing of ALL Files By Volume ID",
         {kBravo, kDelta, kCharlie, kEcho, kAlpha}},
        // Archive and name are joined as they are: SRC+BRAVO before SR+DELTA.
        {"/E4",
         "       Listing of ALL Files By Archive ID",
         {kAlpha, kCharlie, kEcho, kBravo, kDelta}},
        {"/E5",
         "        Listing of ALL Files By Comment",
         {kBravo, kCharlie, kEcho, kDelta, kAlpha}},
        // 31 December 2022, 1 January 2023 and a date in 2044 in time order.
        {"/E6",
         "       Listing of ALL Files By Date/Time",
         {kDelta, kBravo, kCharlie, kAlpha, kEcho}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        ExpectReport(
            {"/FSORTS", c.option, "/P2"},
            FileReport(c.title + " on DATE at TIME", 2, Pick(kSortsLines[2], c.order), "SORTS   "));
    }
    // The sort's work file in the directory of drive C must be gone after every sorted report.
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() + "/c/SOWRK.$$$"));
}

TEST_F(VolviewReports, UniqueAndDuplicates) {
    const auto& p0 = kMainLines[0];
    const std::string unique = "  Listing of ALL Unique Files In The Catalog on DATE at TIME";
    const std::string duplicates = "Listing of ALL Duplicate Files In The Catalog on DATE at TIME";
    // /U keeps the records whose name.ext appears once in the catalog and /D those whose name
    // repeats. /SIZE adds the size to that comparison, and it may come before or after the other
    // option.
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        // ZED, the last record, is unique and comes last.
        {{"/U"}, FileReport(unique, 0, Pick(p0, {kDoc, kNotes, kPkz, kZed}))},
        {{"/D"}, FileReport(duplicates, 0, Pick(p0, {kGame1, kGame2, kGame3}))},
        // With sizes, the third GAME.EXE (99,999 bytes) stands alone.
        {{"/U", "/SIZE"}, FileReport(unique, 0, Pick(p0, {kDoc, kGame3, kNotes, kPkz, kZed}))},
        {{"/SIZE", "/D"}, FileReport(duplicates, 0, Pick(p0, {kGame1, kGame2}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        ExpectReport(c.arguments, c.expected);
    }
}

// Members of the kinds read through libarchive carry the codes 240 to 247, whose texts
// the listing shows in the Attr column, also when sorted by archive.
TEST_F(VolviewReports, CodesOfTodaysArchiveKinds) {
    const struct {
        const char* name;
        std::uint8_t code;
        const char* text;
    } kinds[] = {{"A       .TAR", 240, "*TAR"}, {"B       .TGZ", 241, "*TGZ"},
                 {"C       .GZ ", 242, "*GZ "}, {"D       .BZ2", 243, "*BZ2"},
                 {"E       .XZ ", 244, "*XZ "}, {"F       .7Z ", 245, "*7Z "},
                 {"G       .RAR", 246, "*RAR"}, {"H       .CAB", 247, "*CAB"}};
    std::vector<Rec> records;
    std::vector<std::string> lines;
    for (const auto& k : kinds) {
        // Archive names in the reverse order of the member names.
        const std::string archive(1, static_cast<char>('Z' - records.size()));
        // Each member has size 1, the same stamp, a kind code from 240 to 247 and an empty
        // comment; its expected line ends with that code's text in the Attr column.
        records.push_back({k.name, "\\            ", "TODAY      ", archive, 1,
                           Packed(2024, 6, 15, 10, 20, 30), k.code, ""});
        lines.push_back("\\          " + std::string(k.name) + " TODAY       " + archive +
                        "                  1 Jun 15,2024 10:20 " + k.text);
    }
    sandbox.Write("c/CAT/TODAY.DTA", CatalogBytes(records));
    ExpectReport({"/FTODAY", "/E0"},
                 FileReport("    Listing of Files Matching *.*          on DATE at TIME", 0, lines,
                            "TODAY   "));
    // Archive names run from Z down to S while member names run from A up to H, so sorting by
    // archive yields exactly the reversed list.
    std::reverse(lines.begin(), lines.end());
    ExpectReport({"/FTODAY", "/E4"},
                 FileReport("       Listing of ALL Files By Archive ID on DATE at TIME", 0, lines,
                            "TODAY   "));
}

TEST_F(VolviewReports, Summary) {
    // 17.94 agrees with the slack over the space taken: (1,457,664 − 1,213,952 − 200,000) /
    // (1,457,664 − 1,213,952) = 43,712 / 243,712. EMPTY, with nothing taken, shows 0.00.
    const std::string expected =
        Header("              Disk Summary Report on DATE at TIME") +
        " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On\n\n"
        " DISK1          1,457,664      12      200,000    1,213,952  17.94  Jan  5,1990\n"
        " EMPTY            362,496       0            0      362,496   0.00  Nov 30,2001\n";
    ExpectReport({"/S"}, expected);
    // Bytes that make no whole record at the end are not a volume.
    sandbox.Write(
        "c/CAT/VOLTARY.SUM",
        SummaryBytes({{"DISK1", Packed(1990, 1, 5, 0, 0, 0), 1457664, 200000, 12, 1213952},
                      {"EMPTY", Packed(2001, 11, 30, 0, 0, 0), 362496, 0, 0, 362496}}) +
            "PARTIAL");
    // The seven trailing bytes are less than one 30-byte record, so the output equals that of the
    // file without them.
    ExpectReport({"/S"}, expected);
}

// A summary file read in blocks gives the rows that its halves give, one after the other.
TEST_F(VolviewReports, SummaryOfManyVolumes) {
    std::vector<Volume> volumes;
    // The 1000 volumes are labelled V1000 to V1999 and make 30,000 bytes before the partial tail.
    // Dates and counts vary so the rows differ, and v % 200 keeps each file count within the
    // 16-bit field.
    for (int v = 0; v < 1000; ++v) {
        volumes.push_back({"V" + std::to_string(1000 + v),
                           Packed(1990 + v % 30, 1 + v % 12, 1, 0, 0, 0), 1457664, v * 1000,
                           static_cast<std::int16_t>(v % 200), 1000000 - v});
    }
    // Writes the volumes as a summary under the given name with a partial record appended, runs /S
    // on it, and returns the text from the first row on. Every label starts with V1, and no header
    // line contains " V1"; if no row is found, the result is empty.
    const auto rows = [&](const std::vector<Volume>& part, const std::string& name) {
        sandbox.Write("c/CAT/" + name + ".SUM", SummaryBytes(part) + "PARTIAL");
        const Result result = sandbox.Run({"/F" + name, "/S"});
        EXPECT_EQ(result.code, 0);
        const std::string text = WithoutStamps(result.out);
        const std::size_t first = text.find(" V1");
        return first == std::string::npos ? std::string() : text.substr(first);
    };
    const std::string all = rows(volumes, "ALL");
    // The split at 600 puts 18,000 record bytes in FRONT and 12,000 in BACK; their rows, joined,
    // must equal the rows of ALL.
    const std::string front =
        rows(std::vector<Volume>(volumes.begin(), volumes.begin() + 600), "FRONT");
    const std::string back =
        rows(std::vector<Volume>(volumes.begin() + 600, volumes.end()), "BACK");
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1000);
    EXPECT_EQ(all, front + back);
}

// Zero-byte catalog and summary files are not errors: each report, sorted or not, prints its
// headers, no lines, and exits with 0.
TEST_F(VolviewReports, EmptyCatalogAndSummary) {
    sandbox.Write("c/CAT/EMPTY.DTA", "");
    sandbox.Write("c/CAT/EMPTY.SUM", "");
    ExpectReport(
        {"/FEMPTY", "/E3"},
        FileReport("      Listing of ALL Files By Volume ID on DATE at TIME", 0, {}, "EMPTY   "));
    ExpectReport({"/FEMPTY", "/U"},
                 FileReport("  Listing of ALL Unique Files In The Catalog on DATE at TIME", 0, {},
                            "EMPTY   "));
    ExpectReport({"/FEMPTY", "/S"},
                 Header("              Disk Summary Report on DATE at TIME", "EMPTY   ") +
                     " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged "
                     "On\n\n");
}

TEST_F(VolviewReports, CatalogDirectoryFromConfiguration) {
    const std::string expected =
        FileReport("    Listing of Files Matching *.*          on DATE at TIME", 0, kMainLines[0]);
    // A trailing backslash and a path without a drive both reach the same C:\CAT as the default
    // configuration.
    sandbox.WriteVoltaryConf("catalogDirectory = C:\\CAT\\\n");
    ExpectReport({"/E0"}, expected);
    sandbox.WriteVoltaryConf("catalogDirectory = \\CAT\n");
    ExpectReport({"/E0"}, expected);
    // Empty: the current directory.
    sandbox.WriteVoltaryConf("");
    // With no catalogDirectory, the catalog comes from the working directory. Run sets that to the
    // sandbox's c directory, the host side of drive C, and a one-record catalog there shows which
    // file was read.
    sandbox.Write("c/VOLTARY.DTA", CatalogBytes({kMain[kZed]}));
    ExpectReport({"/E0"}, FileReport("    Listing of Files Matching *.*          on DATE at TIME",
                                     0, {kMainLines[0][kZed]}));
}

// In a UTF-8 locale the report leaves as UTF-8, one character for each code page 437 byte,
// so its columns stay where they are; in the C locale the bytes go out as they are stored.
TEST_F(VolviewReports, UtfEightOutputInAUtfEightLocale) {
    const Rec accented{"SM\x99RG   .TXT",
                       "\\            ",
                       "DISK1      ",
                       "........",
                       5,
                       Packed(1994, 3, 15, 10, 30, 0),
                       0x20,
                       "Bj\x94rk \x8E\x8F\x99 \xC9\xCD\xBB"};
    sandbox.Write("c/CAT/ACCENT.DTA", CatalogBytes({accented}));
    // LC_ALL=C passes the stored bytes through unchanged, while C.UTF-8 converts them. Both runs
    // use /P2, so the name, the comment and every column appear.
    const Result bytes = sandbox.Run({"/FACCENT", "/P2", "/E0"}, "c", "C");
    const Result utf8 = sandbox.Run({"/FACCENT", "/P2", "/E0"}, "c", "C.UTF-8");
    ASSERT_EQ(bytes.code, 0);
    ASSERT_EQ(utf8.code, 0);
    EXPECT_NE(bytes.out.find("SM\x99RG   .TXT"), std::string::npos) << bytes.out;
    EXPECT_NE(bytes.out.find("Bj\x94rk \x8E\x8F\x99 \xC9\xCD\xBB"), std::string::npos);
    EXPECT_NE(utf8.out.find("SMÖRG   .TXT"), std::string::npos) << utf8.out;
    EXPECT_NE(utf8.out.find("Björk ÄÅÖ ╔═╗"), std::string::npos) << utf8.out;

    // Line by line, as many characters as the stored report has bytes.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        std::size_t start = 0;
        // Splits on newlines and drops any text after the last one; every report ends with a
        // newline.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            split.push_back(text.substr(start, end - start));
        return split;
    };
    const std::vector<std::string> stored = lines(WithoutStamps(bytes.out));
    const std::vector<std::string> shown = lines(WithoutStamps(utf8.out));
    ASSERT_EQ(shown.size(), stored.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::size_t characters = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the
        // number of characters; each converted line must have as many characters as the stored
        // line has bytes.
        for (const char c : shown[i]) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(characters, stored[i].size()) << shown[i];
    }
}

}  // namespace
}  // namespace volview_test
