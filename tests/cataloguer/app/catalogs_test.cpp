// Catalog selection: the catalog dialog with its create question and limits, the catalog
// picker, the volume picker, the summary file and the wait for the catalog disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

#include "cataloguer/app/catalog_dialog.h"
#include "cataloguer/app/catalog_picker.h"
#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/volume_picker.h"

namespace voltary::shell_test {
namespace {

// Names are numbered from 1 down each column of 16 cells, rows counting from 1: name 17 is column
// 1 row 1, name 16 is column 0 row 16; NameOf inverts it, 1 * 16 + 1 = 17.
GridCell CellOf(int name) {
    return {(name - 1) / 16, (name - 1) % 16 + 1};
}

int NameOf(GridCell cell) {
    return cell.column * 16 + cell.row;
}

// Up and Down step one name in that numbering and wrap between the last name and 1; Right and Left
// step a column along the row and, past the row's last filled cell, carry on into the next or
// previous row. In {20, 5, kRight, 6} column 1 row 5 would be name 21, which does not exist, so
// the highlight goes to column 0 row 6. A key that is not an arrow, like Home, leaves the
// highlight where it was.
TEST(ShellCatalogPicker, GridNavigation) {
    using namespace dos::keys;
    const struct {
        int count, from;
        std::uint8_t key;
        int to;
    } cases[] = {
        {20, 16, kDown, 17}, {20, 20, kDown, 1},    {20, 1, kUp, 20},    {20, 5, kRight, 6},
        {21, 5, kRight, 21}, {20, 17, kUp, 16},     {20, 17, kLeft, 1},  {20, 1, kLeft, 16},
        {20, 2, kLeft, 17},  {20, 20, kRight, 5},   {20, 3, kDown, 4},   {5, 5, kRight, 1},
        {5, 5, kDown, 1},    {5, 1, kLeft, 5},      {5, 3, kUp, 2},      {128, 128, kDown, 1},
        {128, 1, kUp, 128},  {128, 113, kRight, 2}, {40, 33, kDown, 34}, {20, 4, kHome, 4},
    };
    // Each case starts from its own cell; the unary plus prints the key code as a number instead
    // of a character.
    for (const auto& cataloguer : cases) {
        EXPECT_EQ(
            NameOf(MoveGridHighlight(CellOf(cataloguer.from), cataloguer.count, cataloguer.key)),
            cataloguer.to)
            << cataloguer.count << " names, from " << cataloguer.from << " key " << +cataloguer.key;
    }
}

// One call to MoveVolumeSelection: with count volumes, the page and thumb it starts from and one
// key, the page and kind of move expected back.
struct VolumeCase {
    int count;
    VolumePage from;
    int thumb;
    dos::Key key;
    VolumePage to;
    VolumeMove move;
};

// For the thumb cases count div 15 is 200 div 15 = 13: thumb 7 moves to 8 and lands on 7 * 13 + 1
// = 92, thumb 15 wraps to 1 and lands on 1, and - from thumb 1 wraps to 15 and lands on 14 * 13 +
// 1 = 183. With 10 volumes 10 div 15 is 0, so every thumb lands on entry 1.
TEST(ShellVolumePicker, Navigation) {
    using namespace dos::keys;
    // Arrow and paging keys arrive as extended keys made from scan codes; + and - are plain
    // characters.
    const auto x = [](std::uint8_t scan) { return dos::Extended(scan); };
    const dos::Key plus{'+', false, 0}, minus{'-', false, 0};
    // The cases bear out a page of 96 volumes after top, in columns of 16: Down past 96 shifts top
    // by one column, Right and Left move 16 volumes, PgUp and PgDn move both values by 96, and a
    // step beyond the first or last volume is kRefused with the page unchanged. PgDn from {96,
    // 150} gives top 192 and clamps the selection to 200.
    const VolumeCase cases[] = {
        {200, {0, 1}, 1, x(kUp), {0, 1}, VolumeMove::kRefused},
        {200, {0, 1}, 1, x(kDown), {0, 2}, VolumeMove::kHighlight},
        {200, {0, 96}, 1, x(kDown), {16, 97}, VolumeMove::kPage},
        {200, {16, 17}, 1, x(kUp), {0, 16}, VolumeMove::kPage},
        {200, {0, 5}, 1, x(kLeft), {0, 5}, VolumeMove::kRefused},
        {200, {0, 20}, 1, x(kLeft), {0, 4}, VolumeMove::kHighlight},
        {200, {16, 20}, 1, x(kLeft), {0, 4}, VolumeMove::kPage},
        {200, {0, 5}, 1, x(kRight), {0, 21}, VolumeMove::kHighlight},
        {200, {0, 90}, 1, x(kRight), {16, 106}, VolumeMove::kPage},
        {200, {96, 190}, 1, x(kRight), {96, 190}, VolumeMove::kRefused},
        {200, {0, 1}, 1, x(kPgUp), {0, 1}, VolumeMove::kRefused},
        {200, {96, 150}, 1, x(kPgUp), {0, 54}, VolumeMove::kPage},
        {200, {0, 50}, 1, x(kPgDn), {96, 146}, VolumeMove::kPage},
        {200, {0, 5}, 1, x(kPgDn), {96, 101}, VolumeMove::kPage},
        {200, {96, 150}, 1, x(kPgDn), {192, 200}, VolumeMove::kPage},
        {50, {0, 1}, 1, x(kPgDn), {0, 50}, VolumeMove::kHighlight},
        {200, {96, 200}, 1, x(kDown), {96, 200}, VolumeMove::kRefused},
        {200, {96, 200}, 1, x(kPgDn), {96, 200}, VolumeMove::kRefused},
        // End shows the page whose fifth column holds the last volume.
        {200, {0, 1}, 1, x(kEnd), {128, 200}, VolumeMove::kPage},
        {50, {0, 1}, 1, x(kEnd), {0, 50}, VolumeMove::kHighlight},
        {200, {128, 200}, 1, x(kHome), {0, 1}, VolumeMove::kPage},
        // + moves the thumb down and jumps: entry (t - 1) * (count div 15) + 1.
        {200, {0, 1}, 1, plus, {0, 14}, VolumeMove::kHighlight},
        {200, {0, 1}, 7, plus, {16, 92}, VolumeMove::kPage},
        {200, {0, 1}, 15, plus, {0, 1}, VolumeMove::kHighlight},
        {200, {128, 200}, 1, minus, {128, 183}, VolumeMove::kHighlight},
        {200, {128, 200}, 11, minus, {32, 118}, VolumeMove::kPage},
        {200, {0, 92}, 8, minus, {0, 79}, VolumeMove::kHighlight},
        {10, {0, 3}, 4, plus, {0, 1}, VolumeMove::kHighlight},
        {200, {0, 5}, 1, dos::Key{'x', false, 0}, {0, 5}, VolumeMove::kNone},
    };
    // page and thumb are copies because MoveVolumeSelection changes them in place; the returned
    // move and the new page are checked separately.
    for (const VolumeCase& cataloguer : cases) {
        VolumePage page = cataloguer.from;
        int thumb = cataloguer.thumb;
        EXPECT_EQ(MoveVolumeSelection(page, thumb, cataloguer.count, cataloguer.key),
                  cataloguer.move)
            << cataloguer.from.top << "/" << cataloguer.from.selected << " key "
            << +cataloguer.key.ch;
        EXPECT_EQ(page, cataloguer.to)
            << cataloguer.from.top << "/" << cataloguer.from.selected << " key "
            << +cataloguer.key.ch << " gave " << page.top << "/" << page.selected;
    }
}

using ShellCatalogs = ShellTest;

// A summary record with only a label and a disk size set, every other field at its default.
SummaryRecord Volume(const std::string& label, std::int32_t size = 0) {
    SummaryRecord record;
    record.label.assign(label);
    record.diskSize = size;
    return record;
}

// The expected bytes of a summary file: each record encoded into its own kSummaryRecordSize slot,
// back to back in order; an empty list gives an empty string.
std::string Encoded(const std::vector<SummaryRecord>& records) {
    std::string bytes(records.size() * kSummaryRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i) {
        EncodeSummaryRecord(
            records[i], std::span<std::uint8_t, kSummaryRecordSize>(
                            reinterpret_cast<std::uint8_t*>(bytes.data()) + i * kSummaryRecordSize,
                            kSummaryRecordSize));
    }
    return bytes;
}

TEST_F(ShellCatalogs, PickerShowsTheCatalogsSortedInAGrid) {
    for (const char* name : {"ZED.SUM", "ALPHA.SUM", "MID.SUM"}) WriteFile(name, 0);
    Keys(Typed("22"));
    Keys(kEnter);  // a blank name: pick from the list
    ASSERT_EQ(Run(), std::nullopt);
    // Names are shown without their .SUM extension, sorted, down the first column from screen row
    // 6; VOLTARY is listed too, though only three files are written here.
    EXPECT_EQ(Text(6, 5, 21), "ALPHA            ");
    EXPECT_EQ(Text(7, 5, 12), "MID     ");
    EXPECT_EQ(Text(8, 5, 12), "VOLTARY ");
    EXPECT_EQ(Text(9, 5, 12), "ZED     ");
    EXPECT_EQ(Text(10, 5, 12), "        ");
    EXPECT_TRUE(AllIn(5, 6, 8, Attr(0, 2)));  // the highlight, in reverse
    EXPECT_TRUE(AllIn(5, 7, 8, Attr(10, 0)));
    // Column 7 starts at screen column 9 * 7 + 5 = 68 and row 16 is screen row 21, the layout the
    // 128-name test reads back.
    EXPECT_TRUE(AllIn(68, 21, 8, Attr(10, 0)));  // the last cell, column 7 row 16
    EXPECT_EQ(Text(23, 2, 79),
              "  <Cursor Keys> Highlight File  <Enter> Select Highlighted File  <Esc> Abort  ");
    EXPECT_TRUE(AllIn(2, 23, 78, Attr(0, 3)));
    EXPECT_EQ(Text(24, 1, 1), "╚");
}

// Enter on a blank name opens the picker, and the second Enter takes the highlighted first name,
// ALPHA, whose .DTA file is missing.
TEST_F(ShellCatalogs, PickingACatalogAsksToCreateItsMissingFile) {
    WriteFile("ALPHA.SUM", 0);
    Keys(Typed("22"));
    Keys(kEnter);
    Keys(kEnter);  // ALPHA
    ASSERT_EQ(Run(), std::nullopt);
    // (78 - (9 + 44)) div 2 + 1 = 13 in the work window.
    EXPECT_EQ(Text(14, 14, 66), "Cannot Find Catalog File ALPHA.DTA.  Create It? <Y/N>");
    EXPECT_TRUE(AllIn(14, 14, 25, Attr(2, 0)));
    EXPECT_TRUE(AllIn(39, 14, 9, Attr(14, 0)));
    EXPECT_TRUE(AllIn(48, 14, 19, Attr(2, 0)));
    // The question comes with an 800 Hz tone of 250 ms.
    EXPECT_EQ(Tones().back(), (dos::RecordingSound::Tone{800, 250}));
    EXPECT_EQ(t.dos.CurrentDrive(), 2);
}

// Each missing file gets its own question: the first y creates NEW.SUM, the second NEW.DTA, and
// only then does NEW become active with NEW.DTA as its catalog path.
TEST_F(ShellCatalogs, YesCreatesTheFilesAndMakesTheCatalogActive) {
    WriteFile("VOLTARY.SUM", 0);
    WriteFile("VOLTARY.DTA", 0);
    Keys(Typed("22new"));
    Keys(kEnter);
    Keys(Typed("yy"));
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_TRUE(Exists("NEW.SUM"));
    EXPECT_TRUE(Exists("NEW.DTA"));
    EXPECT_EQ(cataloguer->settings.activeCatalog, "NEW");
    EXPECT_EQ(cataloguer->tables.catalogPath, "NEW.DTA");
    // The active catalog's name is shown padded to eight characters.
    EXPECT_EQ(At(44, 3, 8), "NEW     ");
    // Back in the settings menu, the highlight on entry 2.
    EXPECT_EQ(Shown(4, 13, "► 2 ◄"), "► 2 ◄");
}

// Refusing the first question creates nothing and keeps VOLTARY active.
TEST_F(ShellCatalogs, NoLeavesEverythingAsItWas) {
    Keys(Typed("22new"));
    Keys(kEnter);
    Keys(Typed("n"));
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_FALSE(Exists("NEW.SUM"));
    EXPECT_EQ(cataloguer->settings.activeCatalog, "VOLTARY");

    // A summary file made by the first question stays when the second is refused.
    FreshRun second;
    // "yn" answers yes for the summary file and no for the catalog file, in a second, separate
    // run.
    second.Keys(Typed("22two"));
    second.Keys(kEnter);
    second.Keys(Typed("yn"));
    ASSERT_EQ(second.Run(), std::nullopt);
    EXPECT_TRUE(second.Exists("TWO.SUM"));
    EXPECT_FALSE(second.Exists("TWO.DTA"));
    EXPECT_EQ(second.cataloguer->settings.activeCatalog, "VOLTARY");
}

// With /NW both files are made with no question and no tone.
TEST_F(ShellCatalogs, WithoutTheWarningBothFilesAreCreatedUnasked) {
    Keys(Typed("22fresh"));
    Keys(kEnter);
    ASSERT_EQ(Run({"/NW"}), std::nullopt);
    EXPECT_TRUE(Exists("FRESH.SUM"));
    EXPECT_TRUE(Exists("FRESH.DTA"));
    EXPECT_EQ(At(44, 3, 8), "FRESH   ");
    EXPECT_TRUE(Tones().empty());
}

// The script ends while the dialog still waits, so the screen shows it with the typed name
// upper-cased in an eight-character field.
TEST_F(ShellCatalogs, CatalogDialogScreen) {
    Keys(Typed("22ab"));
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Shown(17, 13, "Enter New Catalog File Name To Use ==>"),
              "Enter New Catalog File Name To Use ==>");
    EXPECT_TRUE(AllIn(17, 13, 38, Attr(2, 0)));
    EXPECT_EQ(Text(13, 57, 64), "AB      ");
    EXPECT_TRUE(AllIn(57, 13, 8, Attr(0, 7)));
    EXPECT_EQ(Shown(24, 16, "Leave Blank To Select From A List"),
              "Leave Blank To Select From A List");
    EXPECT_TRUE(AllIn(24, 16, 33, Attr(14, 0)));
    EXPECT_EQ(Shown(32, 22, "Hit <Esc> To Abort"), "Hit <Esc> To Abort");
    EXPECT_TRUE(AllIn(32, 22, 4, Attr(2, 0)));
    EXPECT_TRUE(AllIn(36, 22, 5, Attr(14, 0)));
    EXPECT_TRUE(AllIn(41, 22, 9, Attr(6, 0)));
}

// Summary records take 30 bytes and catalog records 88, so BIG.SUM holds 3 volumes against a limit
// of 2 and WIDE.DTA 4 files against a limit of 3, while FULL has exactly 2 and 3.
TEST_F(ShellCatalogs, FilesBeyondTheLimitsAreRefused) {
    config.maxDisks = 2;
    config.maxFiles = 3;
    WriteFile("BIG.SUM", 3 * 30);
    WriteFile("FULL.SUM", 2 * 30);
    WriteFile("FULL.DTA", 3 * 88);
    WriteFile("WIDE.SUM", 0);
    WriteFile("WIDE.DTA", 4 * 88);
    Keys(Typed("2"));
    for (const char* name : {"big", "wide", "full"}) {
        Keys(Typed("2"));
        Keys(Typed(name));
        Keys(kEnter);
    }
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_TRUE(ShownDuringWait(
        14, "Summary File Too Large For Current Configuration... No Changes Made."));
    EXPECT_TRUE(ShownDuringWait(
        14, "Catalog File Too Large For Current Configuration... No Changes Made."));
    // Rows begin with the frame's "║", three bytes of UTF-8.
    EXPECT_EQ(delays.screens[0][13].substr(8, 10), "Summary Fi");
    // The oversized summary file stops the dialog before any question, so no BIG.DTA is made.
    EXPECT_FALSE(Exists("BIG.DTA"));
    // Exactly the maximum is accepted.
    EXPECT_EQ(cataloguer->settings.activeCatalog, "FULL");
    // The screen then shows 2 and 3, FULL's counts of volumes and files.
    EXPECT_EQ(At(20, 1, 4), "   2");
    EXPECT_EQ(At(19, 2, 5), "    3");
}

// '+' is not allowed in a DOS file name, so answering yes still fails.
TEST_F(ShellCatalogs, FilesThatCannotBeCreatedChangeNothing) {
    Keys(Typed("22ba+d"));  // a name DOS cannot make
    Keys(kEnter);
    Keys(Typed("y"));
    ASSERT_EQ(Run(), std::nullopt);
    // The name in the message is padded to eight characters.
    EXPECT_TRUE(ShownDuringWait(14, "Cannot Create Files For BA+D    ... No Changes Made."));
    // Byte 16 is screen column 15: the three-byte "║" and then 13 one-byte characters.
    EXPECT_EQ(delays.screens.back()[13].substr(16, 24), "Cannot Create Files For ");
    EXPECT_EQ(cataloguer->settings.activeCatalog, "VOLTARY");
}

// Esc in the dialog, then a blank name opens the picker with only VOLTARY in it, and Esc ends that
// too; neither changes the active catalog, and the menu highlight stays on entry 2.
TEST_F(ShellCatalogs, EscAndAnEmptyListEndTheDialog) {
    Keys(Typed("22"));
    Keys(kEsc);
    Keys(Typed("2"));
    Keys(kEnter);  // only VOLTARY in the list
    Keys(kEsc);
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(cataloguer->settings.activeCatalog, "VOLTARY");
    EXPECT_EQ(Shown(4, 13, "► 2 ◄"), "► 2 ◄");
}

// Ready gives a cataloguer without running the shell, so CatalogPicker is called directly; with no
// summary files it reports, beeps once and returns true with the name untouched.
TEST_F(ShellCatalogs, NoCatalogFilesFound) {
    Cataloguer& cataloguer = Ready();
    std::string name = "KEEP";
    EXPECT_TRUE(CatalogPicker(cataloguer, name));
    EXPECT_EQ(name, "KEEP");
    EXPECT_TRUE(ShownDuringWait(14, "NO CATALOG FILES FOUND"));
    EXPECT_EQ(delays.screens[0][13].substr(29, 22), "NO CATALOG FILES FOUND");
    EXPECT_EQ(Tones(), (std::vector<dos::RecordingSound::Tone>{{800, 250}}));
}

// A search in a missing directory is reported, and the active catalog and current drive stay as
// they were.
TEST_F(ShellCatalogs, AMissingCatalogDirectoryIsReported) {
    Cataloguer& cataloguer = Ready();
    cataloguer.config.catalogDirectory = "C:\\NOPE\\";
    Keys(kEnter);
    ChooseCatalog(cataloguer);
    EXPECT_TRUE(ShownDuringWait(14, "An Error Was Encountered While Searching For Catalog Files."));
    EXPECT_EQ(delays.screens.back()[13].substr(10, 9), "An Error ");
    EXPECT_EQ(cataloguer.settings.activeCatalog, "VOLTARY");
    EXPECT_EQ(t.dos.CurrentDrive(), 2);
}

// 130 summary files, N1000 down to N871, sit in CAT while the current directory is SUB; the picker
// must list 128 distinct names in sorted order and leave SUB current afterwards.
TEST_F(ShellCatalogs, PickerTakesTheFirst128NamesSortedAndReturnsHome) {
    std::filesystem::create_directory(HostPath("CAT"));
    std::filesystem::create_directory(HostPath("SUB"));
    for (int i = 0; i < 130; ++i) WriteFile("CAT/N" + std::to_string(1000 - i) + ".SUM", 0);
    Cataloguer& cataloguer = Ready();
    cataloguer.config.catalogDirectory = "C:\\CAT\\";
    t.dos.ChangeDirectory("C:\\SUB");
    cataloguer.start.directory = "C:\\SUB";
    Keys(Ext(dos::keys::kEnd));
    // After End the script runs out, and the exception leaves the picker's screen in place for
    // reading.
    EXPECT_THROW(
        {
            std::string name;
            CatalogPicker(cataloguer, name);
        },
        dos::ScriptExhausted);
    // Reads the grid column by column, 8 columns of 16 rows, each cell 8 characters wide at 9 *
    // column + 5, so the names come out in display order.
    std::vector<std::string> shown;
    for (int column = 0; column < 8; ++column) {
        for (int row = 1; row <= 16; ++row)
            shown.push_back(Text(row + 5, 9 * column + 5, 9 * column + 12));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << Dump();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "        "), 0);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 128u);

    // Enter takes the name; the current directory is the start directory again.
    Keys(Ext(dos::keys::kUp));
    Keys(kEnter);
    std::string name;
    EXPECT_TRUE(CatalogPicker(cataloguer, name));
    // The new call starts on the first name and Up wraps to the last, as {128, 1, kUp, 128} in
    // GridNavigation shows, so Enter returns the 128th shown name; the display pads it with blanks
    // to eight characters.
    EXPECT_EQ(name + "    ", shown.back());
    std::string current;
    t.dos.GetCurrentDirectory(0, current);
    EXPECT_EQ(current, "SUB");
}

