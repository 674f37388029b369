// Start-up from the first line to the main menu: the status screen, the options, the
// orderly stops and the messages that start-up shows and goes on after.
#include "cataloguer/app/startup.h"

#include <gtest/gtest.h>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/runtime_error.h"
#include "common/catalog_file.h"
#include "platform/screen/cp437.h"

namespace voltary::shell_test {
namespace {

// A screen row built from texts at the columns the status screen gives them.
class RowBuilder {
  public:
    // The row starts as 80 bytes of the given fill, spaces by default; the two frame rows pass a
    // FrameRow instead, so Put only has to lay the bracketed fields over it.
    explicit RowBuilder(std::string fill = std::string(80, ' ')) : bytes_(std::move(fill)) {}
    // Columns count from 1, as on the screen. Put overwrites exactly text.size() bytes, so a later
    // Put over the same columns wins; text that runs past column 80 lengthens the row and the
    // comparison then fails.
    RowBuilder& Put(int column, std::string_view text) {
        bytes_.replace(column - 1, text.size(), text);
        return *this;
    }
    // The bytes are screen code-page bytes; converting them lets the expected row be compared
    // directly with what Row() gives back.
    std::string Utf8() const { return dos::Cp437ToUtf8(bytes_); }

  private:
    std::string bytes_;
};

// Always 80 bytes: one corner byte, 78 fill bytes and the other corner, as used for rows 4 and 24.
std::string FrameRow(char left, char right) {
    return std::string(1, left) + std::string(78, '\xCD') + std::string(1, right);
}

using ShellStartup = ShellTest;

// The summary file holds 2 records of 30 bytes and the catalog file 5 records of 88 bytes. The
// counts show as 2 and 5, and the space left as 1000 - 2 = 998 disks and 16384 - 5 = 16379 files,
// against the defaults the end-to-end test shows with empty files.
TEST_F(ShellStartup, StatusScreenShowsEveryValueInPlaceAndColour) {
    WriteFile("VOLTARY.SUM", 2 * 30);
    WriteFile("VOLTARY.DTA", 5 * 88);
    // With no keys queued, Run comes back at the main menu without an exit code. The options move
    // several fields off their defaults: the drive to B: and Auto Comments, Aliases, Report Type
    // and Report Destination to other values.
    ASSERT_EQ(Run({"/P2", "/R5", "/ALIAS", "/NZ", "/AC", "/B:"}), std::nullopt);

    EXPECT_EQ(Row(1), RowBuilder()
                          .Put(1,
                               " Disks Cataloged:         Space Remaining:                "
                               "Auto Comments:")
                          .Put(20, "   2")
                          .Put(45, " 998")
                          .Put(74, "ON  Z")
                          .Utf8());
    EXPECT_EQ(Row(2), RowBuilder()
                          .Put(1,
                               " Files Cataloged:         Space Remaining:           Report "
                               "Destination:")
                          .Put(19, "    5")
                          .Put(44, "16379")
                          .Put(74, "ASK ME")
                          .Utf8());
    EXPECT_EQ(Row(3), RowBuilder()
                          .Put(1,
                               "   Catalog Drive:             Active File:           Archive "
                               "Extraction:")
                          .Put(19, "B:")
                          .Put(44, "VOLTARY ")
                          .Put(74, "ON     ")
                          .Utf8());
    // The Put order matters: first the empty brackets, then the labels one column inside them,
    // then the values over the blanks, just as the screen builds the row.
    EXPECT_EQ(Row(4), RowBuilder(FrameRow('\xC9', '\xBB'))
                          .Put(9, "[            ]")
                          .Put(29, "[                            ]")
                          .Put(63, "[             ]")
                          .Put(10, " Pauses: ")
                          .Put(30, " Report Type: ")
                          .Put(64, " Aliases: ")
                          .Put(19, "ON ")
                          .Put(44, "STATS+COMMENTS")
                          .Put(74, "ON ")
                          .Utf8());
    // 600,000 bytes less the summary table (30,000) and the record index (32,768).
    EXPECT_EQ(Row(24), RowBuilder(FrameRow('\xC8', '\xBC'))
                           .Put(20, "[ Free: 537232 ]")
                           .Put(37, "[ Cache:   0 K ]")
                           .Utf8());
    EXPECT_EQ(Row(25), RowBuilder().Put(2, "    ORBELAN V4.50").Utf8());
    // Rows 5 to 23 are the menu window, and only its side frame is checked, at columns 1 and 80.
    for (int row = 5; row <= 23; ++row) {
        EXPECT_EQ(Text(row, 1, 1), "║") << row;
        EXPECT_EQ(Text(row, 80, 80), "║") << row;
    }

    // AllIn takes column, row, count and attribute; Text takes row, first and last column; At
    // takes column, row and length. The argument orders differ, so read each call with its own
    // helper in mind.
    EXPECT_TRUE(AllIn(1, 1, 17, Attr(4, 0)));   // label
    EXPECT_TRUE(AllIn(20, 1, 4, Attr(14, 0)));  // value
    EXPECT_TRUE(AllIn(1, 4, 9, Attr(1, 0)));    // frame and box
    EXPECT_TRUE(AllIn(10, 4, 9, Attr(4, 0)));   // " Pauses: "
    EXPECT_TRUE(AllIn(19, 4, 3, Attr(14, 0)));
    EXPECT_TRUE(AllIn(20, 24, 8, Attr(1, 0)));   // "[ Free: "
    EXPECT_TRUE(AllIn(28, 24, 6, Attr(14, 0)));  // free memory
    EXPECT_TRUE(AllIn(46, 24, 3, Attr(14, 0)));  // cache size
    EXPECT_TRUE(AllIn(49, 24, 4, Attr(1, 0)));
    EXPECT_TRUE(AllIn(2, 25, 17, Attr(0, 4)));  // version line
    // The cursor stays hidden while the status screen and menu wait for a key.
    EXPECT_FALSE(t.screen.CursorVisible());
}

// With colour display off, a configured colour such as 12 is not used. Each built-in colour maps
// to a grey: 4 and 1 become 7, 14 becomes 15, and the version line's 0 on 4 becomes 0 on 7.
TEST_F(ShellStartup, ColourDisplayOffShowsTheBuiltInColoursInGrey) {
    config.colourDisplay = 0;
    config.colourStatusLabel = 12;  // replaced by the built-in set
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_TRUE(AllIn(1, 1, 17, Attr(7, 0)));   // label 4 -> 7
    EXPECT_TRUE(AllIn(20, 1, 4, Attr(15, 0)));  // value 14 -> 15
    EXPECT_TRUE(AllIn(1, 4, 9, Attr(7, 0)));    // frame 1 -> 7
    EXPECT_TRUE(AllIn(2, 25, 17, Attr(0, 7)));  // version 0 on 4: reverse video
}

// An ordinary exit leaves all 25 rows blank in attribute 7 on 0 with the cursor shown, keeps both
// catalog files, and leaves no lines behind for the terminal.
TEST_F(ShellStartup, EscFromTheMainMenuEndsWithZeroAndAClearScreen) {
    Keys(kEsc);
    EXPECT_EQ(Run(), kExitDone);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(AllIn(1, 1, 80, Attr(7, 0)));
    EXPECT_TRUE(t.screen.CursorVisible());
    EXPECT_TRUE(Exists("VOLTARY.SUM"));
    EXPECT_TRUE(Exists("VOLTARY.DTA"));
    EXPECT_TRUE(cataloguer->leftBehind.empty());
}

// "X" is not a valid option, so the run stops before any catalog file is made. The 24 usage lines
// go to leftBehind and also onto the screen, starting with a blank line.
TEST_F(ShellStartup, AnInvalidOptionShowsTheUsageTextAndStops) {
    EXPECT_EQ(Run({"/NS", "X"}), kExitStopped);
    const std::vector<std::string>& lines = cataloguer->leftBehind;
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1],
              "Usage:  VOLTARY parameters (each can be separated by a slash, dash, or space)");
    EXPECT_EQ(lines[16],
              "   /D:        - Catalog files from drive D: where D: is one of [A to C].");
    EXPECT_EQ(lines[23],
              "Eg.  VOLTARY /FGAMES/NS/AC/CO/P2/ALIAS/NZ/NZC/B:      or       VOLTARY A:");
    // Row 2, because the first usage line is blank.
    EXPECT_EQ(Text(2, 1, 7), "Usage: ");
    EXPECT_FALSE(Exists("VOLTARY.SUM"));
}

