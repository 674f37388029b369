// A drive letter on the main menu: the files of that disk in the list screen, with their
// archive members, through a ".DIR" file that is gone afterwards; nothing else changes.
#include <gtest/gtest.h>

#include "catalog_fixture.h"

namespace voltary::catalog_test {
namespace {

constexpr std::uint8_t kCtrlEnd = 117;

class DriveDirectory : public CatalogTest {
  protected:
    DriveDirectory() {
        DiskFile("README.TXT", "readme");
        DiskFile("SUB/NOTES.TXT", "notes");
        DiskFile("SUB/DATA.DAT", "data");
        EXPECT_TRUE(DiskZip("PACK.ZIP", {"A.TXT", "B.DOC"}, ""));
        WriteCatalog({Record("OLD     .TXT", "OLD DISK")});
        WriteSummary({Volume("OLD DISK")});
    }
    // "A" on the main menu, a filespec typed over "*.*", and any key for the insert prompt.
    void Open(const std::string& filespec) {
        Keys("a");
        Keys(Ext(kCtrlEnd));
        Keys(filespec);
        Keys(kEnter);
        Keys(" ");
    }
    std::string Volumes() const {
        std::string volumes;
        for (int row = 7; row <= 21; ++row) volumes += At(17, row, 11) + "|";
        return volumes;
    }
};

TEST_F(DriveDirectory, ListsTheMatchingFilesAndMembersOfTheWholeDisk) {
    Open("*.TXT");
    ASSERT_FALSE(Run().has_value());  // waiting in the list
    // Members match even where the archive's own name does not.
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"A       .TXT", "NOTES   .TXT", "README  .TXT"}));
    EXPECT_EQ(Volumes().substr(0, 36), "UNLABELLED |UNLABELLED |UNLABELLED |");
    EXPECT_EQ(At(55, 24, 25), "[ Records Found:      3 ]");
    EXPECT_TRUE(std::filesystem::exists(CatalogFile(".DIR")));
}

TEST_F(DriveDirectory, LeavesNoFileAndGivesTheSettingsBack) {
    SetLabel("MY DISK");
    Open("*.*");
    Keys(kEsc);                       // out of the list
    ASSERT_FALSE(Run().has_value());  // back at the main menu
    EXPECT_FALSE(std::filesystem::exists(CatalogFile(".DIR")));
    EXPECT_TRUE(cataloguer->settings.statusIndicators);
    EXPECT_EQ(cataloguer->settings.catalogDrive, 0);
    EXPECT_EQ(cataloguer->tables.catalog.catalogPath, "VOLTARY.DTA");
    // The catalog and summary are untouched.
    ASSERT_EQ(Catalog().size(), 1u);
    EXPECT_EQ(Catalog()[0].fileName.str(), "OLD     .TXT");
    ASSERT_EQ(Summary().size(), 1u);
}

TEST_F(DriveDirectory, EscAtTheFilespecOrTheInsertPromptEndsIt) {
    for (const bool atInsert : {false, true}) {
        FreshDisk run;
        run.config.defaultDrive = 1;  // B:, so that the view of A: borrows the setting
        run.Keys("a");
        if (atInsert) run.Keys(kEnter);
        run.Keys(kEsc);
        ASSERT_FALSE(run.Run().has_value()) << atInsert;
        EXPECT_EQ(run.cataloguer->settings.catalogDrive, 1) << atInsert;
        EXPECT_TRUE(run.cataloguer->settings.statusIndicators) << atInsert;
        EXPECT_FALSE(std::filesystem::exists(run.CatalogFile(".DIR"))) << atInsert;
    }
}

}  // namespace
}  // namespace voltary::catalog_test
