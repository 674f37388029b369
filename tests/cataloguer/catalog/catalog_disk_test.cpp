// "Catalog A Disk" from the main menu over drive A:: the scan of files, directories and
// archives with their automatic comments, the summary record, the merge's screen.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "cataloguer/ui/runtime_error.h"

namespace voltary::catalog_test {
namespace {

class CatalogADisk : public CatalogTest {
  protected:
    // The whole catalog file compared byte by byte with the records expected.
    void ExpectCatalog(const std::vector<CatalogRecord>& expected) {
        const std::vector<CatalogRecord> got = Catalog();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].fileName.str() + "|" + got[i].subdirectory.str() + "|" +
                          got[i].archiveId.str() + "|" + got[i].comment.str(),
                      expected[i].fileName.str() + "|" + expected[i].subdirectory.str() + "|" +
                          expected[i].archiveId.str() + "|" + expected[i].comment.str())
                << i;
        }
        EXPECT_EQ(Bytes(".DTA"), CatalogBytes(expected));
        EXPECT_FALSE(std::filesystem::exists(CatalogFile(".NEW")));
    }

    static CatalogRecord File(const std::string& name, const std::string& volume,
                              const std::string& directory, std::int32_t size,
                              std::uint8_t attr = 0x20, const std::string& comment = "") {
        CatalogRecord record = Record(name, volume, directory, "........", comment);
        record.fileSize = size;
        record.attr = attr;
        return record;
    }
    static CatalogRecord Member(const std::string& name, const std::string& volume,
                                const std::string& archive, const std::string& comment) {
        CatalogRecord record = Record(name, volume, "\\", archive, comment);
        record.fileSize = static_cast<std::int32_t>(std::string("member ").size() + 5);
        record.dateTime = PackDateTime(5, 3, 1992, 14, 15, 16);
        record.attr = kKindZip;
        return record;
    }
};