// 200 labelled volumes in a table sized for 300; only volumeCount of them are shown.
TEST_F(ShellCatalogs, VolumePickerPagesAndScrollBar) {
    Cataloguer& cataloguer = Ready();
    cataloguer.tables.summaryTable.resize(300);
    cataloguer.tables.volumeCount = 200;
    for (int i = 1; i <= 200; ++i) {
        char label[12];
        std::snprintf(label, sizeof label, "VOLUME %03d", i);
        cataloguer.tables.summaryTable[i - 1] = Volume(label);
    }
    // End shows top 128, volumes 129 to 224, as in the Navigation case; the columns are 13
    // characters apart, from screen column 3 to 68.
    Keys(Ext(dos::keys::kEnd));
    EXPECT_THROW(VolumePicker(cataloguer, cataloguer.tables.Volumes()), dos::ScriptExhausted);
    // Page 129-224: volume 200 in the fifth column, row (199 mod 16) + 2.
    EXPECT_EQ(Text(6, 3, 13), "VOLUME 129 ");
    // Volume 200 is the 72nd on that page: column 71 div 16 = 4, the fifth, and 71 mod 16 = 7 rows
    // below row 6, screen row 13.
    EXPECT_EQ(Text(13, 55, 65), "VOLUME 200 ");
    EXPECT_TRUE(AllIn(55, 13, 11, Attr(0, 2)));
    EXPECT_EQ(Text(14, 55, 65), std::string(11, ' '));
    // The sixth column would start at 209, past the last volume, so it is blank.
    EXPECT_EQ(Text(6, 68, 78), std::string(11, ' '));
    EXPECT_TRUE(AllIn(3, 6, 11, Attr(10, 0)));
    EXPECT_EQ(Text(21, 1, 1), "▒");  // 200 * 15 div 200 + 1, at most 15
    EXPECT_EQ(Text(6, 1, 1), "T");
    EXPECT_EQ(Text(23, 2, 79),
              "<Cursor Keys> Highlight  <Enter> Select Volume  <+><-> Scroll Bar  <Esc> Abort");
    EXPECT_TRUE(AllIn(2, 23, 78, Attr(0, 3)));

    Keys(Ext(dos::keys::kEnd));
    Keys(Ext(dos::keys::kUp));
    Keys(kEnter);
    // End then Up selects volume 199, and the picker returns its label.
    EXPECT_EQ(VolumePicker(cataloguer, cataloguer.tables.Volumes()), "VOLUME 199");
    // Leaving the picker redraws the frame over the scroll bar in column 1.
    for (int row = 6; row <= 22; ++row) EXPECT_EQ(Text(row, 1, 1), "║") << row;

    // Up at the first volume is refused with a 300 Hz, 50 ms tone; Esc returns an empty label.
    Keys(Ext(dos::keys::kUp));  // refused at the first volume
    Keys(kEsc);
    EXPECT_EQ(VolumePicker(cataloguer, cataloguer.tables.Volumes()), "");
    EXPECT_EQ(Tones().back(), (dos::RecordingSound::Tone{300, 50}));
}

