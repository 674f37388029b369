// The merge of a scanned disk into the catalog through ".NEW" (re-cataloging, empty disks,
// a full disk, the capacity of the catalog) and "UnCatalog A Disk".
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "catalog_fixture.h"
#include "cataloguer/ui/runtime_error.h"

namespace voltary::catalog_test {
namespace {

std::vector<std::string> RecordKeys(const std::vector<CatalogRecord>& records) {
    std::vector<std::string> keys;
    for (const CatalogRecord& record : records) {
        keys.push_back(record.fileName.str() + "|" + record.volumeId.str() + "|" +
                       record.subdirectory.str() + "|" + record.comment.str());
    }
    return keys;
}

// A catalog of 31 records of volume OTHER around three of volume WORK, and its summary.
void OldCatalog(CatalogTest& t) {
    std::vector<CatalogRecord> records;
    for (int i = 0; i < 30; ++i) {
        records.push_back(CatalogTest::Record("AAA" + std::to_string(10 + i) + "   .TXT", "OTHER"));
    }
    CatalogRecord gone = CatalogTest::Record("GONE    .TXT", "WORK", "\\", "........", "old gone");
    CatalogRecord gif = CatalogTest::Record("P       .GIF", "WORK");
    CatalogRecord readme =
        CatalogTest::Record("README  .TXT", "WORK", "\\", "........", "typed comment");
    readme.fileSize = 999;
    records.push_back(gone);
    records.push_back(gif);
    records.push_back(CatalogTest::Record("README  .TXT", "OTHER"));
    records.push_back(readme);
    t.WriteCatalog(records);
    t.WriteSummary({CatalogTest::Volume("OTHER", 31), CatalogTest::Volume("WORK", 3)});
}

class MergeTest : public CatalogTest {};

// A fresh run over the old catalog and a disk labelled WORK (empty or with one file) with
// the keys, after which both catalog files must be unchanged byte for byte.
void ExpectUnchangedAfter(const std::string& keys, bool withFile) {
    FreshDisk run;
    OldCatalog(run);
    const std::string summary = run.Bytes(".SUM"), catalog = run.Bytes(".DTA");
    run.SetLabel("WORK");
    if (withFile) run.DiskFile("NEW.TXT", "new");
    run.Keys(keys);
    ASSERT_FALSE(run.Run().has_value());
    EXPECT_EQ(run.Bytes(".SUM"), summary) << keys;
    EXPECT_EQ(run.Bytes(".DTA"), catalog) << keys;
}

TEST_F(MergeTest, RecatalogKeepsCommentsAndReportsEveryRecord) {
    OldCatalog(*this);
    SetLabel("WORK");
    DiskFile("README.TXT", "readme");
    DiskFile("NEW.TXT", "new");
    DiskFile("P.GIF", std::string("GIF87a\x40\x01\xC8\x00\x87\x00\x00", 13));
    Keys("4y");
    ASSERT_FALSE(Run().has_value());

    const auto records = Catalog();
    ASSERT_EQ(records.size(), 34u);
    const auto keys = RecordKeys(records);
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 30, keys.end()),
              (std::vector<std::string>{
                  "NEW     .TXT|WORK       |\\            |",
                  "P       .GIF|WORK       |\\            |320x200x256",
                  "README  .TXT|OTHER      |\\            |",
                  "README  .TXT|WORK       |\\            |typed comment",
              }));
    EXPECT_EQ(records[33].fileSize, 6);  // the rest comes from the disk
    EXPECT_EQ(keys[0], "AAA10   .TXT|OTHER      |\\            |");

    EXPECT_EQ(At(66, 8, 12), "Un-Cataloged");
    EXPECT_EQ(At(2, 8, 14), " GONE    .TXT ");
    EXPECT_EQ(At(66, 9, 9), "Cataloged");
    EXPECT_EQ(At(66, 10, 12), "Re-Cataloged");
    EXPECT_EQ(At(2, 11, 14), " README  .TXT ");
    EXPECT_EQ(At(66, 11, 12), "Re-Cataloged");
    // Records written from the scan, by their numbers in the new catalog.
    ASSERT_EQ(cataloguer->tables.indexCount, 3);
    EXPECT_EQ(std::vector<std::int16_t>(cataloguer->tables.recordIndex.begin(),
                                        cataloguer->tables.recordIndex.begin() + 3),
              (std::vector<std::int16_t>{30, 31, 33}));

    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 2u);  // the volume's slot is reused
    EXPECT_EQ(summary[1].label.str(), "WORK       ");
    EXPECT_EQ(summary[1].fileCount, 3);
    EXPECT_EQ(summary[0].fileCount, 31);
    // The warning's beep, and one frame of the progress indicator for 31 records copied.
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(delays.waits, (std::vector<int>{5}));
}

