// "Catalog A Disk" from the main menu over drive A:: the scan of files, directories and
// archives with their automatic comments, the summary record, the merge's screen.
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "cataloguer/shell/runtime_error.h"

namespace voltary::catalog_test {
namespace {

class CatalogADisk : public CatalogTest {
  protected:
    // The whole catalog file compared byte by byte with the records expected.
    void ExpectCatalog(const std::vector<CatalogRecord>& expected) {
        std::string bytes;
        for (const CatalogRecord& record : expected) {
            CatalogRecordBytes out{};
            EncodeCatalogRecord(record, out);
            bytes.append(out.begin(), out.end());
        }
        const std::vector<CatalogRecord> got = Catalog();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].fileName.str() + "|" + got[i].subdirectory.str() + "|" +
                          got[i].archiveId.str() + "|" + got[i].comment.str(),
                      expected[i].fileName.str() + "|" + expected[i].subdirectory.str() + "|" +
                          expected[i].archiveId.str() + "|" + expected[i].comment.str())
                << i;
        }
        EXPECT_EQ(Bytes(".DTA"), bytes);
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
    ASSERT_TRUE(DiskZip("ARCH.ZIP", {"A.TXT", "B.TXT"}, "Main comment"));
    ASSERT_EQ(dos.SetAttributes("A:\\HID.TXT", 0x22), dos::kOk);
    const auto zipSize =
        static_cast<std::int32_t>(std::filesystem::file_size(DiskPath("ARCH.ZIP")));

    Keys("4");
    ASSERT_FALSE(Run().has_value());  // waiting at "Hit Any Key To Return To Menu"

    const std::string volume = "WORK DISK  ";
    ExpectCatalog(
        {Member("A       .TXT", volume, "ARCH", "Main comment"),
         File("ARCH    .ZIP", volume, "\\", zipSize, 0x20, "Main comment"),
         Member("B       .TXT", volume, "ARCH", "Main comment"),
         File("EDIT    .COM", volume, "\\DOS", 3), File("HID     .TXT", volume, "\\", 1, 0x22),
         File("MAKEFILE.   ", volume, "\\", 4),
         File("P       .GIF", volume, "\\PICS", 13, 0x20, "320x200x256"),
         File("README  .TXT", volume, "\\", 8), File("TOOL    .COM", volume, "~UTIL", 2)});

    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].label.str(), volume);
    EXPECT_EQ(summary[0].dateCatalogued, PackDateTime(3, 15, 1994, 0, 0, 0));
    EXPECT_EQ(summary[0].fileCount, 7);  // members are not files
    EXPECT_EQ(summary[0].spaceUsed, 8 + 4 + 1 + 3 + 2 + 13 + zipSize);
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
    Cataloguer& c = *cataloguer;
    ASSERT_EQ(c.indexCount, 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(c.recordIndex[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(sound.tones.empty());
    EXPECT_TRUE(delays.waits.empty());
}

}  // namespace
}  // namespace voltary::catalog_test
