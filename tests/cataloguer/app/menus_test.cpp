// The main menu and the settings menu driven by keys from start-up on: drawing, the
// highlight, the dispatch of every key, the toggles and their status fields.
#include <gtest/gtest.h>

#include <array>

#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/ui/menu_highlight.h"

namespace voltary::shell_test {
namespace {

// The main menu entries in reading order, left column then right across each row. Left and Right
// step through this order, while Up and Down step through number order. For example, Left from 2
// finds 8 just before it.
constexpr std::array<int, 14> kMainOrder = {1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13, 7, 14};
// The same reading order for the settings menu, where each column holds five entries.
constexpr std::array<int, 10> kSettingsOrder = {1, 6, 2, 7, 3, 8, 4, 9, 5, 10};

// Every move wraps at both ends: Down from 14 gives 1, and Right from 14 gives 1. A key that is
// not an arrow, such as Home, leaves the entry where it is.
TEST(ShellMenuHighlight, NumberOrderAndReadingOrderWrapAround) {
    const struct {
        int from;
        std::uint8_t key;
        int to;
    } mainCases[] = {
        {1, dos::keys::kDown, 2},   {14, dos::keys::kDown, 1},  {1, dos::keys::kUp, 14},
        {8, dos::keys::kUp, 7},     {2, dos::keys::kLeft, 8},   {1, dos::keys::kRight, 8},
        {8, dos::keys::kRight, 2},  {14, dos::keys::kRight, 1}, {1, dos::keys::kLeft, 14},
        {7, dos::keys::kRight, 14}, {5, dos::keys::kHome, 5},
    };
    for (const auto& cataloguer : mainCases) {
        EXPECT_EQ(MoveMenuHighlight(cataloguer.from, cataloguer.key, kMainOrder), cataloguer.to)
            << cataloguer.from << " " << +cataloguer.key;
    }
    const struct {
        int from;
        std::uint8_t key;
        int to;
    } settingsCases[] = {
        {10, dos::keys::kDown, 1},  {1, dos::keys::kUp, 10},    {1, dos::keys::kRight, 6},
        {5, dos::keys::kRight, 10}, {10, dos::keys::kRight, 1}, {6, dos::keys::kLeft, 1},
    };
    for (const auto& cataloguer : settingsCases) {
        EXPECT_EQ(MoveMenuHighlight(cataloguer.from, cataloguer.key, kSettingsOrder), cataloguer.to)
            << cataloguer.from;
    }
}

// Records which operation the menu started, and with which print flag.
class ShellMenus : public ShellTest {
  protected:
    // Replaces every menu operation with a recorder, so the dispatch can be checked without
    // running the real dialogs. Report operations also record their print flag and the report
    // location as it stands at the moment of the call.
    void RecordOperations() {
        MenuOperations& ops = Make().operations;
        auto plain = [this](const char* name) {
            return [this, name](Cataloguer&) { calls.push_back(name); };
        };
        auto report = [this](const char* name) {
            return [this, name](Cataloguer& cataloguer, bool print) {
                calls.push_back(std::string(name) + (print ? " print " : " screen ") +
                                std::to_string(cataloguer.settings.reportLocation));
            };
        };
        ops.labelADisk = plain("label");
        ops.catalogADisk = plain("catalog");
        ops.uncatalogADisk = plain("uncatalog");
        ops.fileComments = plain("comments");
        // The drive index becomes its letter, so 0 is recorded as A.
        ops.directoryOfDrive = [this](Cataloguer&, int drive) {
            calls.push_back(std::string("directory ") + static_cast<char>('A' + drive));
        };
        ops.diskSummary = report("summary");
        ops.filesForVolume = report("volume");
        ops.filesForArchive = report("archive");
        ops.filesByWildcard = report("wildcard");
        ops.sortedListings = [this](Cataloguer& cataloguer) {
            calls.push_back("listings " + std::to_string(cataloguer.settings.reportLocation));
        };
        ops.filesByComment = report("comment");
        ops.dosShell = plain("shell");
    }

    // The screen row of main menu entry k and the column of its key box.
    static int EntryRow(int k) { return k <= 7 ? 2 * k + 7 : 2 * k - 7; }
    static int EntryColumn(int k) { return k <= 7 ? 4 : 40; }
    // Entry 9, for example, is on row 2*9-7 = 11. Its ► must sit at column 40 and its ◄ at column
    // 44.
    bool MarkersOn(int k) const {
        return Text(EntryRow(k), EntryColumn(k), EntryColumn(k)) == "►" &&
               Text(EntryRow(k), EntryColumn(k) + 4, EntryColumn(k) + 4) == "◄";
    }

