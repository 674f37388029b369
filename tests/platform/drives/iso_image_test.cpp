// ISO 9660 images beyond what every medium shares: which names a directory shows, dates,
// files in several extents, and damaged images. Some images come from xorriso, the odd
// ones are written here byte by byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/drives/dos.h"
#include "platform/drives/drive_factory.h"
#include "support/disk_images.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::TempTree;
using testing_support::IsoNames;
using testing_support::MakeIsoImage;

// A small ISO 9660 image of 2048-byte blocks: the primary volume descriptor in block 16, the
// terminator in 17, and what the test puts in the blocks after them.
class IsoWriter {
  public:
    // Written byte for byte by Put: block and length fill the extent fields, and flags and date
    // are copied as they are.
    struct Record {
        std::string name;
        std::uint8_t flags = 0;  // 2: directory, 80h: more extents follow
        std::uint32_t block = 0;
        std::uint32_t length = 0;
        std::array<std::uint8_t, 7> date{{94, 3, 15, 12, 30, 0, 0}};  // 1994-03-15 12:30 UTC
    };

    // The image starts zero-filled, at the given number of 2048-byte blocks; every block and
    // record the test writes must fall inside this size.
    explicit IsoWriter(std::uint32_t blocks) : bytes_(std::size_t{blocks} * 2048, 0) {}