// Options from the environment and the command line are both applied here. They may be joined
// without spaces, begin with a dash, or be in lower case. The catalog name is cut to 8 characters,
// so GAMESLIST becomes GAMESLIS.
TEST_F(ShellStartup, OptionsFromTheEnvironmentComeFirst) {
    t.environment.Set("VOLTARY", "/NS/FGAMESLIST");
    ASSERT_EQ(Run({"/q:", "-np"}), std::nullopt);
    const RunSettings& s = cataloguer->settings;
    EXPECT_FALSE(s.statusIndicators);
    EXPECT_FALSE(s.pausesOn);
    EXPECT_EQ(s.activeCatalog, "GAMESLIS");
    // The drive is stored from 0, so Q: is 16.
    EXPECT_EQ(s.catalogDrive, 'Q' - 'A');
    EXPECT_EQ(At(19, 3, 2), "Q:");
    EXPECT_TRUE(Exists("GAMESLIS.SUM"));
}

// memory is the limit given to LimitMemory. A record count of -1 means that file is not written
// before the run.
struct StopCase {
    const char* name;
    std::uint32_t memory;
    std::int32_t maxFiles, maxDisks;
    int summaryRecords, catalogRecords;
    std::vector<std::string> lines;  // as the screen shows them, blank lines of one space kept
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

class ShellOrderlyStop : public ShellTest, public ::testing::WithParamInterface<StopCase> {};

// Each stop must end with kExitStopped, the same lines in leftBehind and on screen rows 1 to n, a
// blank row after them, the plain attribute, and the cursor visible again.
TEST_P(ShellOrderlyStop, ClearsTheScreenWritesTheLinesAndEndsWithOne) {
    const StopCase& stop = GetParam();
    LimitMemory(stop.memory);
    config.maxFiles = stop.maxFiles;
    config.maxDisks = stop.maxDisks;
    if (stop.summaryRecords >= 0) WriteFile("VOLTARY.SUM", stop.summaryRecords * 30);
    if (stop.catalogRecords >= 0) WriteFile("VOLTARY.DTA", stop.catalogRecords * 88);

    EXPECT_EQ(Run(), kExitStopped);
    EXPECT_EQ(cataloguer->leftBehind, stop.lines);
    for (std::size_t i = 0; i < stop.lines.size(); ++i) {
        // Each line is padded to 80 columns with spaces before it is compared with the row.
        EXPECT_EQ(Row(static_cast<int>(i) + 1), RowBuilder().Put(1, stop.lines[i]).Utf8());
    }
    EXPECT_EQ(Row(static_cast<int>(stop.lines.size()) + 1), std::string(80, ' '));
    EXPECT_TRUE(AllIn(1, 1, 80, Attr(7, 0)));
    EXPECT_TRUE(t.screen.CursorVisible());
}

// Spelling and capitals are compared exactly: this stop ends "Program Halted.", while TooSmall
// ends "Program halted.".
const std::vector<std::string> kMemoryStop = {
    " ",
    "Cannot allocate enough memory to accomodate the current setting for the maximum",
    "number of disks/files. See the configuration section of the manual for details.",
    " ",
    "Program Halted.",
    " "};

// Only the file extension changes between the summary case and the catalog case.
std::vector<std::string> TooSmall(const char* extension) {
    return {" ",
            "Current disks/files per catalog settings are too small to accomodate the",
            std::string("startup summary file (VOLTARY") + extension +
                ").  Consult the configuration section",
            "of the manual for details on setting this limit.",
            " ",
            "Program halted."};
}

// Worked through: 2000 + 3000 + 29774 = 34774 bytes are needed, and the first case gives 34773.
// The second case allows 3 disks and writes 4 summary records. The third allows 2 files and writes
// 3 catalog records. The 600000-byte limit in those two keeps memory out of the way, so only the
// record limits trip.
INSTANTIATE_TEST_SUITE_P(
    Shell, ShellOrderlyStop,
    ::testing::Values(
        // 1000 * 2 + 100 * 30 + 29,774 bytes are needed.
        StopCase{"MemoryShortByOneByte", 34773, 1000, 100, -1, -1, kMemoryStop},
        StopCase{"SummaryFileOneRecordTooMany", 600000, 50, 3, 4, 0, TooSmall(".SUM")},
        StopCase{"CatalogFileOneRecordTooMany", 600000, 2, 3, 3, 3, TooSmall(".DTA")}),
    [](const auto& info) { return std::string(info.param.name); });

// Memory is exactly 4 + 90 + 29774 = 29868 bytes and each file is exactly full. The run still
// reaches the menu, with 0 disks' space left and 29774 bytes shown free.
TEST_F(ShellStartup, FilesHoldingExactlyTheMaximumAreAccepted) {
    LimitMemory(2 * 2 + 3 * 30 + 29774);
    config.maxFiles = 2;
    config.maxDisks = 3;
    WriteFile("VOLTARY.SUM", 3 * 30);
    WriteFile("VOLTARY.DTA", 2 * 88);
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(At(20, 1, 4), "   3");
    EXPECT_EQ(At(45, 1, 4), "   0");
    EXPECT_EQ(At(19, 2, 5), "    2");
    EXPECT_EQ(At(28, 24, 6), " 29774");
}

// The stop message already shows the directory with its trailing backslash added. There are only
// four lines here, unlike the six of the limit stops.
TEST_F(ShellStartup, CatalogFilesInAMissingDirectoryStopTheProgram) {
    config.catalogDirectory = "C:\\NOWHERE";
    EXPECT_EQ(Run(), kExitStopped);
    EXPECT_EQ(cataloguer->leftBehind,
              (std::vector<std::string>{" ", "Cannot create catalog files in C:\\NOWHERE\\", " ",
                                        "Program Halted."}));
}

// The stop names the file and the reason: it exists, so "cannot create" would mislead.
TEST_F(ShellStartup, ACatalogFileThatCannotBeOpenedStopsTheProgramAndIsKept) {
    // A directory with the catalog file's name makes opening it fail. The summary file is still
    // made first, and the directory is not removed.
    std::filesystem::create_directory(HostPath("VOLTARY.DTA"));
    EXPECT_EQ(Run(), kExitStopped);
    EXPECT_EQ(
        cataloguer->leftBehind,
        (std::vector<std::string>{" ", "Cannot open the catalog file VOLTARY.DTA: Access denied.",
                                  " ", "Program Halted."}));
    EXPECT_TRUE(Exists("VOLTARY.SUM"));
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("VOLTARY.DTA")));
}

