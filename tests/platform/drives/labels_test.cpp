/*
 * These tests cover volume labels handled through extended FCBs: a label set in the DriveMap,
 * creating, replacing and deleting one, the names DOS refuses, and a missing label, which is a
 * plain no-match. FoundLabel runs an FCB find-first with the all-"?" pattern, checks the header of
 * the returned extended FCB, and takes out the 11-byte blank-padded name.
 */
#include "platform/drives/dos.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::MapC;
using testing::TempTree;

// result is 0 on a match, and then the name is returned; otherwise the result is empty. Drive 0
// means the default drive, which is C: here, so the drive byte should read 3.
std::string FoundLabel(Dos& dos, int drive, std::uint8_t& result, bool& error) {
    ExtendedFcb transfer{};
    result = dos.FcbFindFirst(LabelFcb(drive, "???????????"), transfer, error);
    if (result != 0) return "";
    EXPECT_EQ(transfer[0], 0xFF);
    EXPECT_EQ(transfer[6], kAttrVolumeLabel);
    EXPECT_EQ(transfer[7], drive == 0 ? 3 : drive);
    return std::string(transfer.begin() + 8, transfer.begin() + 19);
}

// The layout is: FFh flag at 0, the attribute at 6, the 1-based drive at 7, and the name padded
// with blanks at 8..18; the other bytes checked stay zero.
TEST(DosLabels, FcbLayout) {
    const ExtendedFcb fcb = LabelFcb(1, "GAMES1");
    EXPECT_EQ(fcb[0], 0xFF);
    EXPECT_EQ(fcb[6], 8);
    EXPECT_EQ(fcb[7], 1);
    EXPECT_EQ(std::string(fcb.begin() + 8, fcb.begin() + 19), "GAMES1     ");
    for (std::size_t i : {1u, 2u, 5u, 19u, 30u, 43u}) EXPECT_EQ(fcb[i], 0) << i;
}

TEST(DosLabels, WriteReadAndDelete) {
    TempTree tree;
    // Labels written by the program are kept in user extended attributes, so the test cannot run
    // where the host filesystem lacks them.
    if (!tree.HasUserXattrs()) GTEST_SKIP() << "no user xattrs on " << tree.Root();
    DriveMap map = MapC(tree);
    map.label[2] = "CONFIGURED";
    Dos dos(map);
    std::uint8_t result = 0;
    bool error = true;
    EXPECT_EQ(FoundLabel(dos, 3, result, error), "CONFIGURED ");
    EXPECT_FALSE(error);

    EXPECT_EQ(dos.FcbDelete(LabelFcb(3, "OTHER")), 255);  // no match, nothing removed
    EXPECT_EQ(dos.FcbDelete(LabelFcb(3, "???????????")), 0);
    FoundLabel(dos, 3, result, error);
    EXPECT_EQ(result, 255);  // the deletion hides the configured label too
    EXPECT_FALSE(error);
    // The default drive is C:, whose label is already gone, so nothing matches.
    EXPECT_EQ(dos.FcbDelete(LabelFcb(0, "???????????")), 255);

    // Names DOS refuses write nothing.
    const char* refused[] = {"BAD?NAME", "STAR*", "A.B",    "A\"B", "A/B",        "A\\B", "A[B",
                             "A]B",      "A:B",   "A|B",    "A<B",  "A>B",        "A+B",  "A=B",
                             "A;B",      "A,B",   "TAB\tX", "",     "           "};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dos.FcbCreate(LabelFcb(3, name)), 255);
        FoundLabel(dos, 3, result, error);
        EXPECT_EQ(result, 255);
    }
    EXPECT_EQ(dos.FcbCreate(LabelFcb(3, "MY DISK_1")), 0);
    // A label written on drive 3 is found again through drive 0, the default.
    EXPECT_EQ(FoundLabel(dos, 0, result, error), "MY DISK_1  ");
    EXPECT_EQ(dos.FcbCreate(LabelFcb(3, "NEWER")), 0);  // replaces
    EXPECT_EQ(FoundLabel(dos, 3, result, error), "NEWER      ");
    // The pattern matches character by character; a non-matching one finds nothing.
    ExtendedFcb transfer{};
    EXPECT_EQ(dos.FcbFindFirst(LabelFcb(3, "NEW????????"), transfer, error), 0);
    EXPECT_EQ(dos.FcbFindFirst(LabelFcb(3, "OLD????????"), transfer, error), 255);
    EXPECT_FALSE(error);

    // A label is never a directory entry.
    FindData found;
    EXPECT_EQ(dos.FindFirst("C:\\*.*", kAttrAnyEntry, found), kNoMoreFiles);

    Dos again(map);  // kept on the drive, not in the object
    EXPECT_EQ(FoundLabel(again, 3, result, error), "NEWER      ");
}

TEST(DosLabels, NoLabelIsNotAnError) {
    TempTree tree;
    Dos dos(MapC(tree));
    std::uint8_t result = 0;
    bool error = true;
    FoundLabel(dos, 3, result, error);
    EXPECT_EQ(result, 255);
    EXPECT_FALSE(error);
    EXPECT_EQ(dos.FcbDelete(LabelFcb(3, "???????????")), 255);
}

}  // namespace
}  // namespace dos
