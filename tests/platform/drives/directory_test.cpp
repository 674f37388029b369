/*
 * Runs Dos's directory calls against a scratch host folder that MapC maps as drive C:. It covers
 * renaming and deleting through generated 8.3 aliases, making and removing directories, attributes
 * taken from host permissions or stored in user extended attributes, and UTF-8 host names shown in
 * code page 437. Each table runs in order, and later rows rely on what earlier rows did, so rows
 * cannot be reordered freely. Results are checked both through Dos's return codes and by looking
 * at the host tree directly.
 */
#include "platform/drives/dos.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;

// "Long Directory" and "quarterly report.txt" are no DOS names, so they are reached only through
// their aliases LONGDI~1 and QUARTE~1.TXT.
TEST(DosDirectory, DeleteAndRenameThroughAliases) {
    TempTree tree;
    tree.Dir("Long Directory/inner");
    tree.Dir("OTHER");
    tree.File("Long Directory/quarterly report.txt", "q");
    tree.File("Long Directory/keep.txt", "k");
    tree.File("LOCKED.TXT", "l");
    // Taking away owner write makes the file read-only to DOS; the tables below show that renaming
    // it still succeeds while deleting it is refused.
    chmod(tree.Path("LOCKED.TXT").c_str(), 0444);
    DriveMap map = MapC(tree);
    // D: is the OTHER folder, which C: also reaches as C:\OTHER. A rename that names D: crosses
    // drives and gives kNotSameDevice, while the later delete of D:Q1.TXT removes the same host
    // file that C:\OTHER\Q1.TXT names.
    map.hostRoot[3] = tree.Path("OTHER");
    Dos dos(map);

    // The rows depend on each other. The second moves the Q1.TXT that the first made, so the third
    // and fourth find their target taken, and the fourth shows the clash is found in any case.
    // LONGNAME.TEXT is refused for its four-letter extension, and a directory may be renamed but
    // not moved.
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
    // The moved file lands under its upper-case DOS name, and the renamed directory lands as IN2
    // although the target was written in lower case.
    EXPECT_TRUE(tree.Exists("OTHER/Q1.TXT"));
    EXPECT_TRUE(tree.Exists("Long Directory/IN2"));

    // Also ordered: the second KEEP.TXT row finds the file gone, IN2 is a directory so Delete
    // refuses it, and LOCKED2.TXT keeps the read-only state of LOCKED.TXT. D:Q1.TXT has no
    // backslash, so it resolves against D:'s current directory, its root.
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

// Directory names are compared without regard to case, so "NEW" clashes with the "new" made just
// before. A name longer than eight characters, a wildcard or the root is refused with
// kAccessDenied, and a missing parent gives kPathNotFound.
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
    // "new" was made on the host as NEW, which is why NEW\SUB is found here.
    EXPECT_TRUE(tree.Exists("NEW/SUB"));

    // With NEW\SUB current, removing it by full path or as "." gives kRemoveCurrentDirectory. ".."
    // is NEW, which still holds SUB, and a file named as a directory gives kPathNotFound rather
    // than kAccessDenied.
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
    // Stepping up to NEW means SUB is no longer current, so it can now be removed, and a second
    // removal finds nothing.
    ASSERT_EQ(dos.ChangeDirectory(".."), kOk);
    EXPECT_EQ(dos.RemoveDirectory("SUB"), kOk);
    EXPECT_EQ(dos.RemoveDirectory("SUB"), kPathNotFound);
    EXPECT_FALSE(tree.Exists("NEW/SUB"));
}

// The expected bytes are DOS attribute bits: 0x10 directory, 0x20 archive, 0x02 hidden, 0x01
// read-only. ".hidden" lists as HIDDEN~1 and is hidden for its leading dot, RO.TXT is read-only
// for its 0444 mode, and the root or a trailing backslash still names a directory.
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
    // Neither the directory bit nor the volume-label bit can be set on a file.
    EXPECT_EQ(dos.SetAttributes("FILE.TXT", kAttrDirectory), kAccessDenied);
    EXPECT_EQ(dos.SetAttributes("FILE.TXT", kAttrVolumeLabel), kAccessDenied);

    // Read-only is the owner write permission, both ways.
    ASSERT_EQ(dos.SetAttributes("RO.TXT", kAttrArchive), kOk);
    struct stat st {};
    stat(tree.Path("RO.TXT").c_str(), &st);
    // Setting archive alone cleared the read-only bit, and that gave back the owner write
    // permission the chmod had removed.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    // Everything below stores attributes in user extended attributes, which the scratch filesystem
    // may not offer.
    if (!tree.HasUserXattrs()) GTEST_SKIP() << "no user xattrs on " << tree.Root();

    // Once stored, the byte comes back as set, so 0x00 on FILE.TXT reads 0x00 rather than the
    // derived 0x20. 0x27 is archive, system, hidden and read-only together. A directory always
    // keeps 0x10, so 0x02 on PLAIN reads 0x12.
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
    // FILE.TXT last got 0x04, which has no read-only bit, so the write permission that 0x27 took
    // away is back.
    stat(tree.Path("FILE.TXT").c_str(), &st);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    // An entry without the xattr (A.TXT) does not stop the look-ups for the entries after
    // it in the same listing.
    tree.File("A.TXT");
    // 0x24 is archive and system. RO.TXT then lists with it, A.TXT with its derived 0x20 and
    // FILE.TXT with the stored 0x04, while HIDDEN~1 does not match *.TXT.
    ASSERT_EQ(dos.SetAttributes("RO.TXT", 0x24), kOk);
    std::vector<std::pair<std::string, int>> listed;
    FindData found;
    for (Error e = dos.FindFirst("*.TXT", kAttrAnyFile, found); e == kOk; e = dos.FindNext(found))
        listed.emplace_back(found.name, found.attr);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{
                          {"A.TXT", 0x20}, {"FILE.TXT", 0x04}, {"RO.TXT", 0x24}}));
    File file;
    // Read-only set through the stored byte blocks opening for writing and deleting, just as the
    // host permission does.
    ASSERT_EQ(dos.SetAttributes("FILE.TXT", kAttrReadOnly), kOk);
    EXPECT_EQ(dos.Open("FILE.TXT", OpenMode::kReadWrite, 1, file), kAccessDenied);
    EXPECT_EQ(dos.Delete("FILE.TXT"), kAccessDenied);
}