// The configured directory gains a trailing backslash, and both files are made there rather than
// in the current directory. Paths in settings are in DOS form, while Exists takes host-relative
// paths with a slash.
TEST_F(ShellStartup, CatalogDirectoryGetsItsBackslash) {
    std::filesystem::create_directory(HostPath("CAT"));
    config.catalogDirectory = "C:\\CAT";
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(cataloguer->config.catalogDirectory, "C:\\CAT\\");
    EXPECT_EQ(cataloguer->tables.summaryPath, "C:\\CAT\\VOLTARY.SUM");
    EXPECT_TRUE(Exists("CAT/VOLTARY.SUM"));
    EXPECT_TRUE(Exists("CAT/VOLTARY.DTA"));
    EXPECT_FALSE(Exists("VOLTARY.SUM"));
}

// Drive 5 counted from 0 is F:. /IP holds the run at the initial pause, so the warning, its tone
// and its 3000 wait can still be read; the drive then falls back to 0, which is A:.
TEST_F(ShellStartup, AMissingDefaultDriveIsReportedAndAIsUsed) {
    config.defaultDrive = 5;
    ASSERT_EQ(Run({"/IP"}), std::nullopt);  // waits in the initial pause
    EXPECT_EQ(Row(1), RowBuilder()
                          .Put(1,
                               "This Computer Has No Drive F:. It will be set to A: for this "
                               "session.")
                          .Utf8());
    EXPECT_EQ(Text(2, 1, 32), "Please check your configuration.");
    EXPECT_TRUE(AllIn(1, 1, 80, Attr(15, 0)));
    EXPECT_EQ(Tones().front(), (dos::RecordingSound::Tone{1000, 250}));
    EXPECT_EQ(delays.waits.front(), 3000);
    // The initial pause follows where the cursor stands.
    EXPECT_EQ(Text(4, 1, 78),
              "Insert Diskette Containing (or To Contain) Catalog Files In Appropriate Drive.");
    EXPECT_EQ(Text(6, 1, 37), "See Settings In VOLTCONF For Details.");
    EXPECT_EQ(Text(8, 1, 23), "Hit Any Key When Ready.");
    EXPECT_EQ(cataloguer->settings.catalogDrive, 0);
}