// With no volumes the picker waits for no key: it shows the message, beeps once and returns an
// empty label.
TEST_F(ShellCatalogs, VolumePickerWithNoVolumes) {
    Cataloguer& cataloguer = Ready();
    EXPECT_EQ(VolumePicker(cataloguer, cataloguer.tables.Volumes()), "");
    EXPECT_TRUE(ShownDuringWait(14, "No Volumes In Catalog"));
    EXPECT_EQ(delays.screens[0][13].substr(29, 21), "No Volumes In Catalog");
    EXPECT_EQ(Tones(), (std::vector<dos::RecordingSound::Tone>{{800, 250}}));
}

// Only the first volumeCount records are written, so two of the five table slots reach the file.
TEST_F(ShellCatalogs, SummaryFileRoundTrip) {
    Cataloguer& cataloguer = Ready();
    cataloguer.tables.summaryTable.resize(5);
    cataloguer.tables.summaryTable[0] = Volume("APPLES", 1457664);
    cataloguer.tables.summaryTable[1] = Volume("PEARS", 368640);
    cataloguer.tables.volumeCount = 2;
    WriteSummaryFile(cataloguer, cataloguer.tables);
    EXPECT_EQ(ReadFile("VOLTARY.SUM"),
              Encoded({Volume("APPLES", 1457664), Volume("PEARS", 368640)}));
    // FindVolume returns the 1-based position of an exact label match, else -1; a prefix or a
    // trailing blank does not match.
    EXPECT_EQ(FindVolume(cataloguer.tables, "PEARS"), 2);
    EXPECT_EQ(FindVolume(cataloguer.tables, "PEAR"), -1);
    EXPECT_EQ(FindVolume(cataloguer.tables, "PEARS "), -1);

    // The table is cleared so that the values checked next can only come from the file.
    cataloguer.tables.summaryTable[0] = cataloguer.tables.summaryTable[1] = SummaryRecord{};
    ReadSummaryFile(cataloguer, cataloguer.tables);
    EXPECT_EQ(cataloguer.tables.summaryTable[1].label.str(), "PEARS");
    EXPECT_EQ(cataloguer.tables.summaryTable[0].diskSize, 1457664);
    EXPECT_EQ(Text(14, 30, 49), "READING SUMMARY FILE");
    EXPECT_TRUE(Tones().empty());

    // With no volumes the file is rewritten empty and nothing is found any more.
    cataloguer.tables.volumeCount = 0;
    WriteSummaryFile(cataloguer, cataloguer.tables);
    EXPECT_EQ(ReadFile("VOLTARY.SUM"), "");
    EXPECT_EQ(FindVolume(cataloguer.tables, "PEARS"), -1);
}

