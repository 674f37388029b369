// Report destinations and output: the destination menu, the file name dialog, the
// printer set-up and reset texts, page breaks and page headers.
#include "cataloguer/ui/report_output.h"

#include <gtest/gtest.h>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/ui/report_destination.h"
#include "common/report_titles.h"
#include "common/text_forms.h"

namespace voltary::shell_test {
namespace {

using ShellReports = ShellTest;

// ChooseDestination waits for a key the script lacks and throws, which leaves the menu drawn for
// inspection. The item-2 check covers its five key-box cells.
TEST_F(ShellReports, DestinationMenuScreen) {
    Cataloguer& cataloguer = Ready();
    EXPECT_THROW(ChooseDestination(cataloguer), dos::ScriptExhausted);
    EXPECT_EQ(Text(7, 8, 74),
              " * * *   S E L E C T   R E P O R T   D E S T I N A T I O N   * * * ");
    EXPECT_TRUE(AllIn(8, 7, 67, Attr(0, 6)));
    const struct {
        int row;
        const char* text;
    } entries[] = {{11, "► 1 ◄  SCREEN"},
                   {13, "  2    LPT1"},
                   {15, "  3    LPT2"},
                   {17, "  4    DISK"},
                   {19, " Esc   Abort This Report"}};
    for (const auto& entry : entries) EXPECT_EQ(Shown(29, entry.row, entry.text), entry.text);
    EXPECT_TRUE(AllIn(29, 13, 5, Attr(0, 2)));
    EXPECT_EQ(Text(22, 3, 78),
              "Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option");
}

// Results are 1 to 4 for the items and 0 for Esc. "x" and "5" are ignored, while "3" picks item 3
// at once. Up from 1 wraps to the Esc entry, five Downs come round to 1, and Left and Right move
// like Up and Down. KeysLeft checks that each call uses exactly its own keys, because the
// cataloguer is shared across cases.
TEST_F(ShellReports, DestinationMenuKeys) {
    using namespace dos::keys;
    const struct {
        std::vector<dos::Key> keys;
        int result;
    } cases[] = {
        {{kEnter}, 1},
        {Typed("4"), 4},
        {{Typed("x")[0], Typed("5")[0], Typed("3")[0]}, 3},
        {{kEsc}, 0},
        {{Ext(kDown), Ext(kDown), kEnter}, 3},
        {{Ext(kRight), kEnter}, 2},
        {{Ext(kUp), kEnter}, 0},  // 1 wraps to 5: Esc
        {{Ext(kUp), Ext(kDown), Ext(kLeft), Ext(kLeft), kEnter}, 4},
        {{Ext(kDown), Ext(kDown), Ext(kDown), Ext(kDown), Ext(kDown), kEnter}, 1},
    };
    Cataloguer& cataloguer = Ready();
    for (const auto& test : cases) {
        Keys(test.keys);
        EXPECT_EQ(ChooseDestination(cataloguer), test.result) << test.keys.size();
        EXPECT_EQ(t.headless.KeysLeft(), 0u);
    }
}

// The proposed name is the active catalog plus ".LST", in a 32-cell field: 9 characters and 23
// blanks. Enter accepts it and creates the file.
TEST_F(ShellReports, FileNameDialogProposesTheListingFile) {
    Cataloguer& cataloguer = Ready();
    cataloguer.settings.activeCatalog = "GAMES";
    dos::File file;
    EXPECT_THROW(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file),
                 dos::ScriptExhausted);
    EXPECT_EQ(Shown(12, 14, "Enter Output File Name ==>"), "Enter Output File Name ==>");
    EXPECT_TRUE(AllIn(12, 14, 26, Attr(2, 0)));
    EXPECT_EQ(Text(14, 39, 70), "GAMES.LST" + std::string(23, ' '));
    EXPECT_TRUE(AllIn(39, 14, 32, Attr(0, 7)));
    EXPECT_EQ(Shown(32, 22, "Hit <Esc> To Abort"), "Hit <Esc> To Abort");
    EXPECT_TRUE(AllIn(32, 22, 4, Attr(6, 0)));
    EXPECT_TRUE(AllIn(36, 22, 5, Attr(14, 0)));