// With no key queued, the run waits in the pause and no catalog file has been made yet.
TEST_F(ShellStartup, InitialPauseWaitsForAKeyBeforeTouchingTheCatalog) {
    ASSERT_EQ(Run({"/IP"}), std::nullopt);
    EXPECT_EQ(Text(2, 1, 78),
              "Insert Diskette Containing (or To Contain) Catalog Files In Appropriate Drive.");
    EXPECT_EQ(Text(6, 1, 23), "Hit Any Key When Ready.");
    EXPECT_FALSE(Exists("VOLTARY.SUM"));
}

// A typed letter is enough; start-up then makes the catalog files and draws the main menu.
TEST_F(ShellStartup, AnyKeyEndsTheInitialPause) {
    Keys(Typed("x"));
    ASSERT_EQ(Run({"/IP"}), std::nullopt);
    EXPECT_TRUE(Exists("VOLTARY.SUM"));
    EXPECT_EQ(At(21, 6, 39), "   * * *   M A I N   M E N U   * * *   ");
}

// The tables fit, 11 blocks above the cache's reserve do not.
TEST_F(ShellStartup, ADiskCacheWithoutRoomIsReportedAndLeftOut) {
    // 100 cache blocks cannot fit in 100000 bytes next to the default tables. The run still
    // reaches the menu: the message is captured during its 2000 wait, the cache shows 0 K and
    // stays inactive.
    config.cacheBlocks = 100;
    LimitMemory(100000);
    ASSERT_EQ(Run(), std::nullopt);
    ASSERT_FALSE(delays.screens.empty());
    const std::vector<std::string>& shown = delays.screens.front();
    EXPECT_EQ(shown[0].substr(0, 58), "Unable to create disk cache... VOLTARY started without it.");
    EXPECT_EQ(shown[1], std::string(80, ' '));
    EXPECT_EQ(shown[2].substr(0, 64),
              "It might be best to re-configure VOLTARY without the disk cache.");
    EXPECT_EQ(delays.waits.front(), 2000);
    EXPECT_EQ(Tones().front(), (dos::RecordingSound::Tone{1000, 250}));
    EXPECT_EQ(At(37, 24, 16), "[ Cache:   0 K ]");
    EXPECT_FALSE(cataloguer->diskCache.active);
}

