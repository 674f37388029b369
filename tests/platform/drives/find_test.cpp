/*
 * Tests directory searches through Dos on a temporary host tree mapped as drive C. They check
 * which host entries FindFirst and FindNext show under each attribute mask, the 8.3 aliases given
 * to host names DOS cannot hold, and the error codes for bad patterns. They also check the date,
 * time and size fields of found entries. FindAll runs a full FindFirst/FindNext loop and returns
 * names and attributes in order. The alias tests check that listings are cached per directory,
 * that host changes appear only after the listing or walk that saw them, and that changes made
 * through Dos appear at once.
 */
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <vector>

#include "platform/drives/dos.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;

// Every entry a search returns, name -> attribute, in the order returned.
std::vector<std::pair<std::string, int>> FindAll(Dos& dos, const std::string& pattern,
                                                 std::uint8_t mask, Error* first = nullptr) {
    // Entries are collected until the first result that is not kOk, and that result must be
    // kNoMoreFiles. So a FindFirst failing with any other code also fails the calling test. When
    // first is given, it receives the FindFirst result.
    std::vector<std::pair<std::string, int>> all;
    FindData found;
    Error error = dos.FindFirst(pattern, mask, found);
    if (first != nullptr) *first = error;
    while (error == kOk) {
        all.emplace_back(found.name, found.attr);
        error = dos.FindNext(found);
    }
    EXPECT_EQ(error, kNoMoreFiles);
    return all;
}

// The fixture tree holds a subdirectory with a file and a directory inside, dot-named host entries
// and a read-only file. It also holds symlinks to a file, to a directory and to nothing, and a
// FIFO.
class FindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.Dir("SUB/INNER");
        tree_.Dir(".git");
        tree_.File("SUB/A.TXT", "abc");
        tree_.File("plain.txt", "12345");
        tree_.File(".profile", "p");
        tree_.File("LOCKED.DAT", "l");
        chmod(tree_.Path("LOCKED.DAT").c_str(), 0444);
        symlink("plain.txt", tree_.Path("LINK.TXT").c_str());
        symlink("SUB", tree_.Path("DIRLINK").c_str());
        symlink("nowhere", tree_.Path("DANGLING").c_str());
        mkfifo(tree_.Path("FIFO").c_str(), 0644);
    }
    TempTree tree_;
};

TEST_F(FindTest, MasksSelectHiddenSystemAndDirectories) {
    // Dot-named host entries come back as hidden aliases: .git as GIT~1 with 0x12 and .profile as
    // PROFIL~1 with 0x22. A link to a file appears as an ordinary file, and the read-only
    // LOCKED.DAT carries 0x21.
    Dos dos(MapC(tree_));
    using Entries = std::vector<std::pair<std::string, int>>;
    // Links to directories, dangling links and special files are not shown.
    EXPECT_EQ(FindAll(dos, "*.*", kAttrAnyEntry), (Entries{{"GIT~1", 0x12},
                                                           {"LINK.TXT", 0x20},
                                                           {"LOCKED.DAT", 0x21},
                                                           {"PLAIN.TXT", 0x20},
                                                           {"PROFIL~1", 0x22},
                                                           {"SUB", 0x10}}));
    // kAttrAnyFile shows hidden files but no directories, and a drive-and-root prefix lists the
    // same root.
    EXPECT_EQ(
        FindAll(dos, "C:\\*.*", kAttrAnyFile),
        (Entries{
            {"LINK.TXT", 0x20}, {"LOCKED.DAT", 0x21}, {"PLAIN.TXT", 0x20}, {"PROFIL~1", 0x22}}));
    // A hidden directory needs the hidden bit as well.
    EXPECT_EQ(
        FindAll(dos, "*.*", kAttrDirectory),
        (Entries{{"LINK.TXT", 0x20}, {"LOCKED.DAT", 0x21}, {"PLAIN.TXT", 0x20}, {"SUB", 0x10}}));
    // With mask 0, hidden entries and directories drop out, but the read-only LOCKED.DAT still
    // shows.
    EXPECT_EQ(FindAll(dos, "*.*", 0),
              (Entries{{"LINK.TXT", 0x20}, {"LOCKED.DAT", 0x21}, {"PLAIN.TXT", 0x20}}));
    // Below the root "." and ".." come first, for a mask with the directory bit only.
    EXPECT_EQ(FindAll(dos, "SUB\\*.*", kAttrAnyEntry),
              (Entries{{".", 0x10}, {"..", 0x10}, {"A.TXT", 0x20}, {"INNER", 0x10}}));
    // Without the directory bit, neither the dot entries nor INNER show.
    EXPECT_EQ(FindAll(dos, "SUB\\*.*", kAttrAnyFile), (Entries{{"A.TXT", 0x20}}));
    // Patterns match regardless of case, and a* narrows the listing to A.TXT.
    EXPECT_EQ(FindAll(dos, "sub\\a*.*", kAttrDirectory), (Entries{{"A.TXT", 0x20}}));
    // A pattern with no wildcard finds just that one entry, here the directory itself.
    EXPECT_EQ(FindAll(dos, "\\SUB", kAttrDirectory), (Entries{{"SUB", 0x10}}));
}