TEST_F(MergeTest, SameLabelWarningAnsweredNoChangesNothing) {
    OldCatalog(*this);
    SetLabel("WORK");
    DiskFile("NEW.TXT", "new");
    Keys("4");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(InWindow(13, 7, 55), "This Label (WORK       ) Already Exists In The Catalog.");
    EXPECT_EQ(InWindow(16, 9, 49), "If This Is NOT A Re-Catalog Of The Same Diskette,");
    EXPECT_EQ(InWindow(13, 10, 54), "That Diskette's Contents Will Be Lost In This Catalog!");
    EXPECT_EQ(InWindow(24, 12, 30), "Do You Wish To Continue? <Y/N>");
    ExpectUnchangedAfter("4n", true);
}

TEST_F(MergeTest, EmptyDiskAnsweredYesLeavesTheVolumeWithoutRecords) {
    OldCatalog(*this);
    SetLabel("WORK");
    Keys("4yy ");
    ASSERT_FALSE(Run().has_value());
    EXPECT_TRUE(ShownDuringWait(29, 10, "NO FILES IN DIRECTORY"));
    EXPECT_TRUE(Beeped(600, 300));
    const auto keys = RecordKeys(Catalog());
    ASSERT_EQ(keys.size(), 31u);
    for (const std::string& key : keys) EXPECT_NE(key.find("|OTHER"), std::string::npos) << key;
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[1].label.str(), "WORK       ");
    EXPECT_EQ(summary[1].fileCount, 0);
    EXPECT_EQ(summary[1].spaceUsed, 0);
}

TEST_F(MergeTest, EmptyDiskAnsweredNoChangesNothing) {
    OldCatalog(*this);
    SetLabel("WORK");
    Keys("4y");
    ASSERT_FALSE(Run().has_value());
    EXPECT_EQ(InWindow(16, 8, 48), "No Files Were Found On The Disk Being Cataloged.");
    EXPECT_EQ(InWindow(16, 11, 47), "Would You Like To Show This Disk In The Catalog");
    EXPECT_EQ(InWindow(27, 12, 27), "As Having No Entries? <Y/N>");
    ExpectUnchangedAfter("4yn", false);
}

// Runs the program with host files limited to `bytes`, as a disk that fills up.
std::optional<int> RunOnSmallDisk(CatalogTest& t, rlim_t bytes) {
    rlimit saved{};
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto code = t.Run();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return code;
}

// A disk that fills up while ".NEW" is written, by cataloging or uncataloging: the old
// catalog stays (even when only the last block came up short), the summary holds the
// change, and ".NEW" is gone.
TEST_F(MergeTest, FullCatalogDiskLeavesTheOldCatalog) {
    OldCatalog(*this);
    const std::string catalog = Bytes(".DTA");
    SetLabel("FRESH");
    DiskFile("NEW.TXT", "new");
    Keys("4 ");
    EXPECT_FALSE(RunOnSmallDisk(*this, 1000).has_value());  // the summary fits, 35 records not
    // Rows 9 and 11 of the work window, though the merge writes into its list area.
    EXPECT_TRUE(ShownDuringWait(
        2, 9, "I Have Encountered A Problem Updating The Catalog File (Disk May Be Full)."));
    EXPECT_TRUE(ShownDuringWait(
        2, 11, "The Catalog File Was Left Unchanged, But The Summary File Has Been Updated"));
    EXPECT_TRUE(Beeped(800, 250));
    EXPECT_EQ(delays.waits, (std::vector<int>{5, 3000}));  // a progress frame, the message
    EXPECT_EQ(Bytes(".DTA"), catalog);
    EXPECT_FALSE(std::filesystem::exists(CatalogFile(".NEW")));
    ASSERT_EQ(Summary().size(), 3u);
    EXPECT_EQ(Summary()[0].label.str(), "FRESH      ");

    FreshDisk run;
    OldCatalog(run);
    run.Keys("5work");
    run.Keys(kEnter);
    EXPECT_FALSE(RunOnSmallDisk(run, 1000).has_value());
    EXPECT_TRUE(run.Beeped(800, 250));
    EXPECT_EQ(run.Bytes(".DTA"), catalog);
    EXPECT_FALSE(std::filesystem::exists(run.CatalogFile(".NEW")));
    ASSERT_EQ(run.Summary().size(), 1u);
}

