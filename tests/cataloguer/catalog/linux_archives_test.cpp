// Archives made on Linux by zip and lha: their members are catalogued under DOS names and
// with dates past 2022, so a filespec and the wildcard query find them as they find every
// other file, and the catalog shows the dates of today.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "cataloguer/reports/report_operations.h"

namespace voltary::catalog_test {
namespace {

constexpr std::uint8_t kCtrlEnd = 117;

class LinuxArchives : public CatalogTest {
  protected:
    LinuxArchives() {
        clock.Set(dos::DateTime{2026, 3, 15, 0, 10, 30, 45, 0});
        DiskFile("README.TXT", "readme");
        DiskFile("SRC/MAIN.C", "int main;");
    }
    void MakeArchives() {
        ASSERT_TRUE(DiskArchive("CODE.ZIP", "zip", "zip -q",
                                {"lib/util.c", "lib/util.h", "R\xC3\xA9sum\xC3\xA9.doc"}));
        ASSERT_TRUE(DiskArchive("LATE.ZIP", "zip", "zip -q", {"late.c"}, 2044));
        if (!DiskArchive("PARSE.LZH", "jlha", "jlha aq", {"parse.c", "Lexer.C"}))
            GTEST_SKIP() << "jlha is not installed";
    }
};

TEST_F(LinuxArchives, MembersAreCataloguedUnderDosNamesWithTheirDates) {
    MakeArchives();
    if (HasFatalFailure() || IsSkipped()) return;
    SetLabel("LINUX");
    Keys("4");
    ASSERT_FALSE(Run().has_value());  // at the pause after the merge
    // Today's date of 2026 in the title and in the summary record.
    const std::string title = At(2, 5, 78);
    EXPECT_EQ(title.substr(0, 35), "     Cataloging >>> LINUX       <<<");
    EXPECT_NE(title.find(" bytes free) on Mar 15,2026"), std::string::npos) << title;
    ASSERT_EQ(Summary().size(), 1u);
    EXPECT_EQ(Summary()[0].dateCatalogued, PackDateTime(3, 15, 2026, 0, 0, 0));

    std::vector<std::string> members;
    for (const CatalogRecord& record : Catalog()) {
        if (!record.IsMember()) continue;
        members.push_back(record.fileName.str() + "|" + record.archiveId.str());
        const int year = record.archiveId.view() == "LATE" ? 2044 : 2024;
        EXPECT_EQ(DateText(record.dateTime) + " " + TimeText(record.dateTime, 2),
                  "Jun 15," + std::to_string(year) + " 10:20")
            << record.fileName.str();
    }
    // In catalog order; the UTF-8 name in code page 437 (0x82 is e-acute).
    EXPECT_EQ(members, (std::vector<std::string>{"LATE    .C  |LATE", "LEXER   .C  |PARSE",
                                                 "PARSE   .C  |PARSE", "R\x82SUM\x82  .DOC|CODE",
                                                 "UTIL    .C  |CODE", "UTIL    .H  |CODE"}));
}

TEST_F(LinuxArchives, FoundByAFilespecAndByTheWildcardQuery) {
    MakeArchives();
    if (HasFatalFailure() || IsSkipped()) return;
    const std::vector<std::string> cFiles = {"LATE    .C  ", "LEXER   .C  ", "MAIN    .C  ",
                                             "PARSE   .C  ", "UTIL    .C  "};
    // Directory of Specified Drive with "*.C".
    Keys("a");
    Keys(Ext(kCtrlEnd));
    Keys("*.C");
    Keys(kEnter);
    Keys(" ");
    ASSERT_FALSE(Run().has_value());  // waiting in the list
    EXPECT_EQ(ListedNames(), cFiles);

    // The wildcard query over the catalog.
    FreshDisk run;
    std::filesystem::copy(diskA.path(), run.diskA.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    run.SetLabel("LINUX");
    InstallReportOperations(run.Make().operations);
    run.Keys("4 9");
    run.Keys(Ext(kCtrlEnd));
    run.Keys("*.C");
    run.Keys(kEnter);
    ASSERT_FALSE(run.Run().has_value());  // waiting in the list
    EXPECT_EQ(run.ListedNames(), cFiles);
}

}  // namespace
}  // namespace voltary::catalog_test