    // The operations in the order the menu started them.
    std::vector<std::string> calls;
};

TEST_F(ShellMenus, MainMenuScreen) {
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
    EXPECT_TRUE(AllIn(21, 6, 39, Attr(0, 6)));
    const struct {
        int row;
        const char* left;
        const char* right;
    } rows[] = {
        {9, "  1    Set Drive For Cataloging    ", "  6    Show Disk Summary"},
        {11, "  2    Settings And Toggles Menu   ", "  7    Show Files For A Volume"},
        {13, "  3    Label A Disk                ", "  8    Show Files For An Archive File"},
        {15, "  4    Catalog A Disk              ", "  9    Show Files By DOS Wildcard"},
        {17, "  5    UnCatalog A Disk            ", "  0    Show All Files"},
        {19, " F1    Add/Change File Comments    ", " F2    Show Files By Comment"},
        {21, " A-C   Directory of Specified Drive", " Esc   Exit To DOS"},
    };
    for (const auto& r : rows) {
        std::string left = Text(r.row, 4, 38), right = Text(r.row, 40, 79);
        // Row 9 carries the highlight markers. Each marker is three bytes in UTF-8, and each is
        // replaced by one space so the row matches its plain form.
        if (r.row == 9) left.replace(0, 3, " "), left.replace(4, 3, " ");  // the markers
        EXPECT_EQ(left, r.left) << r.row;
        EXPECT_EQ(right.substr(0, std::string(r.right).size()), r.right) << r.row;
        // The five-column key box is on Attr(0, 2), and the text that follows it, starting at
        // column 45, is on Attr(11, 0).
        EXPECT_TRUE(AllIn(40, r.row, 5, Attr(0, 2))) << r.row;
        EXPECT_EQ(AttrAt(45, r.row), Attr(11, 0)) << r.row;
    }
    EXPECT_TRUE(MarkersOn(1));
    // Attr(16, 2) is (2 << 4) | 0 | 0x80 = 0xA0. Foreground 16 sets the blink bit over black on
    // green.
    EXPECT_EQ(AttrAt(4, 9), Attr(16, 2));
    EXPECT_EQ(Text(23, 3, 78),
              "Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option");
}

TEST_F(ShellMenus, ArrowsMoveTheMarkers) {
    // Down moves from 1 to 2.
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kLeft));   // 2 -> 8
    Keys(Ext(dos::keys::kRight));  // 8 -> 2
    Keys(Ext(dos::keys::kRight));  // 2 -> 9
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_TRUE(MarkersOn(9));
    for (int k : {1, 2, 8}) EXPECT_FALSE(MarkersOn(k)) << k;
    // Entry 1 is shown again without its markers.
    EXPECT_EQ(Text(9, 4, 8), "  1  ");
    EXPECT_EQ(cataloguer->screen.mainHighlight, 9);
}

// Keys 3 to 0 each start their operation in the order typed. The letters a and C are drives within
// A to C, and case does not matter. The keys d, z, ? and F10 start nothing. F3 runs the shell. Esc
// then ends the run with kExitDone.
TEST_F(ShellMenus, EveryKeyStartsItsOperation) {
    RecordOperations();
    for (const char* key : {"3", "4", "5", "6", "7", "8", "9", "0", "a", "C", "d", "z", "?"}) {
        Keys(Typed(key));
    }
    Keys(Ext(dos::keys::kF1));
    Keys(Ext(dos::keys::kF2));
    Keys(Ext(dos::keys::kF3));
    Keys(Ext(dos::keys::kF10));
    Keys(kEsc);
    EXPECT_EQ(Run(), kExitDone);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "label", "catalog", "uncatalog", "summary screen 1", "volume screen 1",
                         "archive screen 1", "wildcard screen 1", "listings 1", "directory A",
                         "directory C", "comments", "comment screen 1", "shell"}));
}

// Two Downs put the highlight on entry 3. Enter then starts each entry from 3 to 14, moving down
// between presses. Entry 7 uses the drive set by /B:, so it lists B. /R3 makes every report a
// print to location 3, but the listings record no flag. Entry 14 is Esc, and it ends the run.
TEST_F(ShellMenus, EnterActsAsTheKeyOfTheHighlightedEntry) {
    RecordOperations();
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kDown));
    for (int entry = 3; entry <= 14; ++entry) {
        Keys(kEnter);
        Keys(Ext(dos::keys::kDown));
    }
    EXPECT_EQ(Run({"/B:", "/R3"}), kExitDone);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"label", "catalog", "uncatalog", "comments", "directory B",
                                        "summary print 3", "volume print 3", "archive print 3",
                                        "wildcard print 3", "listings 3", "comment print 3"}));
}