    Keys(kEnter);
    EXPECT_TRUE(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(Exists("GAMES.LST"));
}

// "C:\CATALOGS\OF\MY\DISKS\" is 24 characters, and with "ARCHIVES" it reaches the 32 the field
// holds, so ".LST" is cut off.
TEST_F(ShellReports, TheProposedNameIsCutTo32Characters) {
    std::filesystem::create_directories(HostPath("CATALOGS/OF/MY/DISKS"));
    Cataloguer& cataloguer = Ready();
    cataloguer.config.catalogDirectory = "C:\\CATALOGS\\OF\\MY\\DISKS\\";
    cataloguer.settings.activeCatalog = "ARCHIVES";
    dos::File file;
    EXPECT_THROW(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file),
                 dos::ScriptExhausted);
    EXPECT_EQ(Text(14, 39, 70), "C:\\CATALOGS\\OF\\MY\\DISKS\\ARCHIVES");
}

// The rows of the work window from `from` to `to` (full screen), joined by blanks, for a
// message that may wrap anywhere.
std::string JoinedRows(const ShellTest& test, int from, int to) {
    // Joins columns 2 to 79 of each row with a blank between rows. A blank is kept only after a
    // non-blank, so leading blanks go and runs collapse: "  ab   cd " becomes "ab cd ".
    std::string text;
    for (int row = from; row <= to; ++row) text += test.Text(row, 2, 79) + " ";
    std::string joined;
    for (char cataloguer : text) {
        if (cataloguer != ' ' || (!joined.empty() && joined.back() != ' ')) joined += cataloguer;
    }
    return joined;
}

// A print command that fails: what it said to its standard error is in the message at the
// end of the report, which waits for a key and then leaves the screen as it was.
TEST_F(ShellReports, AFailingPrintCommandIsToldWhenTheReportEnds) {
    // The LPT1 entry starts with a bar, and the message quotes the command from "echo" on. The
    // command writes to standard error and exits with 1.
    t.printers = dos::Printers({"|echo 'lpr: Error - No default destination.' >&2; exit 1", "x"});
    // The first pass catches the message while it waits. The second gives a key and checks that
    // text and colours match the snapshot taken before EndReport.
    for (const bool keyGiven : {false, true}) {
        Cataloguer& cataloguer = Ready();
        cataloguer.settings.reportLocation = kToLpt1;
        ReportOutput out;
        ASSERT_TRUE(OpenReportOutput(cataloguer, cataloguer.settings, out));
        BeginReport(cataloguer, out);
        ReportLine(out, "a line of the report");
        // Puts known text on screen so that its restoration can be seen.
        WriteIn(cataloguer, 3, 3, cataloguer.config.colourList, "what the report shows");
        const std::vector<std::string> rows = t.headless.Rows();
        const std::vector<std::string> attributes = t.headless.AttrRows();
        if (!keyGiven) {
            EXPECT_THROW(EndReport(cataloguer, out), dos::ScriptExhausted);
            EXPECT_EQ(Shown(6, 11, "This Report Was Not Printed:"), "This Report Was Not Printed:");
            const std::string message = JoinedRows(*this, 13, 16);
            EXPECT_NE(message.find("LPT1: \"echo "), std::string::npos) << message;
            EXPECT_NE(message.find("failed with exit code 1: lpr: Error - No default destination."),
                      std::string::npos)
                << message;
            EXPECT_EQ(Shown(19, 19, ">>>>>    Hit Any Key To Continue    <<<<<"),
                      ">>>>>    Hit Any Key To Continue    <<<<<");
            EXPECT_TRUE(Beeped(800, 250));
            continue;
        }
        Keys(Typed(" "));
        EndReport(cataloguer, out);
        EXPECT_EQ(t.headless.Rows(), rows);
        EXPECT_EQ(t.headless.AttrRows(), attributes);
    }
}

// A printer file that cannot be opened is told before the report, which is then not run,
// instead of ending the program with a run-time error.
TEST_F(ShellReports, APrinterFileThatCannotBeOpenedIsToldAndTheReportIsNotRun) {
    // The directory does not exist, so opening the printer file fails with "No such file or
    // directory" before any report line.
    const std::string missing = (t.root.path() / "missing" / "dir" / "lpt2.out").string();
    t.printers = dos::Printers({"x", missing});
    for (const bool keyGiven : {false, true}) {
        Cataloguer& cataloguer = Ready();
        cataloguer.settings.reportLocation = kToLpt2;
        ClearWorkWindow(cataloguer);
        WriteIn(cataloguer, 3, 3, cataloguer.config.colourList, "what was there before");
        const std::vector<std::string> rows = t.headless.Rows();
        ReportOutput out;
        if (!keyGiven) {
            EXPECT_THROW(OpenReportOutput(cataloguer, cataloguer.settings, out),
                         dos::ScriptExhausted);
            EXPECT_EQ(Shown(6, 11, "This Report Cannot Be Printed:"),
                      "This Report Cannot Be Printed:");
            const std::string message = JoinedRows(*this, 13, 16);
            EXPECT_NE(message.find("LPT2: cannot open \""), std::string::npos) << message;
            EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
            continue;
        }
        Keys(Typed(" "));
        // With the key given, the open reports failure, no printer is kept, and the screen is as
        // it was.
        EXPECT_FALSE(OpenReportOutput(cataloguer, cataloguer.settings, out));
        EXPECT_EQ(out.printer, nullptr);
        EXPECT_EQ(t.headless.Rows(), rows);
    }
}

// Esc returns false without creating the proposed file.
TEST_F(ShellReports, EscInTheFileNameDialogLeavesNoFile) {
    Cataloguer& cataloguer = Ready();
    Keys(kEsc);
    dos::File file;
    EXPECT_FALSE(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(Exists("VOLTARY.LST"));
}

// typeOldName enters old.lst in the dialog. The first pass stops at the overwrite question with a
// 1000 Hz beep.
TEST_F(ShellReports, AnExistingFileIsOverwrittenOnlyAfterYes) {
    WriteFile("OLD.LST", 10, 'x');
    Cataloguer& cataloguer = Ready();
    dos::File file;
    const auto typeOldName = [this] {
        Keys(Ext(dos::keys::kCtrlEnd));
        Keys(Typed("old.lst"));
        Keys(kEnter);
    };
    typeOldName();
    EXPECT_THROW(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file),
                 dos::ScriptExhausted);
    EXPECT_EQ(Shown(15, 17, "This File Already Exists... Overwrite It? <Y/N>"),
              "This File Already Exists... Overwrite It? <Y/N>");
    EXPECT_TRUE(AllIn(15, 17, 42, Attr(2, 0)));
    EXPECT_TRUE(AllIn(57, 17, 5, Attr(14, 0)));
    EXPECT_EQ(Tones().back(), (dos::RecordingSound::Tone{1000, 250}));

    // No asks again, with the name entered.
    typeOldName();
    Keys(Typed("n"));
    EXPECT_THROW(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file),
                 dos::ScriptExhausted);
    EXPECT_EQ(Text(14, 39, 45), "OLD.LST");
    EXPECT_EQ(Text(17, 15, 20), "      ");
    EXPECT_EQ(ReadFile("OLD.LST"), std::string(10, 'x'));