TEST_F(CatalogADisk, CataloguesFilesDirectoriesArchivesAndAutomaticComments) {
    SetLabel("WORK DISK");
    DiskFile("README.TXT", "readme\r\n");
    DiskFile("MAKEFILE", "all:");
    DiskFile("HID.TXT", "h");
    DiskFile("DOS/EDIT.COM", "abc");
    DiskFile("DOS/UTIL/TOOL.COM", "xy");
    DiskFile("PICS/P.GIF", std::string("GIF87a\x40\x01\xC8\x00\x87\x00\x00", 13));
    DiskFile(".hiddir/X.TXT", "not catalogued");
    DiskFile("RODIR/Y.TXT", "not catalogued");
    DiskFile("ARCDIR/Z.TXT", "not catalogued");
    ASSERT_TRUE(DiskZip("ARCH.ZIP", {"A.TXT", "B.TXT"}, "Main comment"));
    ASSERT_EQ(dos.SetAttributes("A:\\HID.TXT", 0x22), dos::kOk);
    // Only a directory whose attributes are exactly "directory" is entered.
    ASSERT_EQ(dos.SetAttributes("A:\\RODIR", 0x01), dos::kOk);
    ASSERT_EQ(dos.SetAttributes("A:\\ARCDIR", 0x20), dos::kOk);
    // A host directory without write permission (read-only media) is still entered.
    DiskFile("CDROM/W.TXT", "w");
    std::filesystem::permissions(DiskPath("CDROM"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const auto zipSize =
        static_cast<std::int32_t>(std::filesystem::file_size(DiskPath("ARCH.ZIP")));

    Keys("4");
    ASSERT_FALSE(Run().has_value());  // waiting at "Hit Any Key To Return To Menu"

    const std::string volume = "WORK DISK  ";
    ExpectCatalog({Member("A       .TXT", volume, "ARCH", "Main comment"),
                   File("ARCH    .ZIP", volume, "\\", zipSize, 0x20, "Main comment"),
                   Member("B       .TXT", volume, "ARCH", "Main comment"),
                   File("EDIT    .COM", volume, "\\DOS", 3),
                   File("HID     .TXT", volume, "\\", 1, 0x22),
                   File("MAKEFILE.   ", volume, "\\", 4),
                   File("P       .GIF", volume, "\\PICS", 13, 0x20, "320x200x256"),
                   File("README  .TXT", volume, "\\", 8), File("TOOL    .COM", volume, "~UTIL", 2),
                   File("W       .TXT", volume, "\\CDROM", 1)});

    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].label.str(), volume);
    EXPECT_EQ(summary[0].dateCatalogued, PackDateTime(3, 15, 1994, 0, 0, 0));
    EXPECT_EQ(summary[0].fileCount, 8);  // members are not files
    EXPECT_EQ(summary[0].spaceUsed, 8 + 4 + 1 + 3 + 2 + 13 + 1 + zipSize);
    dos::DiskSpace space;
    ASSERT_EQ(dos.FreeSpace(1, space), dos::kOk);
    EXPECT_EQ(summary[0].diskSize, static_cast<std::int32_t>(space.sectorsPerCluster) *
                                       space.totalClusters * space.bytesPerSector);

    // The merge's screen: the title with the summary's free bytes, the heading, one line
    // per record written, and the blinking request for a key.
    const std::string free = std::to_string(summary[0].freeBytes);
    // A figure of 10 digits pushes the title past the window's 78 columns.
    EXPECT_EQ(At(2, 5, 78), Fit("     Cataloging >>> WORK DISK   <<< (" +
                                    Repeat(9 - static_cast<int>(free.size()), ' ') + free +
                                    " bytes free) on Mar 15,1994     ",
                                78));
    EXPECT_EQ(At(2, 6, 78),
              " Filename.Ext  Archive    S i z e    D a t e      T i m e Attr  Status        ");
    EXPECT_EQ(At(2, 8, 73),
              " A       .TXT  ARCH              12  May  3,1992 14:15:16 *ZIP  Cataloged");
    EXPECT_EQ(At(2, 12, 73),
              " HID     .TXT  ........           1  Jun  7,1993  8:09:10  H A  Cataloged");
    EXPECT_EQ(At(2, 16, 73),
              " TOOL    .COM  ........           2  Jun  7,1993  8:09:10    A  Cataloged");
    EXPECT_EQ(At(19, 23, 47), ">>>>>    Hit Any Key To Return To Menu    <<<<<");
    EXPECT_EQ(headless.Attr(19, 23), shell_test::Attr(config.colourAnyKey + 16, 0));

    // The records written from the scan, for the comment editor.
    ASSERT_EQ(cataloguer->tables.indexCount, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cataloguer->tables.recordIndex[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(sound.tones.empty());
    EXPECT_TRUE(delays.waits.empty());
}

// An unlabelled disk: the typed label is written on Yes; on No the disk is catalogued
// under the typed name and stays unlabelled.
TEST_F(CatalogADisk, UnlabelledDiskIsLabelledOrCataloguedUnderTheTypedName) {
    const struct {
        const char* answer;
        const char* label;
    } cases[] = {{"y", "FRESH"}, {"n", ""}};
    for (const auto& test : cases) {
        FreshDisk run;
        run.DiskFile("ONE.TXT", "1");
        run.Keys("4fresh");
        run.Keys(kEnter);
        run.Keys(test.answer);
        ASSERT_FALSE(run.Run().has_value());
        EXPECT_EQ(run.Label(), test.label) << test.answer;
        const auto records = run.Catalog();
        ASSERT_EQ(records.size(), 1u) << test.answer;
        EXPECT_EQ(records[0].volumeId.str(), "FRESH      ");
        ASSERT_EQ(run.Summary().size(), 1u);
        EXPECT_EQ(run.Summary()[0].label.str(), "FRESH      ");
    }
    // The dialog as it asks.
    FreshDisk run;
    run.Keys("4fresh");
    run.Keys(kEnter);
    ASSERT_FALSE(run.Run().has_value());
    EXPECT_EQ(run.InWindow(20, 9, 31), "Volume In Drive A Has No Label.");
    EXPECT_EQ(run.InWindow(23, 13, 31), "Write This Label To Disk? <Y/N>");
}

TEST_F(CatalogADisk, AliasReplacesTheLabelForCatalogingOnly) {
    SetLabel("REAL");
    DiskFile("ONE.TXT", "1");
    Keys("4");
    ASSERT_FALSE(Run({"/ALIAS"}).has_value());
    EXPECT_EQ(InWindow(20, 7, 36), "Volume In Drive A Is REAL           ");
    EXPECT_EQ(InWindow(2, 9, 64),
              "Enter Label Name (Alias) For Cataloging Only (<Esc> Aborts) ==> ");
    EXPECT_EQ(InWindow(66, 9, 4), "REAL");
    EXPECT_EQ(InWindow(5, 17, 16), "file will occur.");

    FreshDisk run;
    run.SetLabel("REAL");
    run.DiskFile("ONE.TXT", "1");
    run.Keys("4");
    run.Keys(Ext(dos::keys::kCtrlEnd));
    run.Keys(kEnter);  // blank: refused
    run.Keys("alias");
    run.Keys(kEnter);
    ASSERT_FALSE(run.Run({"/ALIAS"}).has_value());
    EXPECT_TRUE(run.ShownDuringWait(27, 11, "The name cannot be blank."));
    EXPECT_TRUE(run.Beeped(1000, 250));
    EXPECT_EQ(run.Label(), "REAL");
    ASSERT_EQ(run.Catalog().size(), 1u);
    EXPECT_EQ(run.Catalog()[0].volumeId.str(), "ALIAS      ");
}

// QUERY asks for each archive: No on a ZIP still finds its comment, No on an ARC does
// nothing more; Yes on a damaged archive says so and goes on.
TEST_F(CatalogADisk, QueryAsksPerArchiveAndReportsDamagedOnes) {
    config.defaultExtraction = 2;
    SetLabel("ARCHIVES");
    ASSERT_TRUE(DiskZip("ARCH.ZIP", {"A.TXT"}, "Zip comment"));
    DiskFile("SUB/OLD.ARC", "not an arc file at all");
    Keys("4");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(InWindow(26, 10, 28), "Expand ZIP File ARCH ? <Y/N>");

    FreshDisk run;
    run.config.defaultExtraction = 2;
    run.SetLabel("ARCHIVES");
    ASSERT_TRUE(run.DiskZip("ARCH.ZIP", {"A.TXT"}, "Zip comment"));
    run.DiskFile("SUB/OLD.ARC", "not an arc file at all");
    run.Keys("4ny");
    ASSERT_FALSE(run.Run().has_value());
    EXPECT_TRUE(run.ShownDuringWait(20, 10, "Problem Reading ARC File OLD... Skipped"));
    EXPECT_TRUE(run.Beeped(1000, 250));
    EXPECT_EQ(run.delays.waits, (std::vector<int>{3000}));
    const auto records = run.Catalog();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fileName.str(), "ARCH    .ZIP");
    EXPECT_EQ(records[0].comment.str(), "Zip comment");
    EXPECT_EQ(records[1].fileName.str(), "OLD     .ARC");
    EXPECT_EQ(records[1].comment.str(), "");
}

TEST_F(CatalogADisk, ExtractionOffKeepsZipCommentsUnlessTheyAreOff) {
    for (const bool comments : {true, false}) {
        FreshDisk run;
        run.config.defaultExtraction = 0;
        run.SetLabel("OFF");
        ASSERT_TRUE(run.DiskZip("ARCH.ZIP", {"A.TXT"}, "Zip comment"));
        run.DiskFile("P.GIF", std::string("GIF87a\x80\x02\xE0\x01\x03\x00", 12));
        run.Keys("4");
        ASSERT_FALSE(
            run.Run(comments ? std::vector<std::string>{} : std::vector<std::string>{"/NZ"})
                .has_value());
        const auto records = run.Catalog();
        ASSERT_EQ(records.size(), 2u) << comments;
        EXPECT_EQ(records[0].comment.str(), comments ? "Zip comment" : "");
        EXPECT_EQ(records[1].comment.str(), comments ? "640x480x16" : "");
    }
}

TEST_F(CatalogADisk, MissingDriveChangesNothing) {
    WriteSummary({Volume("OTHER")});
    WriteCatalog({Record("A       .TXT", "OTHER")});
    const std::string summary = Bytes(".SUM"), catalog = Bytes(".DTA");
    config.defaultDrive = 1;  // B: is not mapped
    Keys("4");
    ASSERT_FALSE(Run().has_value());
    EXPECT_TRUE(ShownDuringWait(26, 10, "Error Reading The Disk Label"));
    EXPECT_EQ(Bytes(".SUM"), summary);
    EXPECT_EQ(Bytes(".DTA"), catalog);
}

// A directory deeper than a DOS path reaches is left out, said so, and the rest of the
// disk is catalogued.
TEST_F(CatalogADisk, ADirectoryTooDeepIsLeftOutAndTheRestCatalogued) {
    SetLabel("DEEP");
    DiskFile("ONE.TXT", "1");
    DiskDir("LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005/LEVEL006/LEVEL007/LEVEL008");
    DiskFile("LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005/LEVEL006/LEVEL007/LEVEL008/X.TXT", "x");
    Keys("4");
    ASSERT_FALSE(Run().has_value());  // waiting at the message
    EXPECT_EQ(InWindow(26, 9, 27), "Directories Left Out:     1");
    EXPECT_TRUE(Catalog().empty());

    FreshDisk again;
    std::filesystem::copy(diskA.path(), again.diskA.path(),
                          std::filesystem::copy_options::recursive);
    again.SetLabel("DEEP");
    again.Keys("4  ");  // a key for the message, one for the pause after the merge
    ASSERT_FALSE(again.Run().has_value());  // back at the main menu
    ASSERT_EQ(again.Catalog().size(), 1u);
    EXPECT_EQ(again.Catalog()[0].fileName.str(), "ONE     .TXT");
    ASSERT_EQ(again.Summary().size(), 1u);
    EXPECT_EQ(again.Summary()[0].fileCount, 1);
}

}  // namespace
}  // namespace voltary::catalog_test

namespace voltary::catalog_test {
namespace {

TEST_F(CatalogADisk, WithAutoCommentsTheEditorOpensOnTheFilesJustCatalogued) {
    SetLabel("WORK DISK");
    DiskFile("README.TXT", "readme\r\n");
    DiskFile("TOOL.COM", "xy");
    Keys("4");
    Keys("A NEW COMMENT");
    Keys(kEnter);
    ASSERT_FALSE(Run({"/AC"}).has_value());  // waiting in the editor
    EXPECT_EQ(At(65, 24, 12), "Total:     2");
    const std::vector<CatalogRecord> records = Catalog();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fileName.str(), "README  .TXT");
    EXPECT_EQ(records[0].comment.str(), "A NEW COMMENT");
    EXPECT_EQ(records[1].comment.str(), "");
}

}  // namespace
}  // namespace voltary::catalog_test