// Key 7 is entry 9 in number order, so the highlight moves there. F3 starts the shell but leaves
// the highlight on 9.
TEST_F(ShellMenus, KeysMoveTheHighlightToTheirEntryButF3DoesNot) {
    RecordOperations();
    Keys(Typed("7"));
    Keys(Ext(dos::keys::kF3));
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"volume screen 1", "shell"}));
    EXPECT_TRUE(MarkersOn(9));
    EXPECT_FALSE(MarkersOn(1));
}

// /Q: sets the catalog drive, and the status frame shows it. The key q names a drive past the last
// one, so it starts nothing and the highlight does not move.
TEST_F(ShellMenus, DriveLettersStopAtTheLastDrive) {
    RecordOperations();
    Keys(Typed("q"));
    ASSERT_EQ(Run({"/Q:"}), std::nullopt);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(MarkersOn(1));
    EXPECT_EQ(At(19, 3, 2), "Q:");
}

// /R5 sets ASK ME. Key 6 opens the destination menu, and 2 there prints the summary to location 2.
// Key 0 opens the menu again, where Esc aborts the listing. F2 followed by 1 sends the comment
// report to the screen. Key 7 leaves the run waiting in the menu. After every report the setting
// is still ASK ME.
TEST_F(ShellMenus, AskMeSettlesTheDestinationAndKeepsAskMe) {
    RecordOperations();
    Keys(Typed("6"));
    Keys(Typed("2"));  // LPT1 in the destination menu
    Keys(Typed("0"));
    Keys(kEsc);  // no listing
    Keys(Ext(dos::keys::kF2));
    Keys(Typed("1"));
    Keys(Typed("7"));
    ASSERT_EQ(Run({"/R5"}), std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"summary print 2", "comment screen 1"}));
    EXPECT_EQ(cataloguer->settings.reportLocation, kAskMe);
    EXPECT_EQ(At(74, 2, 6), "ASK ME");
    // Waiting in the destination menu for key 7.
    EXPECT_EQ(Text(7, 8, 74),
              " * * *   S E L E C T   R E P O R T   D E S T I N A T I O N   * * * ");
    EXPECT_EQ(Text(11, 29, 41), "► 1 ◄  SCREEN");
    EXPECT_EQ(Shown(29, 19, " Esc   Abort This Report"), " Esc   Abort This Report");
}

// Esc in the destination menu aborts. The highlight still moved to entry 8, the entry of key 6.
TEST_F(ShellMenus, EscInTheDestinationMenuRunsNothing) {
    RecordOperations();
    Keys(Typed("6"));
    Keys(kEsc);
    ASSERT_EQ(Run({"/R5"}), std::nullopt);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(cataloguer->settings.reportLocation, kAskMe);
    EXPECT_TRUE(MarkersOn(8));
}

// The prompt's text is in Attr(2, 0), and its seven closing cells, from column 54, are in Attr(14,
// 0).
TEST_F(ShellMenus, DrivePrompt) {
    Keys(Typed("1"));
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Text(14, 18, 60), "Hit The Letter of The Desired Drive (A - C)");
    EXPECT_TRUE(AllIn(18, 14, 36, Attr(2, 0)));
    EXPECT_TRUE(AllIn(54, 14, 7, Attr(14, 0)));
}

// F1, d and z are ignored by the prompt, and b picks drive 1. The second prompt is left with Esc
// and changes nothing. The main menu returns with entry 1 highlighted.
TEST_F(ShellMenus, DrivePromptTakesALetterUpToTheLastDrive) {
    Keys(Typed("1"));
    Keys(Ext(dos::keys::kF1));
    Keys(Typed("dzb"));
    Keys(Typed("1"));
    Keys(kEsc);
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(cataloguer->settings.catalogDrive, 1);
    EXPECT_EQ(At(19, 3, 2), "B:");
    EXPECT_TRUE(MarkersOn(1));
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
}

TEST_F(ShellMenus, SettingsMenuScreen) {
    Keys(Typed("2"));
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Text(7, 8, 74),
              "   * * *   S E T T I N G S   &   T O G G L E S   M E N U   * * *   ");
    EXPECT_TRUE(AllIn(8, 7, 67, Attr(0, 6)));
    const struct {
        int column, row;
        const char* text;
    } entries[] = {
        {4, 11, "► 1 ◄  Pauses On/Off"},
        {4, 13, "  2    Set Current Catalog File"},
        {4, 15, "  3    Change Printer Report Type"},
        {4, 17, "  4    File Comments On The Fly"},
        {4, 19, "  5    Main ZIP File Comment Copy"},
        {40, 11, "  6    Set Current Report Location"},
        {40, 13, "  7    Archive Extract Setting"},
        {40, 15, "  8    Comments When ZIPS Not Extracted"},
        {40, 17, "  9    Aliases On/Off"},
        {40, 19, " Esc   Exit To Main Menu"},
    };
    for (const auto& entry : entries) {
        EXPECT_EQ(Shown(entry.column, entry.row, entry.text), entry.text);
    }
    EXPECT_EQ(Text(22, 3, 78),
              "Use Cursor Keys And <Ret> To Select or Hit The Key Beside The Desired Option");
}