    // "y" adds YES to the question and truncates the file to empty.
    typeOldName();
    Keys(Typed("y"));
    EXPECT_TRUE(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file));
    EXPECT_EQ(Shown(15, 17, "This File Already Exists... Overwrite It? <Y/N> YES"),
              "This File Already Exists... Overwrite It? <Y/N> YES");
    EXPECT_EQ(ReadFile("OLD.LST"), "");
}

// An uncreatable path shows its error for one 2000 ms wait with one beep, then asks for a name
// again. Esc then ends with false.
TEST_F(ShellReports, AFileThatCannotBeCreatedIsAskedForAgain) {
    Cataloguer& cataloguer = Ready();
    dos::File file;
    Keys(Ext(dos::keys::kCtrlEnd));
    Keys(Typed("NODIR\\X.LST"));
    Keys(kEnter);
    Keys(kEsc);
    EXPECT_FALSE(OpenReportFile(cataloguer, cataloguer.settings.activeCatalog, file));
    ASSERT_EQ(delays.screens.size(), 1u);
    EXPECT_EQ(delays.screens[0][16].substr(14, 52),
              "Cannot Open This File For Output... Please Try Again");
    EXPECT_EQ(delays.waits, std::vector<int>{2000});
    EXPECT_EQ(Tones(), (std::vector<dos::RecordingSound::Tone>{{1000, 250}}));
}

// A header is due at item 1 and at each 1 + k × linesPerPage, such as 59 and 117 for 58, or every
// item for 1. A value of 0 gives only the header before item 1.
TEST(ShellPageBreaks, HeaderBeforeTheFirstItemAndEveryPageAfter) {
    const struct {
        int item, linesPerPage;
        bool header;
    } cases[] = {{1, 0, true},    {2, 0, false},  {59, 0, false},  {1, 58, true},
                 {58, 58, false}, {59, 58, true}, {60, 58, false}, {117, 58, true},
                 {3, 2, true},    {4, 2, false},  {2, 1, true}};
    for (const auto& cataloguer : cases) {
        EXPECT_EQ(NeedsPageHeader(cataloguer.item, cataloguer.linesPerPage), cataloguer.header)
            << cataloguer.item << " / " << cataloguer.linesPerPage;
    }
}

// In the expected output, the date-time 1990, 1, 5, then 1, then 8, 5, 7 reads "Mon Jan  5,1990 at
// 08:05:07 AM". The header is four lines: banner with page number, blank, title, blank.
TEST(ShellPageHeader, LinesOfAHeader) {
    const dos::DateTime now{1990, 1, 5, 1, 8, 5, 7, 0};
    EXPECT_EQ(
        PageHeaderLines("GAMES", 12, kReportVolume, "DISK1", now),
        (std::vector<std::string>{
            " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: GAMES       PAGE     12", "",
            "    Listing of Files On Volume DISK1       on Mon Jan  5,1990 at 08:05:07 AM", ""}));
    // The long comment title keeps the date but loses the time.
    EXPECT_EQ(PageHeaderLines("VOLTARY", 1, kReportComment, "FOO", now)[2],
              "Files For Comments Containing FOO                            on Mon Jan  5,1990");
    EXPECT_EQ(PageHeaderLines("VOLTARY", 1, 13, "", now)[2], " on Mon Jan  5,1990 at 08:05:07 AM");
}