// /F? offers the existing .SUM files. Down then Enter takes the second entry, WORK, whose empty
// summary file is accepted and whose .DTA file is then created.
TEST_F(ShellStartup, PickingTheCatalogAtStartUp) {
    WriteFile("GAMES.SUM", 30);
    WriteFile("WORK.SUM", 0);
    Keys(Ext(dos::keys::kDown));
    Keys(kEnter);
    ASSERT_EQ(Run({"/F?"}), std::nullopt);
    EXPECT_EQ(cataloguer->settings.activeCatalog, "WORK");
    EXPECT_EQ(At(44, 3, 8), "WORK    ");
    EXPECT_TRUE(Exists("WORK.DTA"));
    EXPECT_EQ(At(21, 6, 39), "   * * *   M A I N   M E N U   * * *   ");
}

// The "not found" text is only on screen during the wait; afterwards row 14 is blank again.
TEST_F(ShellStartup, NoCatalogToPickEndsWithOne) {
    EXPECT_EQ(Run({"/F?"}), kExitStopped);
    EXPECT_TRUE(ShownDuringWait(14, "NO CATALOG FILES FOUND"));
    EXPECT_EQ(Row(14), std::string(80, ' '));  // the screen is restored
    EXPECT_FALSE(Exists("VOLTARY.SUM"));
}

