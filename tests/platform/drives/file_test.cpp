/*
 * Checks the record-based file calls of Dos against a temporary host tree mapped as drive C. Open
 * and Create take a record size, and the File they fill in then reads, writes, seeks, sizes and
 * truncates in whole records of that size. Each test builds its files with TempTree, works on them
 * only through Dos and File, and compares the returned DOS error codes and record counts. The
 * full-disk case runs in a forked child, so its file-size limit and ignored signal never reach the
 * test process.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/drives/dos.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;

TEST(DosFile, RecordsReadShortAtTheEndAndNeverAsAPartialTail) {
    TempTree tree;
    tree.File("DATA.BIN", "AAAABBBBCCCCDD");  // three 4-byte records and a 2-byte tail
    Dos dos(MapC(tree));
    File file;
    ASSERT_EQ(dos.Open("C:\\DATA.BIN", OpenMode::kRead, 4, file), kOk);
    std::int32_t records = 0;
    // Size counts whole records only: 14 bytes at 4 per record is 3, and the 2-byte tail drops
    // out.
    ASSERT_EQ(file.Size(records), kOk);
    EXPECT_EQ(records, 3);

    char buffer[16] = {};
    std::int32_t done = 0;
    ASSERT_EQ(file.Read(buffer, 2, done), kOk);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(std::string(buffer, 8), "AAAABBBB");
    // Three records are asked for from record 2, but only record 2 is whole, so done is 1 and the
    // two D bytes are never delivered.
    ASSERT_EQ(file.Read(buffer, 3, done), kOk);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(std::string(buffer, 4), "CCCC");
    std::int32_t at = 0;
    ASSERT_EQ(file.Position(at), kOk);
    EXPECT_EQ(at, 3);
    // At the end a read is not an error; it only reports 0 records.
    ASSERT_EQ(file.Read(buffer, 1, done), kOk);
    EXPECT_EQ(done, 0);

    // Seek takes a record number, so record 1 starts at byte 4.
    ASSERT_EQ(file.Seek(1), kOk);
    ASSERT_EQ(file.Read(buffer, 1, done), kOk);
    EXPECT_EQ(std::string(buffer, 4), "BBBB");
    EXPECT_EQ(file.Close(), kOk);
    EXPECT_FALSE(file.IsOpen());
    // Once the file is closed, a read reports kInvalidHandle instead of reading.
    EXPECT_EQ(file.Read(buffer, 1, done), kInvalidHandle);
}

// Positioned reads take whole records from any record on, wherever the file stands, and
// are no more than a read: a record beyond the end brings nothing.
TEST(DosFile, ReadAtTakesWholeRecordsFromAnyRecord) {
    TempTree tree;
    tree.File("DATA.BIN", "AAAABBBBCCCCDD");  // three 4-byte records and a 2-byte tail
    Dos dos(MapC(tree));
    File file;
    ASSERT_EQ(dos.Open("C:\\DATA.BIN", OpenMode::kRead, 4, file), kOk);
    // Each row gives a start record, the records asked for, the whole records expected and their
    // bytes. From record 1 only records 1 and 2 are whole, and record 3 is the 2-byte tail. Record
    // 9 lies past the end, so rows 3 and 9 both give 0.
    const struct {
        std::int32_t record, count, done;
        const char* bytes;
    } reads[] = {
        {2, 1, 1, "CCCC"}, {0, 2, 2, "AAAABBBB"}, {1, 5, 2, "BBBBCCCC"},
        {3, 1, 0, ""},     {9, 2, 0, ""},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.record);
        char buffer[32] = {};
        // done starts at -1, so a call that never sets it fails the check below.
        std::int32_t done = -1;
        ASSERT_EQ(file.ReadAt(r.record, buffer, r.count, done), kOk);
        EXPECT_EQ(done, r.done);
        // Only the done*4 bytes actually read are compared, so nothing past the records read is
        // checked.
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(done) * 4), r.bytes);
    }
    char buffer[4] = {};
    std::int32_t done = 0;
    // A negative record is refused with kAccessDenied; it is not treated as a read past the end.
    EXPECT_EQ(file.ReadAt(-1, buffer, 1, done), kAccessDenied);
    ASSERT_EQ(file.Seek(1), kOk);
    // After Seek(1) the read still starts at record 0, because ReadAt takes its start from the
    // argument and not from the file position.
    ASSERT_EQ(file.ReadAt(0, buffer, 1, done), kOk);
    EXPECT_EQ(std::string(buffer, 4), "AAAA");

    // A file opened for writing only cannot be read at a position either.
    File out;
    // The same host file can be opened again for writing while the read handle is still open.
    ASSERT_EQ(dos.Open("C:\\DATA.BIN", OpenMode::kWrite, 4, out), kOk);
    EXPECT_EQ(out.ReadAt(0, buffer, 1, done), kAccessDenied);
    EXPECT_EQ(file.Close(), kOk);
    EXPECT_EQ(file.ReadAt(0, buffer, 1, done), kInvalidHandle);
}

TEST(DosFile, CreateWritesRecordsAndTruncates) {
    TempTree tree;
    tree.File("OLD.DAT", "previous contents");
    Dos dos(MapC(tree));
    File file;
    // Record size 3 and a relative, lower-case name; the host file is made under the upper-case
    // DOS name.
    ASSERT_EQ(dos.Create("new.dat", 3, file), kOk);
    std::int32_t done = 0;
    ASSERT_EQ(file.Write("abcdefghi", 3, done), kOk);
    EXPECT_EQ(done, 3);
    ASSERT_EQ(file.Seek(1), kOk);
    // Record 1 is bytes 3 to 5, so the file becomes abcXYZghi; truncating at record 2 then cuts it
    // at byte 6.
    ASSERT_EQ(file.Write("XYZ", 1, done), kOk);
    ASSERT_EQ(file.Seek(2), kOk);
    ASSERT_EQ(file.Truncate(), kOk);
    file.Close();
    EXPECT_EQ(tree.Read("NEW.DAT"), "abcXYZ");  // the host name is the upper-case DOS name

    // Creating a file that already exists, here through a drive-relative name, empties it, so Size
    // reports 0 records.
    ASSERT_EQ(dos.Create("C:OLD.DAT", 1, file), kOk);
    std::int32_t records = -1;
    ASSERT_EQ(file.Size(records), kOk);
    EXPECT_EQ(records, 0);
    // Moving hands the open host file to moved and leaves file closed.
    File moved = std::move(file);
    ASSERT_EQ(moved.Write("z", 1, done), kOk);
    EXPECT_FALSE(file.IsOpen());  // NOLINT(bugprone-use-after-move): moved-from is closed
    moved = File();               // closes on assignment
    EXPECT_EQ(tree.Read("OLD.DAT"), "z");
}

TEST(DosFile, OpenAndCreateFailuresGiveTheDosCodes) {
    TempTree tree;
    tree.Dir("SUB");
    tree.File("LOCKED.TXT", "x");
    // Mode 0444 lets the file be read but not written, which gives the kAccessDenied rows for the
    // write modes.
    chmod(tree.Path("LOCKED.TXT").c_str(), 0444);
    Dos dos(MapC(tree));
    // A bad last name: a lookup cannot find it (2), a name to be made is refused (5);
    // a bad directory name on the way is a missing path (3).
    const struct {
        const char* path;
        OpenMode mode;
        Error open;
        Error create;
    } cases[] = {
        {"MISSING.TXT", OpenMode::kRead, kFileNotFound, kOk},
        {"NODIR\\A.TXT", OpenMode::kRead, kPathNotFound, kPathNotFound},
        {"SUB", OpenMode::kRead, kAccessDenied, kAccessDenied},
        {"SUB\\", OpenMode::kRead, kAccessDenied, kAccessDenied},
        {"LOCKED.TXT", OpenMode::kReadWrite, kAccessDenied, kAccessDenied},
        {"LOCKED.TXT", OpenMode::kWrite, kAccessDenied, kAccessDenied},
        {"LONGFILENAME.TXT", OpenMode::kRead, kFileNotFound, kAccessDenied},
        {"A+B.TXT", OpenMode::kRead, kFileNotFound, kAccessDenied},
        {"A.TEXT", OpenMode::kRead, kFileNotFound, kAccessDenied},
        {"A.B.C", OpenMode::kRead, kFileNotFound, kAccessDenied},
        {"LONGDIRNAME\\A.TXT", OpenMode::kRead, kPathNotFound, kPathNotFound},
        {"SUB\\\\A.TXT", OpenMode::kRead, kPathNotFound, kPathNotFound},
        {"\\..\\A.TXT", OpenMode::kRead, kPathNotFound, kPathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        File file;
        // Each row checks three things with record size 1: the Open result, whether the File was
        // left open, and the Create result. So MISSING.TXT fails to open but can be created.
        EXPECT_EQ(dos.Open(c.path, c.mode, 1, file), c.open);
        EXPECT_EQ(file.IsOpen(), c.open == kOk);
        EXPECT_EQ(dos.Create(c.path, 1, file), c.create);
    }
    File file;
    // A lower-case name resolves to the upper-case host file, and a file the host marks 0444 can
    // still be opened for reading.
    EXPECT_EQ(dos.Open("locked.txt", OpenMode::kRead, 1, file), kOk);
    char byte = 0;
    std::int32_t done = 0;
    EXPECT_EQ(file.Write(&byte, 1, done), kAccessDenied);  // opened for reading only
}

// A full disk ends a write short: the records that fit are reported, and no error.
TEST(DosFile, FullDiskGivesAShortWriteWithoutError) {
    TempTree tree;
    // The child reports through _exit codes that the parent checks, so no test assertion runs
    // under the lowered limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If SIGXFSZ were not ignored, writing past RLIMIT_FSIZE would kill the child; with it
        // ignored, the host write fails instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // With 1000 bytes allowed and 88-byte records, 11 whole records fit in 968 bytes; the 12th
        // would end at byte 1056.
        limit.rlim_cur = limit.rlim_max = 1000;
        setrlimit(RLIMIT_FSIZE, &limit);
        Dos dos(MapC(tree));
        File file;
        if (dos.Create("C:\\FULL.DAT", 88, file) != kOk) _exit(10);
        char records[88 * 20];
        std::memset(records, 'r', sizeof(records));
        std::int32_t done = -1;
        // Twenty records are asked for, yet the write must still return kOk, with done at 11.
        if (file.Write(records, 20, done) != kOk) _exit(11);
        if (done != 1000 / 88) _exit(12);
        std::int32_t at = 0;
        // The position moves on by the records written, 11, not by the 20 asked for.
        if (file.Position(at) != kOk || at != done) _exit(13);
        // Once the disk is full, a further write reports 0 records and still no error.
        if (file.Write(records, 1, done) != kOk || done != 0) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A nonzero status names the failing step: 10 create, 11 write error, 12 wrong count, 13 wrong
    // position, 14 second write.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace dos