// Each settings key steps its status field through a cycle. Key 1 alternates OFF and ON. Key 3
// turns through three report types. Key 6 goes SCREEN, LPT1, LPT2, DISK, ASK ME and back to
// SCREEN. Keys 7 and 8 share the field at column 74 of row 3.
TEST_F(ShellMenus, TogglesRewriteTheirStatusFieldsAtOnce) {
    const struct {
        const char* key;
        int column, row;
        const char* shown;
    } steps[] = {
        {"1", 19, 4, "OFF"},
        {"1", 19, 4, "ON "},
        {"3", 44, 4, "COMMENTS      "},
        {"3", 44, 4, "STATS+COMMENTS"},
        {"3", 44, 4, "STATISTICS    "},
        {"4", 74, 1, "ON  Z"},
        {"5", 74, 1, "ON   "},
        {"6", 74, 2, "LPT1  "},
        {"6", 74, 2, "LPT2  "},
        {"6", 74, 2, "DISK  "},
        {"6", 74, 2, "ASK ME"},
        {"6", 74, 2, "SCREEN"},
        {"7", 74, 3, "QUERY Z"},
        {"8", 74, 3, "QUERY  "},
        {"7", 74, 3, "OFF    "},
        {"9", 74, 4, "ON "},
    };
    // Each run stops where its keys run out, one step further than the one before.
    for (std::size_t last = 0; last < std::size(steps); ++last) {
        // A new fixture for every prefix, so each run starts from the default settings.
        FreshRun run;
        run.Keys(Typed("2"));
        for (std::size_t i = 0; i <= last; ++i) run.Keys(Typed(steps[i].key));
        ASSERT_EQ(run.Run(), std::nullopt);
        const auto& step = steps[last];
        EXPECT_EQ(run.At(step.column, step.row, std::string(step.shown).size()), step.shown)
            << last;
        // The first three cells of the rewritten field are on Attr(14, 0).
        EXPECT_TRUE(run.AllIn(step.column, step.row, 3, Attr(14, 0))) << last;
        // The highlight follows the entry used; the menu is not drawn again.
        const int entry = steps[last].key[0] - '0';
        // Entry 6 maps to column 5/5*36+4 = 40 and row 0*2+11 = 11, and entry 9 to column 40 and
        // row 17.
        const int column = (entry - 1) / 5 * 36 + 4, row = (entry - 1) % 5 * 2 + 11;
        EXPECT_EQ(run.Text(row, column, column), "►") << last;
        // The settings title is still on row 7, so the main menu did not replace it.
        EXPECT_EQ(run.Text(7, 8, 12), "   * ") << last;
    }
}

TEST_F(ShellMenus, AltKeysToggleFromTheMainMenu) {
    // Alt plus a digit applies that settings toggle without leaving the main menu. Alt-9 turns the
    // field at row 4 on, and Alt-1 turns pauses off.
    Keys(Ext(dos::keys::kAlt1 + 5));  // Alt-6: ASK ME -> SCREEN
    Keys(Ext(dos::keys::kAlt1 + 8));  // Alt-9
    Keys(Ext(dos::keys::kAlt1));      // Alt-1
    ASSERT_EQ(Run({"/R5"}), std::nullopt);
    EXPECT_EQ(cataloguer->settings.reportLocation, kToScreen);
    EXPECT_EQ(At(74, 2, 6), "SCREEN");
    EXPECT_EQ(At(74, 4, 3), "ON ");
    EXPECT_EQ(At(19, 4, 3), "OFF");
    EXPECT_TRUE(MarkersOn(1));
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
}

TEST_F(ShellMenus, EscLeavesTheSettingsMenuWithTheHighlightOnEntryTwo) {
    Keys(Typed("2"));
    // Up from entry 1 wraps to entry 10.
    Keys(Ext(dos::keys::kUp));  // entry 10: Enter acts as Esc
    Keys(kEnter);
    ASSERT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Text(6, 21, 59), "   * * *   M A I N   M E N U   * * *   ");
    // Back in the main menu, the highlight rests on entry 2, the entry that opened the settings.
    EXPECT_TRUE(MarkersOn(2));
    EXPECT_FALSE(MarkersOn(1));
}

}  // namespace
}  // namespace voltary::shell_test