// Host names in UTF-8 are seen, found, opened, renamed and deleted under their code page
// 437 names; names made by DOS with characters above 127 are made in UTF-8 on the host.
TEST(DosDirectory, Utf8HostNamesGoByTheirCodePage437Names) {
    // Characters that have a code page 437 form map onto it, as the é of the first name maps onto
    // 0x82. A name holding other characters, or bytes that are no UTF-8 at all, gets underscores
    // in their place and a ~1 alias.
    TempTree tree;
    tree.File("R\xC3\xA9sum\xC3\xA9.txt", "r");
    tree.File("Bj\xC3\xB6rk.c", "b");
    tree.File("na\xC3\xAFve.h", "n");
    tree.File("\xE6\x97\xA5\xE6\x9C\xAC.txt", "j");  // 日本.txt
    tree.File("\xE2\x82\xACuro.txt", "e");           // €uro.txt
    tree.File("caf\xE9.dat", "l");                   // Latin-1, not UTF-8
    tree.File("README.TXT", "a");
    Dos dos(MapC(tree));
    using Names = std::vector<std::string>;
    EXPECT_EQ(testing::FoundNames(dos, "*.*", kAttrAnyEntry),
              (Names{"BJ\x94RK.C", "CAF_~1.DAT", "NA\x8BVE.H", "README.TXT", "R\x82SUM\x82.TXT",
                     "_URO~1.TXT", "__~1.TXT"}));
    // The ASCII letters of the pattern match in either case, while 0x82 matches only itself.
    EXPECT_EQ(testing::FoundNames(dos, "r\x82*.*", kAttrAnyEntry), (Names{"R\x82SUM\x82.TXT"}));
    // Each file is read through its DOS name, in either case and with or without a drive, or
    // through its alias; the single byte each holds shows which host file was opened.
    const std::pair<const char*, const char*> reads[] = {
        {"r\x82sum\x82.txt", "r"}, {"C:\\BJ\x94RK.C", "b"}, {"__~1.TXT", "j"},
        {"_uro~1.txt", "e"},       {"CAF_~1.DAT", "l"},
    };
    for (const auto& [path, bytes] : reads) {
        SCOPED_TRACE(path);
        std::string read;
        EXPECT_EQ(testing::ReadToEnd(dos, path, 1, read), kOk);
        EXPECT_EQ(read, bytes);
    }
    std::string host;
    // HostPath and DosPathOf convert in both directions between the code page 437 DOS name and the
    // UTF-8 host path.
    ASSERT_EQ(dos.HostPath("R\x82SUM\x82.TXT", host), kOk);
    EXPECT_EQ(host, tree.Path("R\xC3\xA9sum\xC3\xA9.txt"));
    std::string path;
    ASSERT_TRUE(dos.DosPathOf(tree.Path("Bj\xC3\xB6rk.c"), path));
    EXPECT_EQ(path, "C:\\BJ\x94RK.C");
    // The host file need not exist: DosPathOf converts the name character by character and
    // upper-cases it, so Ö becomes 0x99.
    ASSERT_TRUE(dos.DosPathOf(tree.Path("\xC3\x96l.txt"), path));  // Öl.txt, still to be made
    EXPECT_EQ(path, "C:\\\x99L.TXT");

    File file;
    // On the host only the ASCII letters are upper-cased: 0x8A becomes a lower-case UTF-8 è
    // between CR and PE.TXT.
    ASSERT_EQ(dos.Create("cr\x8Ape.txt", 1, file), kOk);  // crèpe
    ASSERT_EQ(file.Close(), kOk);
    EXPECT_TRUE(tree.Exists("CR\xC3\xA8PE.TXT"));
    ASSERT_EQ(dos.MakeDirectory("\x8E\x99"), kOk);  // ÄÖ
    EXPECT_TRUE(tree.Exists("\xC3\x84\xC3\x96"));
    // Renaming into the new directory both moves the file and gives it a UTF-8 host name.
    EXPECT_EQ(dos.Rename("BJ\x94RK.C", "\x8E\x99\\\x94L.C"), kOk);
    EXPECT_TRUE(tree.Exists("\xC3\x84\xC3\x96/\xC3\xB6L.C"));
    EXPECT_EQ(dos.Delete("NA\x8BVE.H"), kOk);
    EXPECT_FALSE(tree.Exists("na\xC3\xAFve.h"));
    // The listing now holds the new file and the new directory, while the moved and deleted names
    // are gone.
    EXPECT_EQ(testing::FoundNames(dos, "*.*", kAttrAnyEntry),
              (Names{"CAF_~1.DAT", "CR\x8APE.TXT", "README.TXT", "R\x82SUM\x82.TXT", "_URO~1.TXT",
                     "__~1.TXT", "\x8E\x99"}));
    EXPECT_EQ(testing::FoundNames(dos, "\x8E\x99\\*.*", kAttrAnyFile), (Names{"\x94L.C"}));
}

}  // namespace
}  // namespace dos
