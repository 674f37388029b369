#include "platform/drives/dos.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;

TEST(DosDirectory, DeleteAndRenameThroughAliases) {
    TempTree tree;
    tree.Dir("Long Directory/inner");
    tree.Dir("OTHER");
    tree.File("Long Directory/quarterly report.txt", "q");
    tree.File("Long Directory/keep.txt", "k");
    tree.File("LOCKED.TXT", "l");
    chmod(tree.Path("LOCKED.TXT").c_str(), 0444);
    DriveMap map = MapC(tree);
    map.hostRoot[3] = tree.Path("OTHER");
    Dos dos(map);

    const struct {
        const char* from;
        const char* to;
        Error error;
    } renames[] = {
        {"LONGDI~1\\QUARTE~1.TXT", "LONGDI~1\\Q1.TXT", kOk},
        {"LONGDI~1\\Q1.TXT", "OTHER\\Q1.TXT", kOk},  // a file may move to another directory
        {"LONGDI~1\\KEEP.TXT", "OTHER\\Q1.TXT", kAccessDenied},  // target exists
        {"LONGDI~1\\KEEP.TXT", "OTHER\\q1.txt", kAccessDenied},  // in any case
        {"LONGDI~1\\KEEP.TXT", "D:\\K.TXT", kNotSameDevice},
        {"LONGDI~1\\KEEP.TXT", "NODIR\\K.TXT", kPathNotFound},
        {"LONGDI~1\\KEEP.TXT", "LONGNAME.TEXT", kAccessDenied},
        {"MISSING.TXT", "M.TXT", kFileNotFound},
        {"LONGDI~1\\INNER", "OTHER\\INNER", kAccessDenied},  // directories only in place
        {"LONGDI~1\\INNER", "LONGDI~1\\in2", kOk},
        {"LOCKED.TXT", "LOCKED2.TXT", kOk},
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
        EXPECT_EQ(dos.Rename(r.from, r.to), r.error);
    }
    EXPECT_TRUE(tree.Exists("OTHER/Q1.TXT"));
    EXPECT_TRUE(tree.Exists("Long Directory/IN2"));

    const struct {
        const char* path;
        Error error;
    } deletes[] = {
        {"LONGDI~1\\KEEP.TXT", kOk},
        {"LONGDI~1\\KEEP.TXT", kFileNotFound},
        {"LONGDI~1\\IN2", kAccessDenied},
        {"LOCKED2.TXT", kAccessDenied},
        {"NODIR\\X.TXT", kPathNotFound},
        {"C:\\", kAccessDenied},
        {"D:Q1.TXT", kOk},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.path);
        EXPECT_EQ(dos.Delete(d.path), d.error);
    }
    EXPECT_FALSE(tree.Exists("Long Directory/keep.txt"));
    EXPECT_TRUE(tree.Exists("LOCKED2.TXT"));
    EXPECT_FALSE(tree.Exists("OTHER/Q1.TXT"));
}

TEST(DosDirectory, MakeAndRemoveDirectories) {
    TempTree tree;
    tree.Dir("Full Folder");
    tree.File("Full Folder/x", "x");
    tree.File("FILE.TXT");
    Dos dos(MapC(tree));
    const struct {
        const char* path;
        Error make;
    } makes[] = {
        {"new", kOk},           {"NEW", kAccessDenied},        {"FILE.TXT", kAccessDenied},
        {"NEW\\SUB", kOk},      {"NODIR\\SUB", kPathNotFound}, {"TOOLONGNAME", kAccessDenied},
        {"A*B", kAccessDenied}, {"\\", kAccessDenied},
    };
    for (const auto& m : makes) {
        SCOPED_TRACE(m.path);
        EXPECT_EQ(dos.MakeDirectory(m.path), m.make);
    }
    EXPECT_TRUE(tree.Exists("NEW/SUB"));

    ASSERT_EQ(dos.ChangeDirectory("NEW\\SUB"), kOk);
    const struct {
        const char* path;
        Error remove;
    } removes[] = {
        {"C:\\NEW\\SUB", kRemoveCurrentDirectory},
        {".", kRemoveCurrentDirectory},
        {"..", kAccessDenied},  // not empty
        {"\\FULLFO~1", kAccessDenied},
        {"\\FILE.TXT", kPathNotFound},
        {"\\NOWHERE", kPathNotFound},
        {"\\", kAccessDenied},
    };
    for (const auto& r : removes) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(dos.RemoveDirectory(r.path), r.remove);
    }
    ASSERT_EQ(dos.ChangeDirectory(".."), kOk);
    EXPECT_EQ(dos.RemoveDirectory("SUB"), kOk);
    EXPECT_EQ(dos.RemoveDirectory("SUB"), kPathNotFound);
    EXPECT_FALSE(tree.Exists("NEW/SUB"));
}

