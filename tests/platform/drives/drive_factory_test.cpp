// The one place where drives are made: what a mapping value names, told from content.
#include "platform/drives/drive_factory.h"

#include <gtest/gtest.h>

#include "platform/drives/dos.h"
#include "platform/drives/whole_file.h"
#include "support/disk_images.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::TempTree;
using testing_support::FatKind;
using testing_support::IsoNames;
using testing_support::MakeFatImage;
using testing_support::MakeIsoImage;

// The images get names that suggest other kinds, and a text file has a diskette's exact size, so
// only content can decide. The FAT16 disk is found at 63 × 512 = 32256 bytes, the start of its
// partition; every other kind reports offset 0.
TEST(DriveFactory, RecognisesMediaByContentNotByName) {
    TempTree tree;
    tree.Dir("stage/SUB");
    tree.File("stage/A.TXT", "a");
    ASSERT_TRUE(
        MakeFatImage(tree.Path("stage"), tree.Path("floppy.iso"), FatKind::kFloppy1440, ""));
    ASSERT_TRUE(MakeFatImage(tree.Path("stage"), tree.Path("disk.bin"), FatKind::kFat16Disk, ""));
    ASSERT_TRUE(MakeIsoImage(tree.Path("stage"), tree.Path("cd.img"), IsoNames::kPlain, ""));
    tree.File("notes.img", std::string(1474560, 'x'));  // a diskette's size, but text
    tree.File("empty.ima", "");
    struct Case {
        const char* name;
        MediumKind kind;
        std::uint64_t offset;
    };
    const Case cases[] = {
        {"stage", MediumKind::kDirectory, 0},          {"floppy.iso", MediumKind::kFatImage, 0},
        {"disk.bin", MediumKind::kFatImage, 63 * 512}, {"cd.img", MediumKind::kIsoImage, 0},
        {"notes.img", MediumKind::kUnknown, 0},        {"empty.ima", MediumKind::kUnknown, 0},
        {"missing.img", MediumKind::kMissing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is no expected offset, so each case shows that RecogniseMedium writes the offset,
        // even when it is 0.
        std::uint64_t offset = 99;
        EXPECT_EQ(RecogniseMedium(tree.Path(c.name), offset), c.kind);
        EXPECT_EQ(offset, c.offset);
    }
}

// A configured path that is a file but no image makes MakeConfiguredDrives fail with a message
// naming where the value came from: the dos.conf line and key, or the DOSDRIVE_A variable when the
// line is 0. In a list of several media, a missing path or a wildcard that matches nothing is an
// error too.
TEST(DriveFactory, AFileThatIsNoImageStopsStartUpWithItsName) {
    TempTree tree;
    tree.File("notes.img", "just text");
    DosConfig config;
    config.driveRoots[0] = tree.Path("notes.img");
    config.driveLines[0] = 4;
    DriveSet drives;
    ConfigError error;
    auto bios = std::make_shared<BiosDisk>();
    EXPECT_FALSE(MakeConfiguredDrives(config, bios, drives, error));
    EXPECT_EQ(error.Text(), "dos.conf, line 4, key A: " + tree.Path("notes.img") +
                                ": neither a directory nor a FAT or ISO 9660 disk image");
    config.driveLines[0] = 0;  // from DOSDRIVE_A
    EXPECT_FALSE(MakeConfiguredDrives(config, bios, drives, error));
    EXPECT_EQ(error.Text().rfind("DOSDRIVE_A: " + tree.Path("notes.img") + ": neither", 0), 0u)
        << error.Text();
    config.driveRoots[0] = tree.Path("gone") + " " + tree.Path("notes.img");
    EXPECT_FALSE(MakeConfiguredDrives(config, bios, drives, error));
    EXPECT_NE(error.Text().find(tree.Path("gone") + ": no such file"), std::string::npos);
    config.driveRoots[0] = tree.Path("*.ima");
    EXPECT_FALSE(MakeConfiguredDrives(config, bios, drives, error));
    EXPECT_NE(error.Text().find("*.ima: no file matches"), std::string::npos);

    // One path that is not there is a drive without a medium, as before.
    config.driveRoots[0] = tree.Path("floppy");
    ASSERT_TRUE(MakeConfiguredDrives(config, bios, drives, error));
    Dos dos(std::move(drives), bios);
    // LastDrive counts from 0 for A:, while FreeSpace and DriveData count from 1.
    EXPECT_EQ(dos.LastDrive(), 0);
    DiskSpace space;
    EXPECT_EQ(dos.FreeSpace(1, space), kDriveNotReady);
    tree.Dir("floppy");
    EXPECT_EQ(dos.FreeSpace(1, space), kOk);
    EXPECT_EQ(dos.DriveData(1).mediaDescriptor, 0xF0);  // a diskette drive's folder
}

// A value that names an existing path as a whole, or in which no blank-separated word exists, is
// one path, blanks and all. Wildcards expand in byte order, so disk10 comes before disk2. Quotes
// keep a path with blanks as one word, and a run of blanks separates words.
TEST(DriveFactory, ValuesNameOnePathWholeOrSeveral) {
    TempTree tree;
    tree.Dir("USB DISK");
    tree.Dir("box");
    for (const char* name : {"box/disk2.img", "box/disk10.img", "box/disk1.img", "box/a b.img"}) {
        tree.File(name);
    }
    struct Case {
        std::string value;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {tree.Path("USB DISK"), {tree.Path("USB DISK")}},        // blanks, but one existing folder
        {tree.Path("NOT MOUNTED"), {tree.Path("NOT MOUNTED")}},  // no word exists: one path
        {tree.Path("box/disk*.img"),
         {tree.Path("box/disk1.img"), tree.Path("box/disk10.img"), tree.Path("box/disk2.img")}},
        {"\"" + tree.Path("box/a b.img") + "\"  " + tree.Path("box/disk2.img"),
         {tree.Path("box/a b.img"), tree.Path("box/disk2.img")}},
        {"\"" + tree.Path("USB DISK") + "\"", {tree.Path("USB DISK")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> paths;
        std::string problem;
        ASSERT_TRUE(MediaPaths(c.value, paths, problem)) << problem;
        EXPECT_EQ(paths, c.paths);
    }
}

// Two folders on one letter: the one in the drive takes a whole-file replace as a lone
// folder drive does (catalogs may live on such a drive).
TEST(DriveFactory, AFolderAmongSeveralMediaTakesAWholeFileReplace) {
    // Of the two folders on C:, the first is the one in the drive, so WriteWholeFile writes into
    // it.
    TempTree tree;
    tree.Dir("one");
    tree.Dir("two");
    DriveSet drives;
    std::string problem;
    auto bios = std::make_shared<BiosDisk>();
    ASSERT_TRUE(
        MakeDrive(tree.Path("one") + " " + tree.Path("two"), "", 2, bios, drives[2], problem))
        << problem;
    Dos dos(std::move(drives), bios);
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    ASSERT_EQ(WriteWholeFile(dos, "C:\\CAT.SUM", bytes), kOk);
    EXPECT_EQ(tree.Read("one/CAT.SUM"), "new");
}

// MakeDrive builds C: alone, and Dos takes that set as it stands, with C: as both the last and the
// current drive.
TEST(DriveFactory, DosTakesReadyMadeDrives) {
    TempTree tree;
    tree.Dir("stage");
    tree.File("stage/HELLO.TXT", "hi");
    ASSERT_TRUE(MakeFatImage(tree.Path("stage"), tree.Path("a.img"), FatKind::kFloppy1440, "MADE"));
    DriveSet drives;
    std::string problem;
    auto bios = std::make_shared<BiosDisk>();
    ASSERT_TRUE(MakeDrive(tree.Path("a.img"), "", 2, bios, drives[2], problem)) << problem;
    Dos dos(std::move(drives), bios);
    EXPECT_EQ(dos.LastDrive(), 2);
    EXPECT_EQ(dos.CurrentDrive(), 2);
    File file;
    // The record size is 2, so reading one record fills both bytes.
    ASSERT_EQ(dos.Open("C:HELLO.TXT", OpenMode::kRead, 2, file), kOk);
    char bytes[2];
    std::int32_t done = 0;
    ASSERT_EQ(file.Read(bytes, 1, done), kOk);
    EXPECT_EQ(std::string(bytes, 2), "hi");
    DiskSpace space;
    // A: was never made, so it is not ready.
    EXPECT_EQ(dos.FreeSpace(1, space), kDriveNotReady);
    const DriveInfo data = dos.DriveData(3);
    EXPECT_EQ(data.bytesPerSector, 512);
    EXPECT_EQ(data.mediaDescriptor, 0xF0);  // the diskette's, not a fixed disk's
}

}  // namespace
}  // namespace dos
