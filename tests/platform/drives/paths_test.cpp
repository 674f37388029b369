/*
 * These tests cover path handling in Dos over temporary host trees, mostly mapped as C:. They
 * check changing and reading the current directory through ~n aliases, mapping DOS paths to host
 * paths and back, drive parameters and free space, and which drive and directory a new Dos starts
 * in. They also check how unmapped, missing and out-of-range drives fail. Steps within a test
 * build on the state the earlier ones left.
 */
#include <unistd.h>

#include <climits>

#include "platform/drives/dos.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;

TEST(DosPaths, ChangeAndGetCurrentDirectoryThroughAliases) {
    TempTree tree;
    tree.Dir("Projects/long directory name/deep");
    tree.File("Projects/long directory name/deep/notes.txt", "n");
    Dos dos(MapC(tree));
    std::string cwd = "unchanged";
    // Drive 0 means the default drive, and at the root the text is empty, with no leading
    // backslash.
    ASSERT_EQ(dos.GetCurrentDirectory(0, cwd), kOk);
    EXPECT_EQ(cwd, "");

    const struct {
        const char* path;
        Error error;
        const char* current;
    } steps[] = {
        {"projects", kOk, "PROJECTS"},
        {"LONGDI~1\\deep", kOk, "PROJECTS\\LONGDI~1\\DEEP"},
        {"..", kOk, "PROJECTS\\LONGDI~1"},
        {".\\DEEP\\.\\..\\..", kOk, "PROJECTS"},
        {"/projects/longdi~1/", kOk, "PROJECTS\\LONGDI~1"},
        {"DEEP\\NOTES.TXT", kPathNotFound, "PROJECTS\\LONGDI~1"},
        {"\\NOWHERE", kPathNotFound, "PROJECTS\\LONGDI~1"},
        {"\\..", kPathNotFound, "PROJECTS\\LONGDI~1"},
        {"", kPathNotFound, "PROJECTS\\LONGDI~1"},
        {"C:\\", kOk, ""},
        {"C:PROJECTS", kOk, "PROJECTS"},
    };
    // A failed change leaves the current directory as it was. "C:PROJECTS" is taken relative to
    // C:'s current directory, which the step before set to the root.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        EXPECT_EQ(dos.ChangeDirectory(step.path), step.error);
        // In this numbering, 3 is C:.
        ASSERT_EQ(dos.GetCurrentDirectory(3, cwd), kOk);
        EXPECT_EQ(cwd, step.current);
    }
    // Relative names resolve against the current directory, through the alias.
    File file;
    EXPECT_EQ(dos.Open("LONGDI~1\\DEEP\\NOTES.TXT", OpenMode::kRead, 1, file), kOk);
    std::string host;
    ASSERT_EQ(dos.HostPath("longdi~1\\deep", host), kOk);
    EXPECT_EQ(host, tree.Path("Projects/long directory name/deep"));
    std::string back;
    // A host path under a mapped root comes back with aliases and upper case; a path outside every
    // root gives false.
    ASSERT_TRUE(dos.DosPathOf(host + "/notes.txt", back));
    EXPECT_EQ(back, "C:\\PROJECTS\\LONGDI~1\\DEEP\\NOTES.TXT");
    EXPECT_FALSE(dos.DosPathOf("/proc/self", back));
    // A name still to be made gets the upper-case DOS name in its host directory.
    ASSERT_EQ(dos.HostPath("C:\\projects\\new.txt", host), kOk);
    EXPECT_EQ(host, tree.Path("Projects/NEW.TXT"));
    EXPECT_EQ(dos.HostPath("C:\\NODIR\\NEW.TXT", host), kPathNotFound);
}

TEST(DosPaths, DriveDataAndFreeSpace) {
    TempTree tree;
    DriveMap map = MapC(tree);
    map.hostRoot[0] = tree.Root();
    Dos dos(map);
    EXPECT_EQ(dos.DriveData(1).bytesPerSector, 512);
    EXPECT_EQ(dos.DriveData(1).mediaDescriptor, 0xF0);
    EXPECT_EQ(dos.DriveData(3).mediaDescriptor, 0xF8);
    EXPECT_EQ(dos.DriveData(0).mediaDescriptor, 0xF0);  // A: is current, the lowest drive
    DiskSpace space;
    ASSERT_EQ(dos.FreeSpace(3, space), kOk);
    EXPECT_EQ(space.bytesPerSector, 512);
    EXPECT_GT(space.totalClusters, 0);
    EXPECT_LE(space.freeClusters, space.totalClusters);

    Dos none{DriveMap{}};  // nothing mapped: every drive is invalid, nothing crashes
    EXPECT_EQ(none.LastDrive(), -1);
    // SelectDisk returns the drive count, 0 here.
    EXPECT_EQ(none.SelectDisk(2), 0);
    File file;
    EXPECT_EQ(none.Open("C:\\X", OpenMode::kRead, 1, file), kInvalidDrive);
    EXPECT_EQ(none.Open("X", OpenMode::kRead, 1, file), kInvalidDrive);
    std::string cwd;
    EXPECT_EQ(none.GetCurrentDirectory(0, cwd), kInvalidDrive);
}

TEST(DosPaths, CurrentDirectoryTextStaysWithin63Characters) {
    TempTree tree;
    // 7 levels of "DIRNAME8\" make 62 characters; the 8th would be 71.
    std::string host;
    for (int i = 0; i < 8; ++i) host += "DIRNAME8/";
    tree.Dir(host);
    Dos dos(MapC(tree));
    std::string path = "\\DIRNAME8\\DIRNAME8\\DIRNAME8\\DIRNAME8\\DIRNAME8\\DIRNAME8\\DIRNAME8";
    ASSERT_EQ(dos.ChangeDirectory(path), kOk);
    // An 8th level would make the text 71 characters, so the change is refused and the current
    // directory stays.
    EXPECT_EQ(dos.ChangeDirectory("DIRNAME8"), kPathNotFound);
    std::string cwd;
    ASSERT_EQ(dos.GetCurrentDirectory(0, cwd), kOk);
    EXPECT_EQ(cwd, path.substr(1));
}

