// Ctrl-F4 as every program's key wait sees it: the disks change, the key goes no further.
#include "platform/media_keys.h"

#include <gtest/gtest.h>

#include "platform/drives/dos.h"
#include "platform/screen/headless.h"
#include "support/disk_images.h"
#include "support/test_services.h"

namespace dos {
namespace {

using testing_support::FatKind;
using testing_support::MakeFatImage;
using testing_support::TempDir;

class MediaSwapKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(stage.path() / "one");
        std::filesystem::create_directories(stage.path() / "two");
        std::ofstream(stage.path() / "one" / "FIRST.TXT") << "1";
        std::ofstream(stage.path() / "two" / "SECOND.TXT") << "2";
        ASSERT_TRUE(MakeFatImage((stage.path() / "one").string(), Image("1.img"),
                                 FatKind::kFloppy1440, "ONE"));
        ASSERT_TRUE(MakeFatImage((stage.path() / "two").string(), Image("2.img"),
                                 FatKind::kFloppy1440, "TWO"));
        DriveMap map;
        map.hostRoot[0] = (stage.path() / "*.img").string();
        dos = std::make_unique<Dos>(map);
        // keys takes *dos, so it can only be made once dos exists.
        keys = std::make_unique<MediaSwapKeys>(headless, *dos, sound);
    }
    std::string Image(const char* name) const { return (stage.path() / name).string(); }
    // The first name found on A: with attribute mask 0, or an empty string when the search fails;
    // comparing it shows which image is in the drive.
    std::string First() {
        FindData found;
        return dos->FindFirst("A:\\*.*", 0, found) == kOk ? found.name : "";
    }

    TempDir stage{"swap-keys"};
    Screen screen;
    Headless headless{screen};
    RecordingSound sound;
    // dos is declared before keys, so keys is destroyed first and never outlives the Dos it refers
    // to.
    std::unique_ptr<Dos> dos;
    std::unique_ptr<MediaSwapKeys> keys;
};

// Script: Ctrl-F4, x, Ctrl-F4, F4. ReadKey swallows the first Ctrl-F4, swapping to image two, and
// returns x. KeyPressed swallows the second Ctrl-F4, which brings back image one of the two, and
// then sees F4 waiting.
TEST_F(MediaSwapKeysTest, CtrlF4ChangesTheDiskAndIsNotPassedOn) {
    headless.Add(
        {Extended(keys::kCtrlF4), Plain('x'), Extended(keys::kCtrlF4), Extended(keys::kF4)});
    EXPECT_EQ(First(), "FIRST.TXT");
    EXPECT_EQ(keys->ReadKey(), Plain('x'));
    EXPECT_EQ(First(), "SECOND.TXT");
    EXPECT_TRUE(keys->KeyPressed());  // F4 waits behind the second Ctrl-F4
    EXPECT_EQ(First(), "FIRST.TXT");
    EXPECT_EQ(keys->ReadKey(), Extended(keys::kF4));
    EXPECT_FALSE(keys->KeyPressed());
    EXPECT_TRUE(sound.tones.empty());
}

// While a file on A: is open, Ctrl-F4 still goes no further but the disk stays and one tone
// sounds. After Close the same key swaps the disk with no new tone.
TEST_F(MediaSwapKeysTest, RefusedWithABeepWhileAFileIsOpen) {
    File file;
    ASSERT_EQ(dos->Open("A:FIRST.TXT", OpenMode::kRead, 1, file), kOk);
    headless.Add({Extended(keys::kCtrlF4), Plain('y')});
    EXPECT_EQ(keys->ReadKey(), Plain('y'));
    EXPECT_EQ(First(), "FIRST.TXT");
    EXPECT_EQ(sound.tones.size(), 1u);
    file.Close();
    headless.Add({Extended(keys::kCtrlF4), Plain('z')});
    EXPECT_EQ(keys->ReadKey(), Plain('z'));
    EXPECT_EQ(First(), "SECOND.TXT");
    EXPECT_EQ(sound.tones.size(), 1u);
}

}  // namespace
}  // namespace dos