// Only volume and archive are set, as much as the volume header reads.
CatalogRecord OnVolume(const std::string& volume) {
    CatalogRecord record;
    record.volumeId.assign(Fit(volume, 11));
    record.archiveId.assign("........");
    return record;
}

// The printer set-up and reset texts never reach a disk file. Pages are split by 79 dashes with no
// form feed, and page 2's title names DISK3, the record that starts it.
TEST_F(ShellReports, DiskReportSeparatesPagesWithDashes) {
    Cataloguer& cataloguer = Ready();
    cataloguer.config.linesPerPage = 2;
    cataloguer.config.printerSetup = "SETUP";
    cataloguer.config.printerReset = "RESET";
    cataloguer.settings.reportLocation = kToDisk;
    Keys(kEnter);
    ReportOutput out;
    ASSERT_TRUE(OpenReportOutput(cataloguer, cataloguer.settings, out));
    BeginReport(cataloguer, out);
    for (int item = 1; item <= 3; ++item) {
        const CatalogRecord record = OnVolume("DISK" + std::to_string(item));
        if (NeedsPageHeader(item, cataloguer.config.linesPerPage))
            PageHeader(cataloguer, out, kReportVolume, record);
        ReportLine(out, "item " + std::to_string(item));
    }
    EndReport(cataloguer, out);
    const std::string stamp = " on Tue Mar 15,1994 at 10:30:45 AM";
    EXPECT_EQ(ReadFile("VOLTARY.LST"),
              " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      1\r\n\r\n"
              "    Listing of Files On Volume DISK1      " +
                  stamp +
                  "\r\n\r\n"
                  "item 1\r\nitem 2\r\n" +
                  std::string(79, '-') +
                  "\r\n"
                  " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      2\r\n\r\n"
                  "    Listing of Files On Volume DISK3      " +
                  stamp +
                  "\r\n\r\n"
                  "item 3\r\n");
}

// Line count 0 gives one header for the three items. The explicit archive header adds a form feed
// and page 2, then EndReport adds a form feed and the reset text.
TEST_F(ShellReports, PrinterReportHasSetUpFormFeedsAndReset) {
    Cataloguer& cataloguer = Ready();
    cataloguer.config.linesPerPage = 0;
    // The escape is split from "E" because E is a hex digit and "\x1bE" would read as one
    // character.
    cataloguer.config.printerSetup =
        "\x1b"
        "E";
    cataloguer.config.printerReset = "\x1b@";
    cataloguer.settings.reportLocation = kToLpt2;
    ReportOutput out;
    ASSERT_TRUE(OpenReportOutput(cataloguer, cataloguer.settings, out));
    BeginReport(cataloguer, out);
    // Set after BeginReport and read by the wildcard title, "Files Matching *.TXT".
    out.wildcard = "*.TXT";
    for (int item = 1; item <= 3; ++item) {
        if (NeedsPageHeader(item, cataloguer.config.linesPerPage))
            PageHeader(cataloguer, out, kReportWildcard, CatalogRecord{});
        ReportLine(out, "item");
    }
    PageHeader(cataloguer, out, kReportArchive, CatalogRecord{});
    EndReport(cataloguer, out);
    EXPECT_EQ(ReadFile("LPT2.PRN"),
              "\x1b"
              "E"
              " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      1\r\n\r\n"
              "    Listing of Files Matching *.TXT on Tue Mar 15,1994 at 10:30:45 AM\r\n\r\n"
              "item\r\nitem\r\nitem\r\n\f"
              " ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      2\r\n\r\n"
              "     Listing of Files In Archive          on Tue Mar 15,1994 at 10:30:45 AM\r\n\r\n"
              "\f\x1b@");
    EXPECT_FALSE(Exists("LPT1.PRN"));
}

// With no set-up or reset text, an empty report still leaves a single form feed.
TEST_F(ShellReports, EmptyPrinterTextsStillEndWithAFormFeed) {
    Cataloguer& cataloguer = Ready();
    cataloguer.settings.reportLocation = kToLpt1;
    ReportOutput out;
    ASSERT_TRUE(OpenReportOutput(cataloguer, cataloguer.settings, out));
    BeginReport(cataloguer, out);
    EndReport(cataloguer, out);
    EXPECT_EQ(ReadFile("LPT1.PRN"), "\f");
}

}  // namespace
}  // namespace voltary::shell_test
