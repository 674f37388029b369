// The disk scan called directly, as the drive directory view will call it: a filespec
// other than "*.*", a scan list or directory table that fills up, directories that cannot
// be read, and the bytes used.
#include "cataloguer/catalog/disk_scan.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalog_fixture.h"
#include "cataloguer/store/summary_file.h"
#include "cataloguer/ui/colours.h"

namespace voltary::catalog_test {
namespace {

class DiskScanTest : public CatalogTest {
  public:
    Cataloguer& Ready() {
        Cataloguer& cataloguer = Make();
        SetUpColours(cataloguer);
        cataloguer.start.lastDrive = dos.LastDrive();
        cataloguer.start.drive = dos.CurrentDrive();
        cataloguer.start.directory = "C:\\";
        cataloguer.settings.catalogDrive = 0;
        DeriveFileNames(cataloguer.tables, cataloguer.config.catalogDirectory,
                        cataloguer.settings.activeCatalog);
        WorkWindow(cataloguer);
        return cataloguer;
    }
};

TEST_F(DiskScanTest, FilespecSelectsFilesAndAFullListStopsGrowing) {
    for (int i = 55; i >= 1; --i) {
        const std::string number = std::to_string(100 + i).substr(1);
        DiskFile((i % 2 == 0 ? "SUB/F" : "F") + number + ".TXT", std::string(i, 'x'));
    }
    DiskFile("OTHER.DAT", "not matched");
    Cataloguer& cataloguer = Ready();
    // Room for one block of 50 entries besides the member table.
    dos::MemoryBlock taken = memory.Allocate(memory.FreeBytes() - (31774 + 3149));
    DiskScan scan;
    ASSERT_TRUE(ScanMemoryGet(cataloguer, scan));
    EXPECT_EQ(scan.Capacity(), 50);
    Keys(" ");  // for the files left out
    ScanDisk(cataloguer, scan, "*.TXT");

    ASSERT_EQ(scan.Count(), 50);
    EXPECT_EQ(scan.filesEntered, 50);
    EXPECT_EQ(scan.filesLeftOut, 5);  // the other .TXT files; OTHER.DAT does not count
    EXPECT_EQ(headless.KeysLeft(), 0u);
    EXPECT_FALSE(scan.readProblem);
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
    ScanMemoryFree(cataloguer, scan);
    EXPECT_EQ(memory.FreeBytes(), 31774u + 3149u);
}

TEST_F(DiskScanTest, NoRoomForOneBlockIsReported) {
    Cataloguer& cataloguer = Ready();
    dos::MemoryBlock taken = memory.Allocate(memory.FreeBytes() - 31773);
    DiskScan scan;
    EXPECT_FALSE(ScanMemoryGet(cataloguer, scan));
    EXPECT_TRUE(ShownDuringWait(17, 9, "Not Enough Memory To Read Directory From Disk"));
    EXPECT_TRUE(Beeped(1000, 250));
    EXPECT_EQ(memory.FreeBytes(), 31773u);
}

// A fresh disk and program for each case of a table.
class ScanRun : public DiskScanTest {
  public:
    void TestBody() override {}
};

// What the scan leaves out is said on the screen, with the counts, and waits for a key
// even with the delays off; the list then holds what was read. A disk that fits says
// nothing.
TEST_F(DiskScanTest, WhatIsLeftOutIsReportedAndWaitsForAKey) {
    const struct {
        const char* what;
        std::function<dos::MemoryBlock(ScanRun&)> disk;
        int directories, files;  // left out
        int entries;             // in the scan list afterwards
    } cases[] = {
        {"a disk that fits",
         [](ScanRun& run) {
             run.DiskFile("A.TXT", "a");
             run.DiskFile("SUB/B.TXT", "b");
             return dos::MemoryBlock{};
         },
         0, 0, 2},
        {"more directories than the table holds: root and 255 others",
         [](ScanRun& run) {
             for (int i = 1; i <= 258; ++i) run.DiskDir("D" + std::to_string(1000 + i));
             run.DiskFile("D1001/IN.TXT", "in");
             run.DiskFile("D1258/OUT.TXT", "out");
             return dos::MemoryBlock{};
         },
         3, 0, 1},
        {"a path too long for DOS",
         [](ScanRun& run) {
             run.DiskFile("ONE.TXT", "1");
             // A:\LEVEL001 ... \LEVEL007 is 65 characters; LEVEL008 would pass 66.
             run.DiskFile("LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005/LEVEL006/LEVEL007/IN.TXT",
                          "in");
             run.DiskFile(
                 "LEVEL001/LEVEL002/LEVEL003/LEVEL004/LEVEL005/LEVEL006/LEVEL007/"
                 "LEVEL008/DEEP.TXT",
                 "deep");
             return dos::MemoryBlock{};
         },
         1, 0, 2},
        // Its listing was read with the directory table; its archive must be opened in it.
        {"a directory that cannot be entered when its turn comes",
         [](ScanRun& run) {
             run.DiskFile("ONE.TXT", "1");
             run.DiskFile("BAD.ARC", "no archive");  // its message pauses the scan
             run.DiskFile("GONE/X.ZIP", "x");
             run.DiskFile("KEPT/Y.TXT", "y");
             run.delays.onDelay = [&run] { std::filesystem::remove_all(run.DiskPath("GONE")); };
             return dos::MemoryBlock{};
         },
         1, 0, 3},
        {"a full scan list and a full directory table",
         [](ScanRun& run) {
             for (int i = 1; i <= 257; ++i) run.DiskDir("D" + std::to_string(1000 + i));
             for (int i = 0; i < 53; ++i) run.DiskFile("F" + std::to_string(100 + i) + ".TXT", "f");
             // Room for one block of 50 entries besides the member table.
             return run.memory.Allocate(run.memory.FreeBytes() - (31774 + 3149));
         },
         2, 3, 50},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.what);
        const bool reported = scenario.directories + scenario.files > 0;
        {
            // Without a key: the program waits at the message.
            ScanRun run;
            const dos::MemoryBlock taken = scenario.disk(run);
            Cataloguer& cataloguer = run.Ready();
            DiskScan scan;
            ASSERT_TRUE(ScanMemoryGet(cataloguer, scan));
            if (!reported) {
                ScanDisk(cataloguer, scan, "*.*");
                EXPECT_EQ(scan.directoriesLeftOut + scan.filesLeftOut, 0);
                EXPECT_FALSE(run.Beeped(800, 250));
                EXPECT_EQ(scan.Count(), scenario.entries);
                continue;
            }
            EXPECT_THROW(ScanDisk(cataloguer, scan, "*.*"), dos::ScriptExhausted);
            EXPECT_EQ(run.InWindow(15, 7, 50),
                      "Not All Of This Disk Could Be Taken Into The Scan:");
            EXPECT_EQ(run.InWindow(26, 9, 27),
                      "Directories Left Out: " + RightAligned(scenario.directories, 5));
            EXPECT_EQ(run.InWindow(26, 10, 27),
                      scenario.files > 0
                          ? "Files Left Out:       " + RightAligned(scenario.files, 5)
                          : std::string(27, ' '));
            EXPECT_EQ(run.InWindow(7, 12, 66),
                      "(Too Many Entries, Or Directories Unreadable Or Too Deep To Reach)");
            EXPECT_EQ(run.InWindow(24, 13, 32), "Only What Was Read Will Be Used.");
            EXPECT_EQ(run.InWindow(18, 19, 41), ">>>>>    Hit Any Key To Continue    <<<<<");
            EXPECT_TRUE(run.Beeped(800, 250));
        }
        // With a key: the scan goes on with what it read.
        ScanRun run;
        const dos::MemoryBlock taken = scenario.disk(run);
        Cataloguer& cataloguer = run.Ready();
        DiskScan scan;
        ASSERT_TRUE(ScanMemoryGet(cataloguer, scan));
        run.Keys(" ");
        ScanDisk(cataloguer, scan, "*.*");
        EXPECT_EQ(run.headless.KeysLeft(), 0u);
        EXPECT_FALSE(scan.readProblem);
        EXPECT_EQ(scan.directoriesLeftOut, scenario.directories);
        EXPECT_EQ(scan.filesLeftOut, scenario.files);
        EXPECT_EQ(scan.Count(), scenario.entries);
        for (int n = 0; n < scan.Count(); ++n) {
            const std::string name = scan.Entry(n).name.str();
            EXPECT_TRUE(name != "OUT     .TXT" && name != "DEEP    .TXT" && name != "X       .TXT")
                << name;
        }
        EXPECT_EQ(run.dos.CurrentDrive(), 2);
    }
}

// The bytes used are held at the largest 32-bit value instead of wrapping round.
TEST_F(DiskScanTest, BytesUsedHeldAtTheLargestValue) {
    DiskFile("SMALL.TXT", "0123456789");
    for (const char* name : {"BIG1.DAT", "BIG2.DAT"}) {
        DiskFile(name, "");
        std::filesystem::resize_file(DiskPath(name), 3'000'000'000ULL);  // sparse
    }
    Cataloguer& cataloguer = Ready();
    DiskScan scan;
    ASSERT_TRUE(ScanMemoryGet(cataloguer, scan));
    ScanDisk(cataloguer, scan, "*.*");
    ASSERT_EQ(scan.Count(), 3);
    EXPECT_EQ(scan.Entry(0).size, 2147483647);  // as the platform reports it
    EXPECT_EQ(scan.bytesUsed, 2147483647);
    EXPECT_EQ(scan.filesEntered, 3);
}

}  // namespace
}  // namespace voltary::catalog_test