// A ".NEW" that cannot be made is a failed update like a full disk, not a run-time error.
TEST_F(MergeTest, UnwritableNewFileStopsWithTheCatalogIntact) {
    OldCatalog(*this);
    const std::string catalog = Bytes(".DTA");
    std::filesystem::create_directory(CatalogFile(".NEW"));  // cannot be created as a file
    SetLabel("FRESH");
    DiskFile("NEW.TXT", "new");
    Keys("4");
    EXPECT_FALSE(Run().has_value());
    EXPECT_TRUE(ShownDuringWait(
        2, 9, "I Have Encountered A Problem Updating The Catalog File (Disk May Be Full)."));
    EXPECT_EQ(Bytes(".DTA"), catalog);
}

// maxFiles records are allowed; one more stops the merge with the old catalog intact.
TEST_F(MergeTest, CatalogCapacityIsMaxFilesRecords) {
    for (const int files : {2, 3}) {
        FreshDisk run;
        run.config.maxFiles = 4;
        run.WriteCatalog({Record("A       .TXT", "OTHER"), Record("Z       .TXT", "OTHER")});
        run.WriteSummary({Volume("OTHER", 2)});
        const std::string catalog = run.Bytes(".DTA");
        run.SetLabel("FRESH");
        for (int i = 0; i < files; ++i) run.DiskFile("F" + std::to_string(i) + ".TXT", "f");
        run.Keys("4 ");
        ASSERT_FALSE(run.Run().has_value());
        ASSERT_EQ(run.Summary().size(), 2u);
        if (files == 2) {
            EXPECT_EQ(run.Catalog().size(), 4u);
            EXPECT_TRUE(run.delays.waits.empty());
            continue;
        }
        // Rows 9 and 11 of the list area.
        EXPECT_TRUE(run.ShownDuringWait(18, 12, "Not Enough Room To Add New Files To Catalog."));
        EXPECT_TRUE(run.ShownDuringWait(20, 14, "Catalog File From Last Pass Left Intact."));
        EXPECT_TRUE(run.Beeped(600, 300));
        EXPECT_EQ(run.delays.waits, (std::vector<int>{3000}));
        EXPECT_EQ(run.Bytes(".DTA"), catalog);
        EXPECT_FALSE(std::filesystem::exists(run.CatalogFile(".NEW")));
    }
}

// After a merge stopped by the capacity or by a full disk, the main menu and the dialogs
// after it stand in the work window again, not in the pass's list area.
TEST_F(MergeTest, AfterAStoppedMergeTheScreensAreInTheWorkWindow) {
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "disk full" : "capacity");
        // A merge of two new files that stops, then the keys after it.
        const auto stopped = [diskFull](FreshDisk& run, const std::string& keys) {
            OldCatalog(run);
            if (!diskFull) run.config.maxFiles = 35;  // 34 old records, 2 new
            run.SetLabel("FRESH");
            run.DiskFile("NEW.TXT", "new");
            run.DiskFile("TWO.TXT", "two");
            run.Keys(keys);
            ASSERT_FALSE((diskFull ? RunOnSmallDisk(run, 1000) : run.Run()).has_value());
        };
        FreshDisk run;
        stopped(run, "4");
        EXPECT_TRUE(run.Beeped(diskFull ? 800 : 600, diskFull ? 250 : 300));
        // The menu at its rows: title on screen row 6, entries from row 9, help on row 23.
        EXPECT_EQ(run.At(21, 6, 39), "   * * *   M A I N   M E N U   * * *   ");
        EXPECT_EQ(run.At(4, 9, 33), "  1    Set Drive For Cataloging  ");
        EXPECT_EQ(run.At(4, 21, 35), " A-C   Directory of Specified Drive");
        EXPECT_EQ(run.At(3, 23, 20), "Use Cursor Keys And ");
        EXPECT_EQ(run.Row(24).substr(0, 3), "\xE2\x95\x9A");  // the frame's corner stays

        FreshDisk next;
        stopped(next, "45");
        EXPECT_EQ(next.InWindow(19, 9, 29), "Enter Volume To Uncatalog ==>");
        EXPECT_EQ(next.InWindow(23, 12, 33), "Leave Blank To Select From A List");
        EXPECT_EQ(next.InWindow(31, 18, 14), "Hit <Esc> To A");
    }
}