    // The label must fit the 32 blank-filled bytes at offset 40; the total block count goes at 80,
    // the block size at 128, and the root's record at 156, where readers of ISO 9660 look for
    // them.
    void Descriptors(const std::string& label, std::uint32_t rootBlock, std::uint32_t rootLength) {
        std::uint8_t* d = At(16);
        d[0] = 1;
        std::copy_n("CD001", 5, d + 1);
        d[6] = 1;
        std::fill(d + 40, d + 72, ' ');
        std::copy(label.begin(), label.end(), d + 40);
        // The volume space size is the whole image in blocks, for example 24 for IsoWriter(24).
        Both32(d + 80, static_cast<std::uint32_t>(bytes_.size() / 2048));
        d[128] = 0x00;
        d[129] = 0x08;  // 2048-byte blocks
        // The root's own record takes the one-byte name 0, the ISO form of "."; flag 2 marks it as
        // a directory.
        Put(d + 156, Record{std::string(1, '\0'), 2, rootBlock, rootLength});
        std::uint8_t* t = At(17);
        // Type 255 makes block 17 the set terminator, so no further descriptors follow it.
        t[0] = 255;
        std::copy_n("CD001", 5, t + 1);
    }
    // A directory's records ("." and ".." first) packed into its block(s).
    void Directory(std::uint32_t block, std::uint32_t parent, const std::vector<Record>& records) {
        // Records are laid down from the first byte of the directory's block.
        std::size_t at = std::size_t{block} * 2048;
        auto put = [&](const Record& r) {
            const std::size_t length = RecordLength(r);
            // A record may not cross a block boundary. If at is block*2048+2030 and the record is
            // 34 bytes, 2030+34 exceeds 2048, so at moves to the next block and the tail of the
            // first stays zero, which ISO readers take as the end of that block.
            if (at % 2048 + length > 2048) at = (at / 2048 + 1) * 2048;
            Put(bytes_.data() + at, r);
            at += length;
        };
        // The "." record (name byte 0) points at the directory itself and ".." (name byte 1) at
        // the parent; both give one block, 2048 bytes, as the directory's length.
        put(Record{std::string(1, '\0'), 2, block, 2048});
        put(Record{std::string(1, '\1'), 2, parent, 2048});
        for (const Record& r : records) put(r);
    }
    // The bytes start at the first byte of the block; longer data runs on into the following
    // blocks.
    void Data(std::uint32_t block, const std::string& data) {
        std::copy(data.begin(), data.end(), At(block));
    }
    // A nonzero cut writes only the first cut bytes, giving a truncated image; 0 writes the whole
    // image.
    void Save(const std::string& path, std::size_t cut = 0) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()),
                   static_cast<std::streamsize>(cut != 0 ? cut : bytes_.size()));
    }

  private:
    std::uint8_t* At(std::uint32_t block) { return bytes_.data() + std::size_t{block} * 2048; }
    // A record is 33 fixed bytes plus the name, plus one pad byte when the name length is even, so
    // every record has an even length: "AWAY" gives 38, "UTC.TXT;1" gives 42.
    static std::size_t RecordLength(const Record& r) {
        return 33 + r.name.size() + (r.name.size() % 2 == 0 ? 1 : 0);
    }
    // This is the ISO both-byte-order field: little-endian in p[0..3], then big-endian in p[4..7].
    // For 18, that is 12 00 00 00 00 00 00 12 in hex.
    static void Both32(std::uint8_t* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<std::uint8_t>(v >> (8 * i));
            p[7 - i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    // The offsets are: 0 record length, 2 extent block, 10 data length, 18 date, 25 flags, 32 name
    // length, 33 name. Bytes 28 and 31 make the both-order volume sequence number 1.
    static void Put(std::uint8_t* p, const Record& r) {
        p[0] = static_cast<std::uint8_t>(RecordLength(r));
        Both32(p + 2, r.block);
        Both32(p + 10, r.length);
        std::copy(r.date.begin(), r.date.end(), p + 18);
        p[25] = r.flags;
        p[28] = 1;
        p[31] = 1;
        p[32] = static_cast<std::uint8_t>(r.name.size());
        std::copy(r.name.begin(), r.name.end(), p + 33);
    }

    // Block n starts at byte n*2048.
    std::vector<std::uint8_t> bytes_;
};

// stage_ holds the source files handed to MakeIsoImage, and work_ holds the images built from
// them.
class IsoImage : public ::testing::Test {
  protected:
    // Each call builds a new Dos with the image as drive index 3 and makes that drive current,
    // dropping the previous Dos, so a rewritten image is mounted anew.
    Dos& Mount(const std::string& image) {
        DriveMap map;
        map.hostRoot[3] = image;
        dos_ = std::make_unique<Dos>(map);
        dos_->SelectDisk(3);
        return *dos_;
    }

    // Lists every kind of entry; when first is given, it receives the error the search reports.
    std::vector<std::string> Names(const std::string& pattern, Error* first = nullptr) {
        return testing::FoundNames(*dos_, pattern, kAttrAnyEntry, first);
    }
    Error ReadAll(const std::string& path, std::string& bytes) {
        return testing::ReadToEnd(*dos_, path, 1, bytes);
    }

    TempTree stage_;
    TempTree work_;
    std::unique_ptr<Dos> dos_;
};

// The three name kinds must give the same DOS view. Since "Files" sorts before "Fonts", reading
// PROGRA~2.DAT returns "q", which shows the aliases are numbered in name order.
TEST_F(IsoImage, NamesComeFromJolietElseRockRidgeElseIso) {
    stage_.File("readme.txt", "r");
    stage_.File("Program Files.dat", "p");
    stage_.File("Program Fonts.dat", "q");
    stage_.File("NOEXT", "n");
    struct Case {
        IsoNames names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {IsoNames::kJoliet, {"NOEXT", "PROGRA~1.DAT", "PROGRA~2.DAT", "README.TXT"}},
        {IsoNames::kRockRidge, {"NOEXT", "PROGRA~1.DAT", "PROGRA~2.DAT", "README.TXT"}},
        // ISO names: upper case, blanks made "_", ";1" and the lone "." dropped.
        {IsoNames::kPlain, {"NOEXT", "PROGRA~1.DAT", "PROGRA~2.DAT", "README.TXT"}},
    };
    // Each case writes its own image file, so no mount sees an earlier image.
    int n = 0;
    for (const Case& c : cases) {
        const std::string image = work_.Path("names" + std::to_string(n++) + ".iso");
        ASSERT_TRUE(MakeIsoImage(stage_.Root(), image, c.names, "NAMES"));
        Mount(image);
        EXPECT_EQ(Names("*.*"), c.expected);
        std::string bytes;
        EXPECT_EQ(ReadAll("PROGRA~2.DAT", bytes), kOk);
        EXPECT_EQ(bytes, "q");
        EXPECT_EQ(ReadAll("NOEXT", bytes), kOk);
        EXPECT_EQ(bytes, "n");
    }
}

// Joliet and Rock Ridge names are long names in UTF-8: they take the rule of host names.
TEST_F(IsoImage, Utf8NamesShowInCodePage437) {
    stage_.File("R\xC3\xA9sum\xC3\xA9.txt", "r");
    stage_.File("\xE6\x97\xA5\xE6\x9C\xAC.txt", "j");  // 日本.txt
    stage_.File("readme.txt", "a");
    int n = 0;
    for (const IsoNames names : {IsoNames::kJoliet, IsoNames::kRockRidge}) {
        const std::string image = work_.Path("utf8-" + std::to_string(n++) + ".iso");
        ASSERT_TRUE(MakeIsoImage(stage_.Root(), image, names, "NAMES"));
        Mount(image);
        EXPECT_EQ(Names("*.*"),
                  (std::vector<std::string>{"README.TXT", "R\x82SUM\x82.TXT", "__~1.TXT"}));
        std::string bytes;
        // The lower-case lookup still finds the file because only a to z are folded; the 82h bytes
        // pass through unchanged.
        EXPECT_EQ(ReadAll("r\x82sum\x82.txt", bytes), kOk);
        EXPECT_EQ(bytes, "r");
        EXPECT_EQ(ReadAll("__~1.TXT", bytes), kOk);
        EXPECT_EQ(bytes, "j");
    }
}

// A 19-character volume identifier is shown as its first 11 characters. On a CD the label can be
// neither created nor deleted, so both calls return 255.
TEST_F(IsoImage, LabelIsTheVolumeIdentifierCutTo11) {
    stage_.File("A.TXT", "a");
    const std::string image = work_.Path("label.iso");
    ASSERT_TRUE(MakeIsoImage(stage_.Root(), image, IsoNames::kJoliet, "VERY_LONG_VOLUME_ID"));
    Mount(image);
    ExtendedFcb transfer{};
    bool error = true;
    // LabelFcb takes the 1-based drive number, so 4 is the drive Mount selected.
    ASSERT_EQ(dos_->FcbFindFirst(LabelFcb(4, "???????????"), transfer, error), 0);
    EXPECT_FALSE(error);
    EXPECT_EQ(std::string(transfer.begin() + 8, transfer.begin() + 19), "VERY_LONG_V");
    EXPECT_EQ(dos_->FcbCreate(LabelFcb(4, "NEW")), 255);
    EXPECT_EQ(dos_->FcbDelete(LabelFcb(4, "???????????")), 255);
}

// The recording date is a moment (local time and its offset from GMT): it shows in the
// local time of the reader, as Linux shows it.
TEST_F(IsoImage, RecordingDatesInLocalTime) {
    // The 21 blocks are: 16 and 17 for the descriptors, 18 for the root, and 19 and 20 for the
    // files' data.
    IsoWriter iso(21);
    iso.Descriptors("DATES", 18, 2048);
    IsoWriter::Record utc{"UTC.TXT;1", 0, 19, 1};
    IsoWriter::Record tokyo{"TOKYO.TXT;1", 0, 20, 1};
    // The last date byte is the offset from GMT in 15-minute steps: 36*15 min = 9 h.
    tokyo.date = {{94, 3, 15, 21, 30, 0, 36}};  // 21:30 at GMT+9 is 12:30 UTC
    iso.Directory(18, 18, {tokyo, utc});
    const std::string image = work_.Path("dates.iso");
    iso.Save(image);

    const char* saved = getenv("TZ");
    const std::string savedTz = saved != nullptr ? saved : "";
    // A fixed zone without summer time makes the expected local time certain: 12:30 UTC becomes
    // 07:30.
    setenv("TZ", "EST5", 1);  // 5 hours behind GMT, no summer time
    tzset();
    Mount(image);
    FindData found;
    ASSERT_EQ(dos_->FindFirst("*.TXT", 0, found), kOk);
    // A DOS date packs year-1980 into bits 9-15, the month into bits 5-8 and the day into bits
    // 0-4: 1994-03-15 gives 14, 3, 15.
    const std::uint16_t date = (14 << 9) | (3 << 5) | 15;
    // A DOS time packs hours into bits 11-15, minutes into bits 5-10 and seconds/2 into bits 0-4:
    // 07:30:00.
    const std::uint16_t time = (7 << 11) | (30 << 5);
    EXPECT_EQ(found.name, "TOKYO.TXT");
    EXPECT_EQ(found.date, date);
    EXPECT_EQ(found.time, time);
    // Files on the image carry the read-only attribute.
    EXPECT_EQ(found.attr, kAttrReadOnly);
    ASSERT_EQ(dos_->FindNext(found), kOk);
    EXPECT_EQ(found.name, "UTC.TXT");
    // Both records hold the same moment, so both show the same local time.
    EXPECT_EQ(found.time, time);
    if (saved != nullptr) {
        setenv("TZ", savedTz.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// Records flagged 80h continue the same file. The extents are joined in record order (blocks 19,
// 22, then 20), not in block order, and the sizes add up to 2048+2048+5 = 4101.
TEST_F(IsoImage, FileInSeveralExtents) {
    IsoWriter iso(24);
    iso.Descriptors("PARTS", 18, 2048);
    iso.Directory(18, 18,
                  {{"BIG.DAT;1", 0x80, 19, 2048},
                   {"BIG.DAT;1", 0x80, 22, 2048},
                   {"BIG.DAT;1", 0, 20, 5},
                   {"SMALL.TXT;1", 0, 23, 3}});
    iso.Data(19, std::string(2048, 'a'));
    iso.Data(20, "tail!");
    iso.Data(22, std::string(2048, 'b'));
    iso.Data(23, "end");
    const std::string image = work_.Path("parts.iso");
    iso.Save(image);
    Mount(image);
    // The three BIG.DAT records list as one entry, with the ";1" dropped.
    EXPECT_EQ(Names("*.*"), (std::vector<std::string>{"BIG.DAT", "SMALL.TXT"}));
    FindData found;
    ASSERT_EQ(dos_->FindFirst("BIG.DAT", 0, found), kOk);
    EXPECT_EQ(found.size, 4101);
    std::string bytes;
    ASSERT_EQ(ReadAll("BIG.DAT", bytes), kOk);
    EXPECT_EQ(bytes, std::string(2048, 'a') + std::string(2048, 'b') + "tail!");
    DiskSpace space;
    ASSERT_EQ(dos_->FreeSpace(4, space), kOk);
    EXPECT_EQ(space.freeClusters, 0);
    // Drive number 4 is the mounted image. It shows no free space, and its cluster total equals
    // the image's 24 blocks.
    EXPECT_EQ(space.totalClusters, 24);
}

// Each bad record fails only when it is used; the root still lists and OK.TXT still reads.
TEST_F(IsoImage, DamagedImagesGiveDosErrors) {
    IsoWriter iso(24);
    iso.Descriptors("BROKEN", 18, 2048);
    iso.Directory(18, 18,
                  {{"AWAY", 2, 900, 2048},        // a directory past the end of the image
                   {"BACK", 2, 18, 2048},         // the root again
                   {"HUGE", 2, 19, 0xFFFFFFF0u},  // a directory longer than any
                   {"LOST.TXT;1", 0, 4000, 10},   // data past the end
                   {"LOOP", 2, 20, 2048},
                   {"OK.TXT;1", 0, 22, 2}});
    iso.Directory(20, 18, {{"SELF", 2, 20, 2048}, {"UP", 2, 18, 2048}});
    iso.Data(22, "ok");
    const std::string image = work_.Path("broken.iso");
    iso.Save(image);
    Mount(image);
    // BACK, which points at the root again, is left out of the listing.
    EXPECT_EQ(Names("*.*"),
              (std::vector<std::string>{"AWAY", "HUGE", "LOOP", "LOST.TXT", "OK.TXT"}));
    Error first = kOk;
    Names("AWAY\\*.*", &first);
    // A directory extent past the image's end reports a missing sector, while an absurd length
    // reports a general failure.
    EXPECT_EQ(first, kSectorNotFound);
    Names("HUGE\\*.*", &first);
    EXPECT_EQ(first, kGeneralFailure);
    EXPECT_EQ(Names("LOOP\\*.*"), (std::vector<std::string>{".", ".."}));  // both lead back
    std::string bytes;
    EXPECT_EQ(ReadAll("LOST.TXT", bytes), kSectorNotFound);
    EXPECT_EQ(ReadAll("OK.TXT", bytes), kOk);
    EXPECT_EQ(bytes, "ok");

    // This cut keeps the descriptors and the root block but drops block 22, so OK.TXT's data is
    // lost while the listing still gives five names.
    iso.Save(image, 19 * 2048 + 100);  // cut short in the middle of OK.TXT's neighbours
    Mount(image);
    EXPECT_EQ(ReadAll("OK.TXT", bytes), kSectorNotFound);
    EXPECT_EQ(Names("*.*").size(), 5u);
    // This cut falls inside the root directory's own block, so even the top-level listing fails.
    iso.Save(image, 18 * 2048 + 10);  // the root directory cut
    Mount(image);
    Names("*.*", &first);
    EXPECT_EQ(first, kSectorNotFound);
}

}  // namespace
}  // namespace dos
