// Reading the directory into list lines, the four sort orders and moving the cursor.
#include "shell_fixture.h"

namespace qm_test {
namespace {

// NameField pads the base name to eight columns, leaves one blank and puts the extension in the
// last three, so "README.TXT" becomes six letters, three blanks and "TXT", twelve columns in all.
// "." and ".." are not split at their dot.
TEST(ListLines, NameFieldsAndLinesHaveTheirFixedColumns) {
    struct Case {
        const char* name;
        const char* field;
    };
    for (const Case& c : {Case{"README.TXT", "README   TXT"},
                          {"A.B", "A        B  "},
                          {"MAKEFILE", "MAKEFILE    "},
                          {".", ".           "},
                          {"..", "..          "},
                          {"X.YZ", "X        YZ "}}) {
        EXPECT_EQ(qm::NameField(c.name), c.field) << c.name;
    }
    // The fourth field packs the date in the DOS layout: bits 9 and up hold the years past 1980,
    // bits 5 to 8 the month and bits 0 to 4 the day. So 14, 3 and 15 give the date at the end of
    // the expected line.
    qm::ListEntry file{"README   TXT", "A..R", 1234, (14 << 9) | (3 << 5) | 15, 0};
    EXPECT_EQ(qm::FileLine(file), "README   TXT     1234  A..R 1994-03-15");
    EXPECT_EQ(qm::DirectoryLine({"UTIL        ", "....", 0, (14 << 9) | (1 << 5) | 2, 0}),
              "UTIL          <DIR>    .... 1994-01-02");
    // The size sits in columns 13 to 20, and 99999999 still fits its eight digits.
    file.size = 99999999;
    EXPECT_EQ(qm::FileLine(file).substr(13, 8), "99999999");
    // A size too large for eight digits is shown in kilobytes: 2147483647 / 1024 = 2097151.99, cut
    // to 2097151 and marked K, and the line keeps its 38 columns.
    file.size = 2147483647;
    EXPECT_EQ(qm::FileLine(file).substr(13, 8), "2097151K");
    EXPECT_EQ(qm::FileLine(file).size(), 38u);

    // The attribute field has four places, archive, system, hidden and read-only in that order,
    // each a letter when set and a dot when clear.
    EXPECT_EQ(qm::AttributeField(dos::kAttrArchive | dos::kAttrHidden), "A.H.");
    EXPECT_EQ(qm::AttributeField(dos::kAttrSystem | dos::kAttrReadOnly), ".S.R");
    // FileNameOf turns a list line back into a name. The padded fields are trimmed, the dot comes
    // back only when there is an extension, and a ".." line yields "..".
    EXPECT_EQ(qm::FileNameOf("README   TXT     1234  A..R 1994-03-15"), "README.TXT");
    EXPECT_EQ(qm::FileNameOf("..            <DIR>    .... 1994-01-02"), "..");
    EXPECT_EQ(qm::FileNameOf("MAKEFILE          12  A... 1994-01-02"), "MAKEFILE");
    EXPECT_TRUE(qm::IsDirectoryLine("..            <DIR>    .... 1994-01-02"));
    EXPECT_FALSE(qm::IsDirectoryLine("README   TXT     1234  A..R 1994-03-15"));
    EXPECT_EQ(qm::AttributesOf("README   TXT     1234  A.HR 1994-03-15"),
              dos::kAttrArchive | dos::kAttrHidden | dos::kAttrReadOnly);
}

class ReadDirectoryTest : public ShellTest {
  protected:
    // Reads the current directory into list in the given order and returns the name of each line,
    // so a test can compare a whole order at once.
    std::vector<std::string> Names(int order) {
        qm::ReadDirectory(services.dos, order, list);
        std::vector<std::string> names;
        for (const std::string& line : list.lines) names.push_back(qm::FileNameOf(line));
        return names;
    }
    qm::FileList list;
};

// Whatever the order, directories come first in name order with ".." ahead, and only the files
// move. By extension ARC < TXT < ZIP, by size largest first (300, 200, 100), and by date oldest
// first.
TEST_F(ReadDirectoryTest, DirectoriesFirstThenFilesInTheChosenOrder) {
    MakeDir("SUB/ZED");
    MakeDir("SUB/ALPHA");
    WriteFile("SUB/B.ZIP", std::string(300, 'b'));
    WriteFile("SUB/C.ARC", std::string(100, 'c'));
    WriteFile("SUB/A.TXT", std::string(200, 'a'));
    SetDate("SUB/B.ZIP", 1994, 2, 1);
    SetDate("SUB/C.ARC", 1994, 1, 31);
    SetDate("SUB/A.TXT", 1995, 1, 1);
    services.dos.ChangeDirectory("SUB");

    using List = std::vector<std::string>;
    const List directories = {"..", "ALPHA", "ZED"};
    const auto with = [&](List files) {
        List all = directories;
        all.insert(all.end(), files.begin(), files.end());
        return all;
    };
    EXPECT_EQ(Names(qm::kByName), with({"A.TXT", "B.ZIP", "C.ARC"}));
    EXPECT_EQ(Names(qm::kByExtension), with({"C.ARC", "A.TXT", "B.ZIP"}));
    EXPECT_EQ(Names(qm::kBySize), with({"B.ZIP", "A.TXT", "C.ARC"}));
    EXPECT_EQ(Names(qm::kByDate), with({"C.ARC", "B.ZIP", "A.TXT"}));
    // byteTotal sums only the file sizes: 300 + 100 + 200.
    EXPECT_EQ(list.byteTotal, 600);
}

TEST_F(ReadDirectoryTest, HiddenFilesAreListedWithTheirAttribute) {
    WriteFile(".secret", "s");
    WriteFile("PLAIN.TXT", "p");
    qm::ReadDirectory(services.dos, qm::kByName, list);
    ASSERT_EQ(list.Count(), 2);
    // The test does not fix where the dot-named file falls in name order. It finds the hidden line
    // first and then checks that exactly one of the two lines is hidden.
    const int hidden = qm::IsHidden(list.lines[0]) ? 0 : 1;
    EXPECT_TRUE(qm::IsHidden(list.lines[static_cast<std::size_t>(hidden)]));
    EXPECT_FALSE(qm::IsHidden(list.lines[static_cast<std::size_t>(1 - hidden)]));
}

TEST_F(ReadDirectoryTest, TheRootListsNeitherDotNorDotDot) {
    MakeDir("UTIL");
    WriteFile("A.TXT", "");
    EXPECT_EQ(Names(qm::kByName), (std::vector<std::string>{"UTIL", "A.TXT"}));
}

// 20 directories and 300 files make 320 entries. The 256 kept are all 20 directories and 236
// files, and byteTotal counts only the kept files at 2 bytes each.
TEST_F(ReadDirectoryTest, AtMost256LinesAreKept) {
    for (int i = 0; i < 20; ++i) MakeDir("D" + std::to_string(i));
    for (int i = 0; i < 300; ++i) WriteFile("F" + std::to_string(i) + ".DAT", "xy");
    qm::ReadDirectory(services.dos, qm::kByName, list);
    EXPECT_EQ(list.Count(), 256);
    EXPECT_EQ(list.byteTotal, 236 * 2);
    // Index 19 is the last directory and index 20 the first file.
    EXPECT_TRUE(qm::IsDirectoryLine(list.lines[19]));
    EXPECT_FALSE(qm::IsDirectoryLine(list.lines[20]));
}

// Cursor movement over lists of a given length: the keys, then the view offset and row.
TEST(CursorMovement, KeysMoveTheViewAndTheCursorRow) {
    // cursorRow is 1-based within a 15-row view, and viewOffset is the index of the list line on
    // the view's first row.
    struct Case {
        int count;
        int viewOffset, cursorRow;
        std::uint8_t key;
        int wantOffset, wantRow;
    };
    for (const Case& c : {
             // PgDn from row 1 of 5 lines goes to the last line, and PgDn on row 15 scrolls by 14
             // but never past 40 - 15 = 25. PgUp from row 1 scrolls back by 14, so 20 goes to 6
             // and 10 is clamped at 0. Down on row 15 and Up on row 1 scroll by one. End on 9
             // lines stops at row 9, and on an empty list End and PgDn leave 0/1.
             Case{5, 0, 1, dos::keys::kPgDn, 0, 5},
             Case{40, 0, 3, dos::keys::kPgDn, 0, 15},
             Case{40, 0, 15, dos::keys::kPgDn, 14, 15},
             Case{40, 20, 15, dos::keys::kPgDn, 25, 15},
             Case{40, 10, 5, dos::keys::kPgUp, 10, 1},
             Case{40, 10, 1, dos::keys::kPgUp, 0, 1},
             Case{40, 20, 1, dos::keys::kPgUp, 6, 1},
             Case{40, 0, 15, dos::keys::kDown, 1, 15},
             Case{5, 0, 5, dos::keys::kDown, 0, 5},
             Case{40, 3, 1, dos::keys::kUp, 2, 1},
             Case{40, 0, 1, dos::keys::kUp, 0, 1},
             Case{40, 7, 4, dos::keys::kHome, 0, 1},
             Case{40, 0, 1, dos::keys::kEnd, 25, 15},
             Case{9, 0, 1, dos::keys::kEnd, 0, 9},
             Case{0, 0, 1, dos::keys::kEnd, 0, 1},
             Case{0, 0, 1, dos::keys::kPgDn, 0, 1},
         }) {
        testing_support::TestServices services;
        qm::Shell shell(services.Get());
        // Every line is 38 blanks, the width of a list line, since only the count matters here.
        shell.list.lines.assign(static_cast<std::size_t>(c.count), std::string(38, ' '));
        shell.list.viewOffset = c.viewOffset;
        shell.list.cursorRow = c.cursorRow;
        qm::MoveCursor(shell, c.key);
        EXPECT_EQ(shell.list.viewOffset, c.wantOffset)
            << c.count << " lines, key " << int(c.key) << " from " << c.viewOffset << "/"
            << c.cursorRow;
        EXPECT_EQ(shell.list.cursorRow, c.wantRow)
            << c.count << " lines, key " << int(c.key) << " from " << c.viewOffset << "/"
            << c.cursorRow;
    }
}

}  // namespace
}  // namespace qm_test