TEST_F(MergeTest, FullSummaryTableTakesNoNewDisk) {
    config.maxDisks = 2;
    OldCatalog(*this);
    const std::string summary = Bytes(".SUM"), catalog = Bytes(".DTA");
    SetLabel("FRESH");
    DiskFile("NEW.TXT", "new");
    Keys("4");
    ASSERT_FALSE(Run().has_value());
    EXPECT_TRUE(ShownDuringWait(26, 10, "NOT ENOUGH ROOM FOR NEW DISK"));
    EXPECT_TRUE(Beeped(600, 300));
    EXPECT_EQ(Bytes(".SUM"), summary);
    EXPECT_EQ(Bytes(".DTA"), catalog);
}

class UncatalogADisk : public MergeTest {};

TEST_F(UncatalogADisk, RemovesEveryRecordAndTheSummaryRecordOfTheVolume) {
    OldCatalog(*this);
    Keys("5work");
    Keys(kEnter);
    Keys(" ");
    ASSERT_FALSE(Run().has_value());
    const auto keys = RecordKeys(Catalog());
    ASSERT_EQ(keys.size(), 31u);
    for (const std::string& key : keys) EXPECT_NE(key.find("|OTHER"), std::string::npos) << key;
    ASSERT_EQ(Summary().size(), 1u);
    EXPECT_EQ(Summary()[0].label.str(), "OTHER      ");
    EXPECT_FALSE(std::filesystem::exists(CatalogFile(".NEW")));

    FreshDisk run;
    OldCatalog(run);
    run.Keys("5work");
    run.Keys(kEnter);
    ASSERT_FALSE(run.Run().has_value());  // at "Hit Any Key To Return To Menu"
    EXPECT_EQ(run.At(2, 5, 78),
              "    Uncataloging >>> WORK        <<< (     1000 bytes free) on "
              "Mar 15,1994    ");
    EXPECT_EQ(run.At(2, 8, 14), " GONE    .TXT ");
    EXPECT_EQ(run.At(66, 8, 12), "Uncataloged.");
    EXPECT_EQ(run.At(2, 10, 14), " README  .TXT ");
    EXPECT_EQ(run.At(19, 23, 47), ">>>>>    Hit Any Key To Return To Menu    <<<<<");
}

TEST_F(UncatalogADisk, UnknownVolumeOrEscChangesNothing) {
    OldCatalog(*this);
    const std::string summary = Bytes(".SUM"), catalog = Bytes(".DTA");
    Keys("5nosuch");
    Keys(kEnter);
    Keys("5");
    Keys(kEsc);
    ASSERT_FALSE(Run().has_value());
    EXPECT_TRUE(ShownDuringWait(32, 10, "VOLUME NOT FOUND"));
    EXPECT_TRUE(Beeped(600, 300));
    EXPECT_EQ(delays.waits, (std::vector<int>{2000}));
    EXPECT_EQ(Bytes(".SUM"), summary);
    EXPECT_EQ(Bytes(".DTA"), catalog);
}

// The last volume, picked from the list: both files end up empty.
TEST_F(UncatalogADisk, PickingTheLastVolumeEmptiesBothFiles) {
    WriteCatalog({Record("A       .TXT", "ONLY"), Record("B       .TXT", "ONLY")});
    WriteSummary({Volume("ONLY", 2)});
    Keys("5");
    Keys(kEnter);  // blank: the volume picker
    Keys(kEnter);  // its first volume
    Keys(" ");
    ASSERT_FALSE(Run().has_value());
    EXPECT_TRUE(Bytes(".DTA").empty());
    EXPECT_TRUE(Bytes(".SUM").empty());
    EXPECT_TRUE(std::filesystem::exists(CatalogFile(".DTA")));
}

}  // namespace
}  // namespace voltary::catalog_test
