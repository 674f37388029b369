/*
 * Tests the comment import from three sides: ParseImportLine on single listing lines, the settings
 * screen with the settings file it reads and writes, and whole imports that merge listing comments
 * into the catalog. The parse cases call the parser directly with the default settings. The
 * ImportTest cases write the catalog, the listing and often a settings file, then queue keys from
 * F1 choice 3 on and run the cataloguer once. Afterwards they compare files byte for byte and read
 * the screen, the beeps and the recorded waits. Listed writes its fields at exactly the default
 * columns that DefaultSettingsBytes stores.
 */
#include "cataloguer/comments/comment_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "comment_fixture.h"

namespace voltary::comment_test {
namespace {

// A line of the listing written with printer format 2: path in columns 1-13, file name
// 14-25, volume 27-37, comment 84-113.
std::string Listed(const std::string& path, const std::string& name, const std::string& volume,
                   const std::string& comment) {
    return Fit(path, 13) + Fit(name, 12) + " " + Fit(volume, 11) + std::string(46, ' ') +
           Fit(comment, 30);
}

// The settings file that the defaults make, written out byte by byte.
std::string DefaultSettingsBytes() {
    // Length-prefixed fields: 7 and the 7-character signature at 0-7, the listing name's length at
    // 8 with its 40-byte zero-padded field at 9-48, the eight column bytes at 49-56, and 71
    // reserved zero bytes at 57-127, 128 bytes in all.
    std::string bytes;
    bytes += '\x07';
    bytes += "QUIMBEL";
    bytes += '\x0B';
    bytes += "VOLTARY.LST";
    bytes += std::string(29, '\0');
    // Start and end columns of the name, subdirectory, volume and comment, in that order; these
    // are the columns Listed writes.
    for (int column : {14, 25, 1, 13, 27, 37, 84, 113}) bytes += static_cast<char>(column);
    bytes += std::string(71, '\0');
    return bytes;
}

// Encodes into a zeroed buffer of the fixed settings size.
std::string SettingsBytes(const ImportSettings& settings) {
    std::array<std::uint8_t, kImportSettingsSize> bytes{};
    EncodeImportSettings(settings, bytes);
    return std::string(bytes.begin(), bytes.end());
}

struct ParseCase {
    std::string line;
    std::optional<std::string> fileName;  // nothing: the line is skipped
    std::string comment;
    // These defaults are the padded root directory and DISK1, as most cases write them.
    std::string subdirectory = "\\            ";
    std::string volume = "DISK1      ";
};

class ParseLines : public ::testing::TestWithParam<ParseCase> {};

// The last check encodes and decodes the entry and expects the same file name back.
TEST_P(ParseLines, GiveTheEntryOfTheLine) {
    const ParseCase& p = GetParam();
    const std::optional<ImportEntry> entry = ParseImportLine(p.line, DefaultImportSettings());
    ASSERT_EQ(entry.has_value(), p.fileName.has_value());
    if (!entry) return;
    EXPECT_EQ(entry->fileName.str(), *p.fileName);
    EXPECT_EQ(entry->comment.str(), p.comment);
    EXPECT_EQ(entry->subdirectory.str(), p.subdirectory);
    EXPECT_EQ(entry->volume.str(), p.volume);
    EXPECT_EQ(DecodeImportEntry(EncodeImportEntry(*entry)).fileName.str(), *p.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLines,
    ::testing::Values(
        ParseCase{Listed("\\", "README.TXT", "DISK1", "A readme"), "README  .TXT", "A readme"},
        // The name and extension columns of a DOS directory listing.
        ParseCase{Listed("\\", "COMMAND  COM", "DISK1", "Shell"), "COMMAND .COM", "Shell"},
        ParseCase{Listed("\\", "FOO", "DISK1", "x"), "FOO     .   ", "x"},
        ParseCase{Listed("~util", "readme.txt", "disk1", "Mixed Case  "), "README  .TXT",
                  "Mixed Case", "~UTIL        "},
        ParseCase{Listed("\\", "LONGNAMEXYZ", "DISK1", "y"), "LONGNAME.YZ ", "y"},
        // A line that ends inside the comment columns gives what it has.
        ParseCase{Listed("\\", "A.B", "DISK1", "").substr(0, 83) + "short", "A       .B  ",
                  "short"},
        ParseCase{Listed("\\", "TAB.TXT", "DISK1", "has\ta tab"), std::nullopt, ""},
        ParseCase{Listed("\\", "", "DISK1", "no name"), std::nullopt, ""},
        ParseCase{Listed("\\", "EMPTY.TXT", "DISK1", ""), std::nullopt, ""},
        ParseCase{"", std::nullopt, ""}));

TEST(ParseLine, ColumnsOfZeroLeaveTheSubdirectoryAndVolumeOut) {
    ImportSettings settings = DefaultImportSettings();
    settings.columns[kSubdirectoryColumns] = 0;
    settings.columns[kVolumeColumns] = 0;
    const std::optional<ImportEntry> entry =
        ParseImportLine(Listed("\\", "README.TXT", "DISK1", "c"), settings);
    ASSERT_TRUE(entry);
    // A column start of zero leaves the field as 13 or 11 bytes of 0xFF instead of blanks.
    EXPECT_EQ(entry->subdirectory.str(), std::string(13, '\xFF'));
    EXPECT_EQ(entry->volume.str(), std::string(11, '\xFF'));
}

class ImportTest : public CommentTest {
  public:
    // Lines end in CRLF, and each call replaces any earlier file.
    void TextFile(const std::vector<std::string>& lines, const std::string& name = "VOLTARY.LST") {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        std::ofstream(HostPath(name), std::ios::binary) << text;
    }
    void SettingsFile(const std::string& bytes) {
        std::ofstream(HostPath("VOLTARY.SET"), std::ios::binary) << bytes;
    }
    // F1, choice 3; with `create`, the offer to create the missing settings file is taken.
    void OpenImport() {
        Keys(Ext(dos::keys::kF1));
        Keys(Typed("3"));
    }
    // The field's text on the screen (fields start at screen column 39).
    std::string Field(int screenRow, int length) const { return Text(screenRow, 39, 38 + length); }
};

// With no VOLTARY.SET the screen opens on the offer to create it on row 7, with an 800 Hz, 250 ms
// beep, and the labels and help line are drawn behind it.
TEST_F(ImportTest, SettingsScreenOffersToCreateTheMissingFile) {
    Catalog({Rec{"A.TXT"}});
    OpenImport();
    EXPECT_FALSE(Start());
    EXPECT_EQ(
        Shown(5, 5, " * * *   I M P O R T   C O M M E N T   F I L E   S E T T I N G S   * * * "),
        " * * *   I M P O R T   C O M M E N T   F I L E   S E T T I N G S   * * * ");
    EXPECT_EQ(Text(7, 16, 37), "Filename For Settings:");
    EXPECT_EQ(Text(9, 3, 37), "Filename With Comments To Be Added:");
    EXPECT_EQ(Text(11, 8, 37), "Starting Position of Filename:");
    EXPECT_EQ(Text(12, 10, 37), "Ending Position of Filename:");
    EXPECT_EQ(Text(14, 4, 37), "Starting Position of Subdirectory:");
    EXPECT_EQ(Text(18, 9, 37), "Ending Position of Volume ID:");
    EXPECT_EQ(Text(21, 11, 37), "Ending Position of Comment:");
    EXPECT_TRUE(AllIn(3, 9, 35, Attr(2, 0)));
    EXPECT_EQ(Text(23, 2, 79),
              " Select Field: ↑ ↓  Change Field: Type New Value  Abort: <Esc>  Proceed: <F10>");
    EXPECT_TRUE(AllIn(2, 23, 78, Attr(0, 3)));

    EXPECT_EQ(Text(7, 39, 79), "Can't Find VOLTARY.SET. Create it? <Y/N> ");
    EXPECT_TRUE(AllIn(39, 7, 11, Attr(2, 0)));
    EXPECT_TRUE(AllIn(50, 7, 11, Attr(14, 0)));
    EXPECT_TRUE(AllIn(61, 7, 13, Attr(2, 0)));
    EXPECT_TRUE(Beeped(800, 250));
}

// Answering N creates no file. The defaults fill the fields, numbers right-aligned in three
// places, and the cursor waits at row 7, column 39.
TEST_F(ImportTest, SettingsScreenShowsTheFieldsWithTheFirstSelected) {
    Catalog({Rec{"A.TXT"}});
    OpenImport();
    Keys(Typed("N"));
    EXPECT_FALSE(Start());
    EXPECT_FALSE(Exists("VOLTARY.SET"));
    EXPECT_EQ(Field(7, 41), "VOLTARY.SET " + std::string(29, ' '));
    EXPECT_TRUE(AllIn(39, 7, 12, Attr(0, 2)));
    EXPECT_EQ(Field(9, 40), Fit("VOLTARY.LST", 40));
    EXPECT_TRUE(AllIn(39, 9, 40, Attr(10, 0)));
    const std::pair<int, std::string> numbers[] = {{11, " 14"}, {12, " 25"}, {14, "  1"},
                                                   {15, " 13"}, {17, " 27"}, {18, " 37"},
                                                   {20, " 84"}, {21, "113"}};
    for (const auto& [row, text] : numbers) EXPECT_EQ(Field(row, 3), text) << row;
    EXPECT_EQ(Screen().CursorColumn(), 39);
    EXPECT_EQ(Screen().CursorRow(), 7);
}

// The whole import with the default settings: the settings file is created byte for byte,
// comments go only into empty comments of matching records, and the editor opens on them.
TEST_F(ImportTest, ImportsIntoEmptyCommentsAndOpensTheEditorOnThem) {
    // Records 0 and 1 match root DISK1 lines and have empty comments. Record 2 has a comment and
    // keeps it, record 3's line holds a tab, NOPE.TXT matches nothing, and the header and blank
    // lines change nothing.
    Catalog({Rec{"OTHER.DOC"}, Rec{"README.TXT"}, Rec{"README.TXT", "DISK1", "keep me", "\\DOS"},
             Rec{"README.TXT", "DISK2"}},
            {"DISK1", "DISK2"});
    TextFile({" ORBELAN V4.50 LISTING FOR ACTIVE CATALOG: VOLTARY     PAGE      1", "",
              Listed("\\", "README.TXT", "DISK1", "Imported readme"),
              Listed("\\DOS", "README.TXT", "DISK1", "must not replace"),
              Listed("\\", "OTHER.DOC", "DISK1", "Other comment"),
              Listed("\\", "NOPE.TXT", "DISK1", "matches nothing"),
              Listed("\\", "README.TXT", "DISK2", "has\ta tab")});
    const std::string before = CatalogBytes();
    OpenImport();
    Keys(Typed("y"));
    Keys(Ext(dos::keys::kF10));
    EXPECT_FALSE(Start());

    EXPECT_EQ(ReadFile("VOLTARY.SET"), DefaultSettingsBytes());
    // Only the length byte and text of each filled comment change: 57 to 70 for the 13 characters
    // of "Other comment", and 57 to 72 for the 15 of "Imported readme".
    EXPECT_EQ(Differences(before, CatalogBytes()),
              (std::vector<Changed>{{0, 57, 57 + 13}, {1, 57, 57 + 15}}));
    EXPECT_EQ(CommentOf(0), "Other comment");
    EXPECT_EQ(CommentOf(1), "Imported readme");
    EXPECT_EQ(CommentOf(2), "keep me");
    EXPECT_EQ(CommentOf(3), "");
    // The total counts the two filled records, and the editor lists OTHER.DOC first.
    EXPECT_EQ(Text(24, 63, 78), "[ Total:     2 ]");
    EXPECT_EQ(EditorRow(1).substr(14, 12), "OTHER   .DOC");
    EXPECT_EQ(CommentShown(1), Fit("Other comment", 30));
    EXPECT_EQ(CommentShown(2), Fit("Imported readme", 30));
}

TEST_F(ImportTest, AMissingTextFileAbortsAndLeavesTheCatalogAlone) {
    Catalog({Rec{"A.TXT"}});
    SettingsFile(DefaultSettingsBytes());
    const std::string before = CatalogBytes();
    OpenImport();
    Keys(Ext(dos::keys::kF10));
    EXPECT_FALSE(Start());
    // Centred: (78 - (11 + 34)) div 2 + 1 = 17, screen column 18.
    EXPECT_TRUE(ShownAtDuringWait(18, 14, "Sorting And Merging Comments From VOLTARY.LST"));
    EXPECT_TRUE(ShownAtDuringWait(23, 17, "Error Opening Text File... Aborted."));
    // One 3000 ms wait shows both messages; the catalog stays as it was, and the menu marker is
    // back on choice 3.
    EXPECT_EQ(delays.waits, std::vector<int>{3000});
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(CatalogBytes(), before);
    EXPECT_EQ(Text(15, 18, 18), "►");  // back in the choice menu on choice 3
}

struct SettingsFileCase {
    std::string name;
    std::string bytes;
    std::string message;
};

class DamagedSettings : public ImportTest,
                        public ::testing::WithParamInterface<SettingsFileCase> {};

// Each damaged file shows its message at column 51 of row 7 during a 2000 ms wait. The message is
// then blanked, and the default listing name and comment start are shown.
TEST_P(DamagedSettings, AreRefusedAndTheDefaultsShown) {
    Catalog({Rec{"A.TXT"}});
    SettingsFile(GetParam().bytes);
    OpenImport();
    EXPECT_FALSE(Start());
    EXPECT_TRUE(ShownAtDuringWait(51, 7, GetParam().message));
    EXPECT_EQ(Text(7, 51, 50 + static_cast<int>(GetParam().message.size())),
              std::string(GetParam().message.size(), ' '));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(delays.waits, std::vector<int>{2000});
    EXPECT_EQ(Field(9, 11), "VOLTARY.LST");
    EXPECT_EQ(Field(20, 3), " 84");
}

std::string OtherSignature() {
    std::string bytes = DefaultSettingsBytes();
    // Changes the last signature character and the first character of the listing name, keeping
    // the file's size and length bytes.
    bytes.replace(1, 7, "QUIMBEX");
    bytes[9] = 'X';
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(SettingsFileCase{"Signature", OtherSignature(), "Not A Valid Settings File."},
                      SettingsFileCase{"Short", DefaultSettingsBytes().substr(0, 50),
                                       "Error Reading File."},
                      SettingsFileCase{"Empty", "", "Error Reading File."}),
    [](const ::testing::TestParamInfo<SettingsFileCase>& info) { return info.param.name; });

// An existing settings file with odd reserved bytes: a changed name is saved on Esc after
// the question, the reserved bytes written back as they were read.
TEST_F(ImportTest, ChangesToAnExistingFileAreSavedOnlyAfterTheQuestion) {
    // FreshRun gives each pass its own files; both passes make the same edit and differ only in
    // the answer to the question.
    for (const bool save : {true, false}) {
        FreshRun run;
        std::string original = DefaultSettingsBytes();
        // Reserved bytes 57-127 hold their own offsets instead of zeros, so the comparison shows
        // whether they are written back as read.
        for (int n = 57; n < 128; ++n) original[n] = static_cast<char>(n);
        std::ofstream(run.HostPath("VOLTARY.SET"), std::ios::binary) << original;
        std::ofstream(run.HostPath("VOLTARY.DTA"), std::ios::binary) << "";
        std::ofstream(run.HostPath("VOLTARY.SUM"), std::ios::binary) << "";
        InstallCommentOperations(run.Make().operations);
        run.Keys(Ext(dos::keys::kF1));
        run.Keys(Typed("3"));
        run.Keys(Ext(dos::keys::kDown));
        run.Keys(Typed("N"));
        run.Keys(Ext(dos::keys::kCtrlEnd));
        run.Keys(Typed("EW.LST"));
        run.Keys(kEnter);
        run.Keys(kEsc);
        run.Keys(Typed(save ? "Y" : "N"));
        EXPECT_FALSE(run.Run());
        std::string expected = original;
        if (save) {
            // Only the length byte and bytes 9-15 change; the old ".LST" at 16-19 stays behind
            // past the new length of 7.
            expected[8] = 7;
            expected.replace(9, 7, "NEW.LST");
        }
        EXPECT_EQ(run.ReadFile("VOLTARY.SET"), expected) << save;
        EXPECT_TRUE(run.Beeped(800, 250));
        EXPECT_EQ(run.Text(15, 18, 18), "►");  // the import was abandoned
    }
}

// With no file, Esc writes the settings without a question, so the only 800 Hz beep is the offer
// to create the file.
TEST_F(ImportTest, ChangesAreSavedWithoutAskingWhenTheFileDoesNotExist) {
    Catalog({Rec{"A.TXT"}});
    OpenImport();
    Keys(Typed("N"));  // not created now
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kDown));
    Keys(Typed("1"));  // the edit starts empty: 1, then 5
    Keys(Typed("5"));
    Keys(kEnter);
    Keys(Typed("999"));  // field 3 (the next one) gets 255
    Keys(kEnter);
    Keys(kEsc);
    EXPECT_FALSE(Start());
    std::string expected = DefaultSettingsBytes();
    // Offsets 49 and 50 are the name's start and end columns: the typed 15, and 999 stored as 255.
    expected[49] = 15;
    expected[50] = static_cast<char>(255);
    EXPECT_EQ(ReadFile("VOLTARY.SET"), expected);
    EXPECT_EQ(BeepsOf(800, 250), 1);  // only the offer to create it
}

// Field 0 typed as "OTHER.SET" over the name shown.
void TypeSettingsName(ImportTest& test, const std::string& rest) {
    test.Keys(Typed("O"));  // overwrites the first character
    test.Keys(Ext(dos::keys::kCtrlEnd));
    test.Keys(Typed(rest));
    test.Keys(kEnter);
}

// A settings name other than the loaded one asks whether to read or save, on row 7 after the name.
TEST_F(ImportTest, ANewSettingsNameAsksWhetherToReadOrSave) {
    Catalog({Rec{"A.TXT"}});
    OpenImport();
    Keys(Typed("N"));
    TypeSettingsName(*this, "ther.set");
    EXPECT_FALSE(Start());
    EXPECT_EQ(Text(7, 39, 79), "OTHER.SET   Read or Save This File? <R/S>");
    EXPECT_TRUE(AllIn(51, 7, 24, Attr(2, 0)));
    EXPECT_TRUE(AllIn(75, 7, 5, Attr(30, 0)));
}

// S writes the current fields, here the defaults, under the new name, then clears the question and
// selects the next field.
TEST_F(ImportTest, ANewSettingsNameIsSavedOnS) {
    Catalog({Rec{"A.TXT"}});
    OpenImport();
    Keys(Typed("N"));
    TypeSettingsName(*this, "ther.set");
    Keys(Typed("s"));
    EXPECT_FALSE(Start());
    EXPECT_EQ(ReadFile("OTHER.SET"), DefaultSettingsBytes());
    EXPECT_FALSE(Exists("VOLTARY.SET"));
    EXPECT_EQ(Text(7, 51, 79), std::string(29, ' '));
    EXPECT_TRUE(AllIn(39, 9, 40, Attr(0, 2)));  // the next field is selected
}

// VOLTARY.SET names MINE.LST, but OTHER.SET does not exist. The failed read falls back to the
// defaults instead of the fields already loaded, and the new name stays in field 0.
TEST_F(ImportTest, ReadingAMissingSettingsFileByNameFallsBackToTheDefaults) {
    Catalog({Rec{"A.TXT"}});
    ImportSettings settings = DefaultImportSettings();
    settings.textFileName.assign("MINE.LST");
    SettingsFile(SettingsBytes(settings));
    OpenImport();
    TypeSettingsName(*this, "THER.SET");
    Keys(Typed("R"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(ShownAtDuringWait(51, 7, "Error Reading File."));
    EXPECT_EQ(Field(9, 11), "VOLTARY.LST");
    EXPECT_EQ(Field(7, 12), "OTHER.SET   ");
}

// A good read shows no message, so no wait is recorded.
TEST_F(ImportTest, ReadingAnotherSettingsFileShowsItsFields) {
    Catalog({Rec{"A.TXT"}});
    SettingsFile(DefaultSettingsBytes());
    ImportSettings settings = DefaultImportSettings();
    settings.textFileName.assign("MINE.LST");
    std::ofstream(HostPath("OTHER.SET"), std::ios::binary) << SettingsBytes(settings);
    OpenImport();
    TypeSettingsName(*this, "THER.SET");
    Keys(Typed("r"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(delays.waits.empty());
    EXPECT_EQ(Field(9, 11), "MINE.LST   ");
}

// The keys leave field 0 blank; the refusal shows the old name again and keeps importSettingsName
// unchanged.
TEST_F(ImportTest, ABlankSettingsNameIsRefused) {
    Catalog({Rec{"A.TXT"}});
    SettingsFile(DefaultSettingsBytes());
    OpenImport();
    Keys(Ext(dos::keys::kRight));
    Keys(Ext(dos::keys::kCtrlEnd));
    Keys(kEnter);
    EXPECT_FALSE(Start());
    EXPECT_TRUE(ShownAtDuringWait(52, 7, "Cannot Be Blank"));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(Field(7, 12), "VOLTARY.SET ");
    EXPECT_EQ(cataloguer->comments.importSettingsName, "VOLTARY.SET");
}

struct CheckCase {
    std::string name;
    int field;  // index into columns, or -1 for the text file's name
    std::uint8_t value;
    int row, column;  // screen
    std::string message;
};

class ProceedChecks : public ImportTest, public ::testing::WithParamInterface<CheckCase> {};

// Each case stores one bad value in otherwise default settings. F10, pressed after moving off
// field 0, is refused with a beep and a message that is then blanked; the catalog stays unchanged,
// and field 0 is selected again.
TEST_P(ProceedChecks, RefuseAndReturnToTheFirstField) {
    const CheckCase& check = GetParam();
    Catalog({Rec{"A.TXT"}});
    TextFile({Listed("\\", "A.TXT", "DISK1", "x")});
    ImportSettings settings = DefaultImportSettings();
    if (check.field < 0)
        settings.textFileName.assign("   ");
    else
        settings.columns[check.field] = check.value;
    SettingsFile(SettingsBytes(settings));
    const std::string before = CatalogBytes();
    OpenImport();
    Keys(Ext(dos::keys::kDown));
    Keys(Ext(dos::keys::kF10));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(ShownAtDuringWait(check.column, check.row, check.message));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(CatalogBytes(), before);
    EXPECT_TRUE(AllIn(39, 7, 12, Attr(0, 2)));
    EXPECT_EQ(
        Text(check.row, check.column, check.column + static_cast<int>(check.message.size()) - 1),
        std::string(check.message.size(), ' '));
}

// Zero is refused as the start of the name and the comment. Each end below its start is also
// refused: name end 10 against 14, directory 0 against 1, volume 26 against 27, comment 83 against
// 84. The message gives the start right-aligned in three places.
INSTANTIATE_TEST_SUITE_P(
    Settings, ProceedChecks,
    ::testing::Values(
        CheckCase{"BlankName", -1, 0, 9, 39, "Filename Cannot Be Blank                "},
        CheckCase{"NameFromZero", kNameColumns, 0, 11, 43, "Cannot Be Zero"},
        CheckCase{"CommentFromZero", kCommentColumns, 0, 20, 43, "Cannot Be Zero"},
        CheckCase{"NameEndsEarly", kNameColumns + 1, 10, 12, 43, "Must Be At Least  14"},
        CheckCase{"DirectoryEndsEarly", kSubdirectoryColumns + 1, 0, 15, 43,
                  "Must Be At Least   1"},
        CheckCase{"VolumeEndsEarly", kVolumeColumns + 1, 26, 18, 43, "Must Be At Least  27"},
        CheckCase{"CommentEndsEarly", kCommentColumns + 1, 83, 21, 43, "Must Be At Least  84"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// Settings without the subdirectory and volume columns: an entry matches the first record
// of its name and is used up there.
TEST_F(ImportTest, WithoutDirectoryAndVolumeAnEntryMeetsOnlyTheFirstRecordOfItsName) {
    for (const bool firstHasComment : {false, true}) {
        // Both records share the name, and the line names DISK2. With the volume start at zero,
        // the entry still reaches record 0 first; with "mine" there it is used up unfilled, and
        // record 1 stays empty in both passes.
        FreshRun run;
        const std::vector<Rec> records = {Rec{"README.TXT", "DISK1", firstHasComment ? "mine" : ""},
                                          Rec{"README.TXT", "DISK2"}};
        std::string bytes;
        for (const Rec& r : records) {
            CatalogRecordBytes one{};
            EncodeCatalogRecord(Record(r), std::span<std::uint8_t, kCatalogRecordSize>(one));
            bytes.append(one.begin(), one.end());
        }
        std::ofstream(run.HostPath("VOLTARY.DTA"), std::ios::binary) << bytes;
        std::ofstream(run.HostPath("VOLTARY.SUM"), std::ios::binary) << "";
        ImportSettings settings = DefaultImportSettings();
        settings.columns[kSubdirectoryColumns] = 0;
        settings.columns[kVolumeColumns] = 0;
        std::ofstream(run.HostPath("VOLTARY.SET"), std::ios::binary) << SettingsBytes(settings);
        // The line ends in a bare LF rather than CRLF.
        std::ofstream(run.HostPath("VOLTARY.LST"), std::ios::binary)
            << Listed("\\", "README.TXT", "DISK2", "for the name") + "\n";
        InstallCommentOperations(run.Make().operations);
        run.Keys(Ext(dos::keys::kF1));
        run.Keys(Typed("3"));
        run.Keys(Ext(dos::keys::kF10));
        EXPECT_FALSE(run.Run());
        const std::string after = run.ReadFile("VOLTARY.DTA");
        const auto comment = [&](int n) {
            const std::size_t at = static_cast<std::size_t>(n) * kCatalogRecordSize + 57;
            return after.substr(at + 1, static_cast<unsigned char>(after[at]));
        };
        EXPECT_EQ(comment(0), firstHasComment ? "mine" : "for the name");
        EXPECT_EQ(comment(1), "");
    }
}

// A catalog larger than the transfer buffer: the merge meets the records of every block.
TEST_F(ImportTest, ImportsIntoEveryBlockOfALargeCatalog) {
    std::vector<Rec> records;
    std::vector<std::string> lines;
    // Names F10000.TXT to F11999.TXT are distinct; lines go to every i with i % 7 == 3 (3, 10, 17
    // ...), spread over the whole file.
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "F" + std::to_string(10000 + i) + ".TXT";
        records.push_back(Rec{name});
        if (i % 7 == 3) lines.push_back(Listed("\\", name, "DISK1", "c" + std::to_string(i)));
    }
    Catalog(records);
    SettingsFile(DefaultSettingsBytes());
    TextFile(lines);
    OpenImport();
    Keys(Ext(dos::keys::kF10));
    EXPECT_FALSE(Start());
    const std::string after = CatalogBytes();
    ASSERT_EQ(after.size(), 2000 * kCatalogRecordSize);
    // Every record is checked, so a block skipped by the merge leaves empty comments where text
    // was expected.
    for (std::size_t i = 0; i < 2000; ++i) {
        const std::size_t at = i * kCatalogRecordSize + 57;
        ASSERT_EQ(after.substr(at + 1, static_cast<unsigned char>(after[at])),
                  i % 7 == 3 ? "c" + std::to_string(i) : "")
            << i;
    }
}

TEST_F(ImportTest, TwoLinesForOneFileFillTwoRecordsStoredUnderTheSameKey) {
    // The second README.TXT is a member of PACK in the same directory and volume, so both lines
    // can fill the two records in either order; hence the set comparison.
    Rec member{"README.TXT"};
    member.archive = "PACK";
    member.attr = kKindZip;
    Catalog({Rec{"README.TXT"}, member, Rec{"SOLO.TXT"}, Rec{"SOLO.TXT", "DISK1", "", "~SUB"}});
    SettingsFile(DefaultSettingsBytes());
    TextFile({Listed("\\", "README.TXT", "DISK1", "first"),
              Listed("\\", "README.TXT", "DISK1", "second"),
              Listed("\\", "SOLO.TXT", "DISK1", "only one")});
    OpenImport();
    Keys(Ext(dos::keys::kF10));
    EXPECT_FALSE(Start());
    EXPECT_EQ((std::set<std::string>{CommentOf(0), CommentOf(1)}),
              (std::set<std::string>{"first", "second"}));
    // SOLO.TXT's one root-directory line fills only the root record; the ~SUB record stays empty,
    // and the total is three.
    EXPECT_EQ(CommentOf(2), "only one");
    EXPECT_EQ(CommentOf(3), "");
    EXPECT_EQ(Text(24, 63, 78), "[ Total:     3 ]");
}

}  // namespace
}  // namespace voltary::comment_test
