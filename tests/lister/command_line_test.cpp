/*
 * Runs the volview lister in a sandbox holding sample catalogs. Each check compares the exit code,
 * and the output with its date and time stamps removed, against the expected text. The cases cover
 * what brings up the usage text, what leaves nothing to do, and how slashes, blanks, quotes and
 * case split arguments into options. They also show that a later choice replaces an earlier one,
 * how catalog and volume names are cut, and that only 24 options are read.
 */
#include <gtest/gtest.h>

#include "sample_catalogs.h"

namespace volview_test {
namespace {

const std::string kUsage =
    "\n"
    "Usage:  VOLVIEW parameters (each must be separated by a slash or a space)\n"
    "\n"
    "  /Ffilename - Use this file for the catalog (Default is VOLTARY).\n"
    "               NOTE:  No space is allowed between the filename and the /F.\n"
    "  /Px        - Set printer output format to report type x, where x is:\n"
    "               0 - Filenames + Statistics     1 - Filenames + Comments\n"
    "               2 - Filenames + Statistics + Comments\n"
    "  /S         - Show a summary report.\n"
    "  /Vvolume   - Show files for a volume report for the volume label specified.\n"
    "  /Aarchive  - Show files for an archive report for the archive specified.\n"
    "  /Wpattern  - Show files for a DOS wildcard mask based on the pattern given.\n"
    "  /Ccomment  - Show files containing the comment substring specified.\n"
    "  /U         - Show all files that are unique in the catalog file.\n"
    "  /D         - Show all files that have duplicates in the catalog file.\n"
    "  /SIZE      - Use the file size as an additional criteria in generating the\n"
    "               unique/duplicate file reports.\n"
    "  /Ex        - Show everything sorted by x, where x is:\n"
    "               0 - File Name    1 - File Extension  2 - Subdirectory\n"
    "               3 - Volume Name  4 - Archive ID      5 - Comment\n"
    "               6 - Date/Time\n"
    "\n"
    "Note:  When printing everything (/E) sorted by options 1 to 6, some processing\n"
    "       must be carried out before you will see any results on the screen.\n";

const std::string kEverything = "    Listing of Files Matching *.*          on DATE at TIME";

// Builds the long argument lists used by the option limit test.
std::vector<std::string> Repeated(int n, const std::string& argument) {
    return std::vector<std::string>(n, argument);
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class VolviewCommandLine : public ::testing::Test {
  protected:
    void SetUp() override { WriteSamples(sandbox); }

    void Expect(const std::vector<std::string>& arguments, int code, const std::string& out) {
        std::string shown;
        // Brackets around each argument keep any blanks inside it visible in a failure trace.
        for (const std::string& argument : arguments) shown += " [" + argument + "]";
        SCOPED_TRACE(shown);
        const Result result = sandbox.Run(arguments);
        EXPECT_EQ(result.code, code);
        EXPECT_EQ(WithoutStamps(result.out), out);
    }

    Sandbox sandbox;
};

TEST_F(VolviewCommandLine, UsageText) {
    // Unknown letters, report numbers out of range, /F without a name, a blank after the slash and
    // extra letters after an option all bring up the usage. One bad option spoils a line that also
    // holds valid ones.
    const std::vector<std::vector<std::string>> cases = {
        {},           {"/X"},
        {"/E7"},      {"/E"},
        {"/P3"},      {"/SX"},
        {"/UU"},      {"/F"},  // F needs a name right after it
        {"/ S"},               // leading blanks stay
        {"/S", "/X"}, {"/FOTHER", "/E0", "/?"},
    };
    for (const auto& arguments : cases) Expect(arguments, 1, kUsage);
}

TEST_F(VolviewCommandLine, NothingToDo) {
    const std::vector<std::vector<std::string>> cases = {
        {"S", "/P1"},  // the text before the first slash is ignored
        {"S"},        {""}, {"/P1"}, {"/SIZE"}, {"/FSORTS"}, {"/", "//"},
    };
    for (const auto& arguments : cases) Expect(arguments, 1, "VOLVIEW: nothing to do!\n");
    // An empty volume is found out only when the report starts.
    Expect({"/V"}, 1, "\nVOLVIEW: nothing to do!\n");
    Expect({"/V\"\""}, 1, "\nVOLVIEW: nothing to do!\n");
}

TEST_F(VolviewCommandLine, SlashesBlanksAndCase) {
    const std::string summary =
        "\n" + Header("              Disk Summary Report on DATE at TIME") +
        " Disk Volume | Disk Size |# Files| Space Used | Free Bytes |%Slack|Cataloged On\n\n"
        " DISK1          1,457,664      12      200,000    1,213,952  17.94  Jan  5,1990\n"
        " EMPTY            362,496       0            0      362,496   0.00  Nov 30,2001\n";
    // Options may share one argument or be split across several, in either case, with trailing
    // blanks, text before the first slash, or doubled slashes.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"/S/P1"}, {"/S", "/P1"}, {"/s", "/p1"}, {"/S   "}, {"x/S"}, {"//S//"}})
        Expect(arguments, 0, summary);
    const std::string everything = "\n" + FileReport(kEverything, 1, kMainLines[1]);
    Expect({"/e0/p1"}, 0, everything);
    Expect({"/E0 /P1"}, 0, everything);
}

TEST_F(VolviewCommandLine, LastChoiceWins) {
    // Of /S and /E0 the later report wins, and printer format 2 is replaced by 1 even with another
    // option in between.
    Expect({"/S", "/E0"}, 0, "\n" + FileReport(kEverything, 0, kMainLines[0]));
    Expect({"/P2", "/E0", "/P1"}, 0, "\n" + FileReport(kEverything, 1, kMainLines[1]));
    // /V, /A and /W each choose a report, and only the last one, /WZED, is run.
    Expect({"/VDISK1", "/AXYZ", "/WZED"}, 0,
           "\n" + FileReport("    Listing of Files Matching ZED.*        on DATE at TIME", 0,
                             {kMainLines[0][kZed]}));
    // A missing catalog named first does no harm, because only the last /F is opened.
    Expect({"/FNOSUCH", "/FSORTS", "/E0"}, 0,
           "\n" + FileReport(kEverything, 0, kSortsLines[0], "SORTS   "));
}

TEST_F(VolviewCommandLine, ValuesKeepBlanksAndLoseQuotes) {
    const std::string myDisk =
        "\n" + FileReport("    Listing of Files On Volume MY DISK     on DATE at TIME", 0,
                          {kMainLines[0][kNotes], kMainLines[0][kPkz]});
    Expect({"/V\"MY DISK\""}, 0, myDisk);
    // Arguments are joined with a blank, so the two arguments read as volume MY DISK. Quotes
    // inside a value are removed wherever they sit.
    Expect({"/VMY", "DISK"}, 0, myDisk);
    Expect({"/Vmy\" \"disk"}, 0, myDisk);
    // VOL2 is the volume OL2.
    Expect({"/VOL2"}, 0,
           "\n" + FileReport("    Listing of Files On Volume OL2         on DATE at TIME", 0,
                             {kMainLines[0][kZed]}));
    // The name must follow /F directly: the blank becomes part of it.
    Expect({"/F", "SORTS", "/E0"}, 2,
           "\nVOLVIEW: Error Opening Catalog File C:\\CAT\\ SORTS.DTA\n");
    Expect({"/F\"SORTS\"", "/E0"}, 0,
           "\n" + FileReport(kEverything, 0, kSortsLines[0], "SORTS   "));
    // Names are cut to 8 characters, volumes to 11.
    sandbox.Write("c/CAT/SORTSXYZ.DTA", CatalogBytes(kSorts));
    // SORTSXYZW is cut to the 8 characters SORTSXYZ, the file written just above.
    Expect({"/FSORTSXYZW", "/E0"}, 0,
           "\n" + FileReport(kEverything, 0, kSortsLines[0], "SORTSXYZ"));
    // MY DISK EXTRA is cut to the 11 characters MY DISK EXT, a volume that has no files.
    Expect({"/VMY DISK EXTRA", "/P1"}, 0,
           "\n" + FileReport("    Listing of Files On Volume MY DISK EXT on DATE at TIME", 1, {}));
}

// With 22 /P1 plus /E0 and /P2 there are 24 options, and format 2 applies. One more /P1 pushes /E0
// and /P2 past the 24th slash, and the run-on text "E0  P2" is no option. "E/0" instead collapses
// into a valid E0 and keeps format 1.
TEST_F(VolviewCommandLine, AtMostTwentyFourOptions) {
    // 24 options: the last two are taken as they are.
    Expect(Joined(Repeated(22, "/P1"), {"/E0", "/P2"}), 0,
           "\n" + FileReport(kEverything, 2, kMainLines[2]));
    // After the 24th slash the slashes are dropped: "E0  P2" is no option.
    Expect(Joined(Repeated(23, "/P1"), {"/E0", "/P2"}), 1, kUsage);
    // ... and "E/0" runs on into "E0".
    Expect(Joined(Repeated(23, "/P1"), {"/E/0"}), 0,
           "\n" + FileReport(kEverything, 1, kMainLines[1]));
}

}  // namespace
}  // namespace volview_test