// Leaving the picker creates no files, neither for the offered catalog nor for the default one.
TEST_F(ShellStartup, EscInTheStartUpPickerEndsWithOne) {
    WriteFile("GAMES.SUM", 0);
    Keys(kEsc);
    EXPECT_EQ(Run({"/F?"}), kExitStopped);
    EXPECT_FALSE(Exists("GAMES.DTA"));
    EXPECT_FALSE(Exists("VOLTARY.SUM"));
}

// ADD_FAILURE marks the test failed if the refresh returns normally. The error carries the DOS
// code, and its text uses the number 2.
TEST_F(ShellStartup, ACatalogFileThatVanishesIsARunTimeError) {
    ASSERT_EQ(Run(), std::nullopt);
    std::filesystem::remove(HostPath("VOLTARY.DTA"));
    try {
        RefreshStatusValues(*cataloguer);
        ADD_FAILURE() << "no run-time error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Code(), dos::kFileNotFound);
        EXPECT_STREQ(error.what(), "Runtime error 2");
    }
}

// Getting the buffers takes 2 * 700 * 88 = 123200 bytes, so 414032 shows; freeing them shows
// 537232 again. The window top stays at 5, below the status rows. The failed-update message is
// read from the captured screen, rows 12 and 14 from column 5, with one 3000 wait and a tone of
// {800, 250}.
TEST_F(ShellStartup, CatalogPassesRefreshTheFreeMemoryAndReportAFailedUpdate) {
    ASSERT_EQ(Run(), std::nullopt);
    ASSERT_TRUE(CatalogBuffersGet(cataloguer->tables.catalog, true, kCatalogReserve));
    // Two buffers of 700 records of 88 bytes.
    EXPECT_EQ(At(28, 24, 6), std::to_string(537232 - 2 * 700 * 88));
    CatalogBuffersFree(cataloguer->tables.catalog, true);
    EXPECT_EQ(At(28, 24, 6), "537232");
    EXPECT_EQ(t.screen.WindowTop(), 5);

    cataloguer->tables.catalog.onUpdateFailed();
    ASSERT_EQ(delays.screens.size(), 1u);
    EXPECT_EQ(delays.screens[0][12].substr(4, 74),
              "I Have Encountered A Problem Updating The Catalog File (Disk May Be Full).");
    EXPECT_EQ(delays.screens[0][14].substr(4, 74),
              "The Catalog File Was Left Unchanged, But The Summary File Has Been Updated");
    EXPECT_EQ(delays.waits, std::vector<int>{3000});
    EXPECT_EQ(Tones().back(), (dos::RecordingSound::Tone{800, 250}));
}

}  // namespace
}  // namespace voltary::shell_test