TEST(DosDirectory, AttributesFromTheHostAndThroughXattrs) {
    TempTree tree;
    tree.Dir("PLAIN");
    tree.File("FILE.TXT");
    tree.File(".hidden");
    tree.File("RO.TXT");
    chmod(tree.Path("RO.TXT").c_str(), 0444);
    Dos dos(MapC(tree));
    const struct {
        const char* path;
        int attr;
    } derived[] = {
        {"PLAIN", 0x10},  {"FILE.TXT", 0x20}, {"HIDDEN~1", 0x22},
        {"RO.TXT", 0x21}, {"C:\\", 0x10},     {"PLAIN\\", 0x10},
    };
    for (const auto& d : derived) {
        SCOPED_TRACE(d.path);
        std::uint8_t attr = 0;
        ASSERT_EQ(dos.GetAttributes(d.path, attr), kOk);
        EXPECT_EQ(attr, d.attr);
    }
    std::uint8_t attr = 0;
    EXPECT_EQ(dos.GetAttributes("MISSING", attr), kFileNotFound);
    EXPECT_EQ(dos.SetAttributes("FILE.TXT", kAttrDirectory), kAccessDenied);
    EXPECT_EQ(dos.SetAttributes("FILE.TXT", kAttrVolumeLabel), kAccessDenied);

    // Read-only is the owner write permission, both ways.
    ASSERT_EQ(dos.SetAttributes("RO.TXT", kAttrArchive), kOk);
    struct stat st {};
    stat(tree.Path("RO.TXT").c_str(), &st);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    if (!tree.HasUserXattrs()) GTEST_SKIP() << "no user xattrs on " << tree.Root();

    const struct {
        const char* path;
        std::uint8_t set;
        int get;
    } stored[] = {
        {"FILE.TXT", 0x00, 0x00}, {"FILE.TXT", 0x27, 0x27},
        {"FILE.TXT", 0x04, 0x04}, {"HIDDEN~1", 0x00, 0x02},  // the dot keeps it hidden
        {"PLAIN", 0x02, 0x12},    {"PLAIN", 0x00, 0x10},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(std::string(s.path) + " " + std::to_string(s.set));
        ASSERT_EQ(dos.SetAttributes(s.path, s.set), kOk);
        ASSERT_EQ(dos.GetAttributes(s.path, attr), kOk);
        EXPECT_EQ(attr, s.get);
    }
    stat(tree.Path("FILE.TXT").c_str(), &st);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    // An entry without the xattr (A.TXT) does not stop the look-ups for the entries after
    // it in the same listing.
    tree.File("A.TXT");
    ASSERT_EQ(dos.SetAttributes("RO.TXT", 0x24), kOk);
    std::vector<std::pair<std::string, int>> listed;
    FindData found;
    for (Error e = dos.FindFirst("*.TXT", kAttrAnyFile, found); e == kOk; e = dos.FindNext(found))
        listed.emplace_back(found.name, found.attr);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{
                          {"A.TXT", 0x20}, {"FILE.TXT", 0x04}, {"RO.TXT", 0x24}}));
    File file;
    ASSERT_EQ(dos.SetAttributes("FILE.TXT", kAttrReadOnly), kOk);
    EXPECT_EQ(dos.Open("FILE.TXT", OpenMode::kReadWrite, 1, file), kAccessDenied);
    EXPECT_EQ(dos.Delete("FILE.TXT"), kAccessDenied);
}

}  // namespace
}  // namespace dos