TEST(DosPaths, StartsInTheDriveHoldingTheHostWorkingDirectory) {
    TempTree outer;
    outer.Dir("inner/Work Dir/sub");
    DriveMap map;
    map.hostRoot[3] = outer.Root();
    // D:'s root lies deeper than C:'s and holds the working directory. E:'s root does not exist.
    map.hostRoot[4] = outer.Path("inner");  // deeper root wins
    map.hostRoot[5] = outer.Path("inner/missing");
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
    ASSERT_EQ(chdir(outer.Path("inner/Work Dir/sub").c_str()), 0);
    Dos inside(map);
    // The host working directory counts only while Dos is being built, so restoring it at once
    // does not change inside.
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(inside.CurrentDrive(), 4);
    std::string cwd;
    ASSERT_EQ(inside.GetCurrentDirectory(0, cwd), kOk);
    // The path from D:'s root is shown through the alias of "Work Dir".
    EXPECT_EQ(cwd, "WORKDI~1\\SUB");
    ASSERT_EQ(inside.GetCurrentDirectory(4, cwd), kOk);  // D: keeps its root
    EXPECT_EQ(cwd, "");

    Dos outside(map);  // the test runs elsewhere: root of the lowest mapped drive
    EXPECT_EQ(outside.CurrentDrive(), 3);
    // E: counts for LastDrive although its root is missing.
    EXPECT_EQ(outside.LastDrive(), 5);
}

TEST(DosPaths, DrivesAboveLastDriveAreInvalidAndGapsAreNotReady) {
    TempTree tree;
    DriveMap map;
    map.hostRoot[0] = tree.Path("no-such-dir");  // A: mapped to nothing
    map.hostRoot[2] = tree.Root();               // C:, with B: a gap
    map.hostRoot[3] = tree.Path("gone");         // D: removed after start
    tree.Dir("gone");
    tree.File("F.TXT", "f");
    Dos dos(map);
    // D: goes away after construction, so it turns not ready at use.
    rmdir(tree.Path("gone").c_str());
    EXPECT_EQ(dos.LastDrive(), 3);
    EXPECT_EQ(dos.CurrentDrive(), 0);

    const struct {
        char letter;
        Error error;
    } drives[] = {{'A', kDriveNotReady}, {'B', kDriveNotReady}, {'D', kDriveNotReady},
                  {'E', kInvalidDrive},  {'Z', kInvalidDrive},  {'1', kInvalidDrive}};
    for (const auto& d : drives) {
        SCOPED_TRACE(d.letter);
        const std::string x = std::string(1, d.letter) + ":";
        // For '1' the number is negative, so that row skips the calls below that take numbers.
        const int number = d.letter - 'A';
        File file;
        FindData found;
        std::uint8_t attr = 0;
        std::string text;
        DiskSpace space;
        EXPECT_EQ(dos.ChangeDirectory(x + "\\"), d.error);
        EXPECT_EQ(dos.Open(x + "F.TXT", OpenMode::kRead, 1, file), d.error);
        EXPECT_EQ(dos.Create(x + "F.TXT", 1, file), d.error);
        EXPECT_EQ(dos.FindFirst(x + "*.*", kAttrAnyEntry, found), d.error);
        EXPECT_EQ(dos.Delete(x + "F.TXT"), d.error);
        EXPECT_EQ(dos.Rename(x + "F.TXT", x + "G.TXT"), d.error);
        EXPECT_EQ(dos.GetAttributes(x + "F.TXT", attr), d.error);
        EXPECT_EQ(dos.SetAttributes(x + "F.TXT", 0), d.error);
        EXPECT_EQ(dos.MakeDirectory(x + "NEW"), d.error);
        EXPECT_EQ(dos.RemoveDirectory(x + "NEW"), d.error);
        EXPECT_EQ(dos.HostPath(x + "F.TXT", text), d.error);
        if (d.letter >= 'A') {
            // These calls take 1-based drive numbers, but DriveReady takes 0-based ones.
            EXPECT_EQ(dos.GetCurrentDirectory(number + 1, text), d.error);
            EXPECT_EQ(dos.FreeSpace(number + 1, space), d.error);
            EXPECT_EQ(dos.DriveData(number + 1).bytesPerSector, 0);
            EXPECT_FALSE(dos.DriveReady(number));
            bool error = false;
            ExtendedFcb transfer{};
            EXPECT_EQ(dos.FcbFindFirst(LabelFcb(number + 1, "???????????"), transfer, error), 255);
            EXPECT_TRUE(error);
        }
    }
    // Select disk makes any drive up to LastDrive current, ready or not.
    EXPECT_EQ(dos.SelectDisk(4), 4);
    EXPECT_EQ(dos.CurrentDrive(), 0);
    EXPECT_EQ(dos.SelectDisk(2), 4);
    EXPECT_EQ(dos.CurrentDrive(), 2);
    EXPECT_TRUE(dos.DriveReady(2));
    File file;
    EXPECT_EQ(dos.Open("F.TXT", OpenMode::kRead, 1, file), kOk);
    // Selecting the gap B: is allowed, but relative opens on it then fail as not ready.
    EXPECT_EQ(dos.SelectDisk(1), 4);
    EXPECT_EQ(dos.Open("F.TXT", OpenMode::kRead, 1, file), kDriveNotReady);
}

}  // namespace
}  // namespace dos