TEST_F(FindTest, FailuresAndEntryFields) {
    Dos dos(MapC(tree_));
    // A pattern that matches nothing gives kNoMoreFiles, and so do an over-long name and an empty
    // last name after SUB. A missing directory, or a file used as a directory, gives
    // kPathNotFound.
    const struct {
        const char* pattern;
        Error error;
    } cases[] = {
        {"*.BAK", kNoMoreFiles},
        {"\\NODIR\\*.*", kPathNotFound},
        {"PLAIN.TXT\\*.*", kPathNotFound},
        {"LONGFILENAME.*", kNoMoreFiles},
        {"SUB\\", kNoMoreFiles},
        {"\\NODIR\\", kPathNotFound},
        {"*.*", kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        FindData found;
        EXPECT_EQ(dos.FindFirst(c.pattern, kAttrAnyEntry, found), c.error);
    }
    FindData none;
    // A FindData that no FindFirst has filled ends at once rather than failing.
    EXPECT_EQ(dos.FindNext(none), kNoMoreFiles);

    struct timeval times[2] = {{0, 0}, {0, 0}};
    // The host local time is 1999-12-31 23:58:59. tm_mon counts from 0, and tm_isdst -1 lets
    // mktime decide on daylight saving.
    std::tm when{};
    when.tm_year = 1999 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 31;
    when.tm_hour = 23;
    when.tm_min = 58;
    when.tm_sec = 59;
    when.tm_isdst = -1;
    times[1].tv_sec = times[0].tv_sec = mktime(&when);
    utimes(tree_.Path("plain.txt").c_str(), times);
    // A time before 1980, the first year DOS dates can hold, is expected as the lowest DOS date,
    // 1980-01-01 at 00:00:00.
    times[1].tv_sec = times[0].tv_sec = 86400 * 365;  // 1971
    utimes(tree_.Path("SUB/A.TXT").c_str(), times);
    tree_.File("BIG.DAT");
    // 3 GiB is more than a 32-bit signed size holds, so the found size is expected to stop at
    // 2147483647.
    truncate(tree_.Path("BIG.DAT").c_str(), 3LL << 30);  // sparse, 3 GiB

    // DOS dates pack years since 1980, month and day as (y << 9) | (m << 5) | d. Times pack as (h
    // << 11) | (min << 5) | sec / 2. So 1999-12-31 23:58:59 gives year 19 and 59 / 2 = 29
    // two-second units.
    const struct {
        const char* path;
        std::uint16_t date;
        std::uint16_t time;
        std::int32_t size;
    } files[] = {
        {"PLAIN.TXT", (19 << 9) | (12 << 5) | 31, (23 << 11) | (58 << 5) | 29, 5},
        {"SUB\\A.TXT", (1 << 5) | 1, 0, 3},
        {"BIG.DAT", 0, 0, 2147483647},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        FindData found;
        ASSERT_EQ(dos.FindFirst(f.path, kAttrAnyFile, found), kOk);
        EXPECT_EQ(found.size, f.size);
        // A date of 0 in the table skips the date and time checks, since BIG.DAT keeps the time it
        // was made.
        if (f.date != 0) {
            EXPECT_EQ(found.date, f.date);
            EXPECT_EQ(found.time, f.time);
        }
    }
}

TEST_F(FindTest, UnreadableDirectoryIsAccessDenied) {
    // Mode 0 takes every permission away from SUB, so listing it must fail with kAccessDenied.
    chmod(tree_.Path("SUB").c_str(), 0);
    // Root reads every directory, so as root the search runs in a child that has dropped
    // to an ordinary user.
    const bool root = geteuid() == 0;
    // The dropped user must still be able to reach SUB through the tree root.
    if (root) chmod(tree_.Root().c_str(), 0755);
    // Without root no fork is made: child is 0 and the search runs in the test process itself.
    const pid_t child = root ? fork() : 0;
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is dropped before the user, because after setuid the process may no longer
        // change its group.
        bool dropped = !root || (setgid(65534) == 0 && setuid(65534) == 0);
        Dos dos(MapC(tree_));
        FindData found;
        const Error error = dos.FindFirst("SUB\\*.*", kAttrAnyEntry, found);
        if (!root) {
            EXPECT_EQ(error, kAccessDenied);
            return;
        }
        // Exit 0 is a pass, 1 is a wrong result after dropping, and 2 is a failed drop, which the
        // parent reports separately.
        _exit(dropped && error == kAccessDenied ? 0 : dropped ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not drop to an ordinary user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the search of an unreadable directory did not give 5";
}

TEST(FindAliases, OddHostNamesGetStableAliases) {
    TempTree tree;
    const std::vector<std::string> names = {"Long File Name.txt",
                                            "long file name 2.txt",
                                            "readme.txt",
                                            "README.TXT",
                                            std::string("ctl\x01\x1f.txt"),
                                            std::string("bad\xff\xfeutf8.dat"),
                                            std::string(255, 'n'),
                                            "archive.tar.gz",
                                            "UPPER.TXT",
                                            "lower.txt"};
    // Each host file holds the first three bytes of its name, so a read through an alias shows
    // which host file it reached.
    for (const std::string& name : names) tree.File(name, name.substr(0, 3));
    // Names that are not valid 8.3 names are cut to six characters plus ~n, keeping the last
    // extension. The two long names become LONGFI~1 and LONGFI~2, the 255-character name gives
    // NNNNNN~1, and archive.tar.gz gives ARCHIV~1.GZ. Bytes that cannot be used become
    // underscores, and valid 8.3 names keep their upper-cased form.
    std::map<std::string, int> expected = {{"ARCHIV~1.GZ", 0x20},  {"BAD__U~1.DAT", 0x20},
                                           {"CTL__~1.TXT", 0x20},  {"LONGFI~1.TXT", 0x20},
                                           {"LONGFI~2.TXT", 0x20}, {"LOWER.TXT", 0x20},
                                           {"NNNNNN~1", 0x20},     {"README.TXT", 0x20},
                                           {"README~1.TXT", 0x20}, {"UPPER.TXT", 0x20}};
    std::vector<std::pair<std::string, int>> first;
    {
        Dos dos(MapC(tree));
        first = FindAll(dos, "*.*", kAttrAnyEntry);
        EXPECT_EQ(first.size(), expected.size());
        // A name missing from expected is inserted with attribute 0, so any unexpected name also
        // fails here.
        for (const auto& [name, attr] : first) EXPECT_EQ(expected[name], attr) << name;
        // Each alias opens its own host file: "Long File Name.txt" sorts before "long ...".
        File file;
        char head[3];
        std::int32_t done = 0;
        ASSERT_EQ(dos.Open("longfi~1.txt", OpenMode::kRead, 3, file), kOk);
        ASSERT_EQ(file.Read(head, 1, done), kOk);
        EXPECT_EQ(std::string(head, 3), "Lon");
        // README~1.TXT reaches readme.txt, whose data begins rea, so the upper-case README.TXT is
        // the one left with the plain name.
        ASSERT_EQ(dos.Open("README~1.TXT", OpenMode::kRead, 3, file), kOk);
        ASSERT_EQ(file.Read(head, 1, done), kOk);
        EXPECT_EQ(std::string(head, 3), "rea");
    }
    // A second Dos on the same tree must give the same names in the same order, so the aliases do
    // not come from the first Dos's state.
    Dos again(MapC(tree));
    EXPECT_EQ(FindAll(again, "*.*", kAttrAnyEntry), first);
}

// Listings are cached per directory; changes on the host and through Dos both show.
TEST(FindAliases, ListingsFollowChangesOnTheHostAndThroughDos) {
    TempTree tree;
    tree.File("long name one.txt");
    struct timeval past[2] = {{946684800, 0}, {946684800, 0}};  // settled: kept in the cache
    utimes(tree.Root().c_str(), past);
    Dos dos(MapC(tree));
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(FindAll(dos, "*.*", kAttrAnyEntry), (Entries{{"LONGNA~1.TXT", 0x20}}));
    // Adding a host file also moves the root's modification time off the settled value, and the
    // next listing shows the new file.
    tree.File("another long.txt");
    EXPECT_EQ(FindAll(dos, "*.*", kAttrAnyEntry),
              (Entries{{"ANOTHE~1.TXT", 0x20}, {"LONGNA~1.TXT", 0x20}}));
    // Settling the root and listing it again caches the two-file listing before Dos changes it.
    utimes(tree.Root().c_str(), past);
    FindAll(dos, "*.*", kAttrAnyEntry);
    // Rename and Create take alias-form names, and the created file is listed under the name it
    // was given.
    ASSERT_EQ(dos.Rename("ANOTHE~1.TXT", "SHORT.TXT"), kOk);
    File file;
    ASSERT_EQ(dos.Create("LONGNA~2.TXT", 1, file), kOk);
    EXPECT_EQ(FindAll(dos, "*.*", kAttrAnyEntry),
              (Entries{{"LONGNA~1.TXT", 0x20}, {"LONGNA~2.TXT", 0x20}, {"SHORT.TXT", 0x20}}));
    utimes(tree.Root().c_str(), past);
    FindAll(dos, "*.*", kAttrAnyEntry);
    // Deleting by alias removes the long-named host file behind it.
    ASSERT_EQ(dos.Delete("LONGNA~1.TXT"), kOk);
    EXPECT_FALSE(tree.Exists("long name one.txt"));
    EXPECT_EQ(FindAll(dos, "*.*", kAttrAnyEntry),
              (Entries{{"LONGNA~2.TXT", 0x20}, {"SHORT.TXT", 0x20}}));
}

// In a walk each directory is looked at once: what others change in a directory already
// seen shows only after the walk (the outermost, when walks nest); what Dos changes shows
// at once, attributes of directories included.
TEST(FindAliases, WalksLookAtEachDirectoryOnce) {
    TempTree tree;
    // Attributes set on a directory are checked only where the tree supports user extended
    // attributes.
    const bool xattrs = tree.HasUserXattrs();
    tree.Dir("SUB/DEEP");
    tree.File("SUB/long name one.txt");
    struct timeval past[2] = {{946684800, 0}, {946684800, 0}};  // settled: kept in the cache
    // All three directories are settled, so their listings can be cached before the walk.
    for (const char* dir : {"", "SUB", "SUB/DEEP"}) utimes(tree.Path(dir).c_str(), past);
    Dos dos(MapC(tree));
    using Entries = std::vector<std::pair<std::string, int>>;
    const Entries first = {{".", 0x10}, {"..", 0x10}, {"DEEP", 0x10}, {"LONGNA~1.TXT", 0x20}};
    {
        TreeWalk walk(dos);
        EXPECT_EQ(FindAll(dos, "\\SUB\\*.*", kAttrAnyEntry), first);
        {
            // The nested walk sees the same listing, and ending it leaves the outer walk running.
            TreeWalk inner(dos);
            EXPECT_EQ(FindAll(dos, "\\SUB\\*.*", kAttrAnyEntry), first);
        }
        tree.File("SUB/another long.txt");
        tree.Dir("NEW");
        // SUB was already looked at in this walk, so the file the host added stays out of its
        // listing.
        EXPECT_EQ(FindAll(dos, "\\SUB\\*.*", kAttrAnyEntry), first);
        EXPECT_EQ(dos.ChangeDirectory("\\SUB\\DEEP"), kOk);
        // The root was also looked at while resolving \SUB, so the host-made NEW is not found yet.
        EXPECT_EQ(dos.ChangeDirectory("\\NEW"), kPathNotFound);

        File file;
        // A change made through Dos shows at once, inside the walk.
        ASSERT_EQ(dos.Create("\\SUB\\DEEP\\MADE.TXT", 1, file), kOk);
        ASSERT_EQ(file.Close(), kOk);
        EXPECT_EQ(testing::FoundNames(dos, "\\SUB\\DEEP\\*.*", kAttrAnyFile),
                  std::vector<std::string>{"MADE.TXT"});
        // After the Dos-made change, NEW is found even though the outer walk is still open.
        EXPECT_EQ(dos.ChangeDirectory("\\NEW"), kOk);
        if (xattrs) {
            std::uint8_t attr = 0;
            ASSERT_EQ(dos.GetAttributes("\\SUB\\DEEP", attr), kOk);
            ASSERT_EQ(dos.SetAttributes("\\SUB\\DEEP", 0x02), kOk);
            ASSERT_EQ(dos.GetAttributes("\\SUB\\DEEP", attr), kOk);
            // The directory bit stays beside the hidden bit just set: 0x10 | 0x02 is 0x12.
            EXPECT_EQ(attr, 0x12);
        }
    }
    // After the walk, the host-added file appears under its alias, and DEEP keeps its hidden bit
    // where that bit could be set.
    const Entries after = {{".", 0x10},
                           {"..", 0x10},
                           {"ANOTHE~1.TXT", 0x20},
                           {"DEEP", xattrs ? 0x12 : 0x10},
                           {"LONGNA~1.TXT", 0x20}};
    EXPECT_EQ(FindAll(dos, "\\SUB\\*.*", kAttrAnyEntry), after);
}

}  // namespace
}  // namespace dos
