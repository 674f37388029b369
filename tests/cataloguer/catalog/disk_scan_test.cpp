// The disk scan called directly, as the drive directory view will call it: a filespec
// other than "*.*", and a scan list that fills up.
#include "cataloguer/catalog/disk_scan.h"

#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "cataloguer/shell/colours.h"
#include "cataloguer/shell/summary_file.h"

namespace voltary::catalog_test {
namespace {

class DiskScanTest : public CatalogTest {
  protected:
    Cataloguer& Ready() {
        Cataloguer& c = Make();
        SetUpColours(c);
        c.lastDrive = dos.LastDrive();
        c.startDrive = dos.CurrentDrive();
        c.startDirectory = "C:\\";
        c.settings.catalogDrive = 0;
        DeriveFileNames(c);
        WorkWindow(c);
        return c;
    }
};

TEST_F(DiskScanTest, FilespecSelectsFilesAndAFullListStopsGrowing) {
    for (int i = 55; i >= 1; --i) {
        const std::string number = std::to_string(100 + i).substr(1);
        DiskFile((i % 2 == 0 ? "SUB/F" : "F") + number + ".TXT", std::string(i, 'x'));
    }
    DiskFile("OTHER.DAT", "not matched");
    Cataloguer& c = Ready();
    // Room for one block of 50 entries besides the member table.
    dos::MemoryBlock taken = memory.Allocate(memory.FreeBytes() - (31774 + 3149));
    DiskScan scan;
    ASSERT_TRUE(ScanMemoryGet(c, scan));
    EXPECT_EQ(scan.Capacity(), 50);
    ScanDisk(c, scan, "*.TXT");

    ASSERT_EQ(scan.Count(), 50);
    EXPECT_EQ(scan.filesEntered, 50);
    EXPECT_FALSE(scan.readProblem);
    EXPECT_EQ(InWindow(31, 12, 17), "Files Found:   50");
    EXPECT_EQ(InWindow(36, 10, 7), "SORTING");
    // Sorted by name; the files kept are the first 50 the walk met.
    std::int32_t bytes = 0;
    for (int n = 0; n < scan.Count(); ++n) {
        const ScanEntry entry = scan.Entry(n);
        EXPECT_EQ(entry.name.view().substr(9), "TXT");
        EXPECT_EQ(entry.archive.view(), "........");
        if (n > 0) {
            EXPECT_LT(scan.Entry(n - 1).name.str(), entry.name.str());
        }
        EXPECT_EQ(DirectoryMarker(scan, entry.directory + 1),
                  entry.size % 2 == 0 ? "\\SUB         " : "\\            ");
        bytes += entry.size;
    }
    EXPECT_EQ(scan.bytesUsed, bytes);
    EXPECT_FALSE(scan.members);  // the member table went back after the scan
    EXPECT_EQ(dos.CurrentDrive(), 2);
    ScanMemoryFree(c, scan);
    EXPECT_EQ(memory.FreeBytes(), 31774u + 3149u);
}

TEST_F(DiskScanTest, NoRoomForOneBlockIsReported) {
    Cataloguer& c = Ready();
    dos::MemoryBlock taken = memory.Allocate(memory.FreeBytes() - 31773);
    DiskScan scan;
    EXPECT_FALSE(ScanMemoryGet(c, scan));
    EXPECT_TRUE(ShownDuringWait(17, 9, "Not Enough Memory To Read Directory From Disk"));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(memory.FreeBytes(), 31773u);
}

}  // namespace
}  // namespace voltary::catalog_test