// The file holds one record while three are expected: that record is kept, volumeCount drops to 1,
// and the error is shown with a 1000 Hz, 250 ms tone.
TEST_F(ShellCatalogs, AShortSummaryFileIsReportedAndWhatCameIsKept) {
    Cataloguer& cataloguer = Ready();
    cataloguer.tables.summaryTable.resize(5);
    WriteFile("VOLTARY.SUM", 0);
    // Replaces the file's contents with the single encoded record.
    std::ofstream(HostPath("VOLTARY.SUM"), std::ios::binary) << Encoded({Volume("ONLY")});
    cataloguer.tables.volumeCount = 3;
    ReadSummaryFile(cataloguer, cataloguer.tables);
    EXPECT_EQ(cataloguer.tables.volumeCount, 1);
    EXPECT_EQ(cataloguer.tables.summaryTable[0].label.str(), "ONLY");
    EXPECT_TRUE(
        ShownDuringWait(14, "ERROR READING SUMMARY FILE... YOUR SUMMARY REPORT WON'T BE CORRECT"));
    EXPECT_EQ(delays.screens[0][13].substr(7, 5), "ERROR");
    EXPECT_EQ(Tones(), (std::vector<dos::RecordingSound::Tone>{{1000, 250}}));
}

// Run reads the start-up catalog's summary file, so its two volumes are counted.
TEST_F(ShellCatalogs, SummaryOfTheStartUpCatalogIsRead) {
    std::ofstream(HostPath("VOLTARY.SUM"), std::ios::binary)
        << Encoded({Volume("DISK1"), Volume("DISK2")});
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(cataloguer->tables.volumeCount, 2);
    EXPECT_EQ(FindVolume(cataloguer->tables, "DISK2"), 2);
}

// Without VOLTARY.DTA the prompt is shown with a 1000 Hz, 200 ms tone, and the wait for a key ends
// the empty script.
TEST_F(ShellCatalogs, WaitForTheCatalogDisk) {
    Cataloguer& cataloguer = Ready();
    EXPECT_THROW(WaitForCatalogDisk(cataloguer, cataloguer.tables), dos::ScriptExhausted);
    EXPECT_EQ(Shown(14, 13, "Insert Diskette With VOLTARY Catalog Files In Catalog Drive"),
              "Insert Diskette With VOLTARY Catalog Files In Catalog Drive");
    EXPECT_EQ(Shown(26, 15, "And Strike Any Key When Ready."), "And Strike Any Key When Ready.");
    EXPECT_TRUE(AllIn(26, 15, 30, Attr(14, 0)));
    EXPECT_EQ(Tones(), (std::vector<dos::RecordingSound::Tone>{{1000, 200}}));

    // Once the catalog file exists the wait returns at once, with no second tone.
    WriteFile("VOLTARY.DTA", 88);
    WaitForCatalogDisk(cataloguer, cataloguer.tables);  // opens at once, no key needed
    EXPECT_EQ(Tones().size(), 1u);
}

}  // namespace
}  // namespace voltary::shell_test
