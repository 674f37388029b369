// FAT images beyond what every medium shares: long names, attribute bytes, labels written
// in place, and damaged images, which give DOS errors and never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/drives/dos.h"
#include "platform/drives/drive_factory.h"
#include "platform/drives/fat_drive.h"
#include "platform/drives/image_file.h"
#include "support/disk_images.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::TempTree;
using testing_support::FatKind;
using testing_support::MakeFatImage;
using testing_support::RunTool;

// Where a 1.44 MB diskette made by mformat keeps its parts.
constexpr std::size_t kFat1 = 512;
// A 1.44 MB diskette has one boot sector, two FATs of 9 sectors each, and a root of 224 entries of
// 32 bytes, which is 14 sectors, so data start at byte 16896.
constexpr std::size_t kFat2 = 512 + 9 * 512;
constexpr std::size_t kRoot = 512 + 18 * 512;
constexpr std::size_t kData = kRoot + 224 * 32;

// Cluster numbers start at 2 and a cluster here is one 512-byte sector, so cluster 5 is at 16896 +
// 3 × 512 = 18432.
std::size_t ClusterAt(std::uint32_t cluster) {
    return kData + (cluster - 2) * 512;
}

// An image file in memory, patched byte by byte and written back.
class Image {
  public:
    // Reads the whole file into memory; edits stay in bytes_ until Save writes them back.
    explicit Image(std::string path) : path_(std::move(path)) {
        std::ifstream in(path_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    void Save() const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }
    std::string& Bytes() { return bytes_; }
    // The 32-byte directory entry of an 11-character name in the directory at `at`.
    std::size_t Entry(std::size_t at, const std::string& name11) const {
        // Scans the 32-byte slots of the directory at `at`, at most 512 of them. A missing name
        // fails the test and returns `at`, so the caller can go on.
        for (std::size_t i = at; i + 32 <= bytes_.size() && i < at + 16384; i += 32) {
            if (bytes_.compare(i, 11, name11) == 0) return i;
        }
        ADD_FAILURE() << "no entry " << name11;
        return at;
    }
    // The first cluster is the little-endian 16-bit value at bytes 26 and 27 of the entry.
    std::uint32_t Cluster(std::size_t entry) const {
        return static_cast<std::uint8_t>(bytes_[entry + 26]) |
               static_cast<std::uint8_t>(bytes_[entry + 27]) << 8;
    }
    // FAT12 packs two 12-bit entries into three bytes, so entry n starts at byte n + n/2 of the
    // FAT. An even entry holds the low 12 bits of the 16-bit pair and an odd entry the high 12,
    // and the other nibble is kept. For cluster 3 the pair at byte 4 keeps its low nibble and
    // takes value << 4. Both FAT copies are written so they agree.
    void SetFat12(std::uint32_t cluster, std::uint32_t value) {
        for (std::size_t fat : {kFat1, kFat2}) {
            const std::size_t at = fat + cluster + cluster / 2;
            auto pair = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[at]) |
                                                   static_cast<std::uint8_t>(bytes_[at + 1]) << 8);
            pair = (cluster & 1) != 0 ? static_cast<std::uint16_t>((pair & 0x000F) | value << 4)
                                      : static_cast<std::uint16_t>((pair & 0xF000) | value);
            bytes_[at] = static_cast<char>(pair & 0xFF);
            bytes_[at + 1] = static_cast<char>(pair >> 8);
        }
    }
    // Writes `value` little-endian into `bytes` bytes from `at`.
    void SetLe(std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i));
    }

  private:
    std::string path_;
    std::string bytes_;
};

class FatImage : public ::testing::Test {
  protected:
    // Each test gets a fresh diskette labelled FLOPPY and made from the same files. MANUAL.DOC is
    // 5000 bytes, which takes ten 512-byte clusters.
    void SetUp() override {
        stage_.Dir("DOCS/DEEP");
        stage_.File("README.TXT", "hello\r\n");
        stage_.File("Long File Name.text", "long");
        stage_.File("DOCS/MANUAL.DOC", std::string(5000, 'm'));
        stage_.File("DOCS/DEEP/NOTE.TXT", "note\n");
        image_ = work_.Path("disk.img");
        ASSERT_TRUE(MakeFatImage(stage_.Root(), image_, FatKind::kFloppy1440, "FLOPPY"));
    }

    // Makes a new Dos on A: each time, so it reads the image as last saved rather than what an
    // earlier Dos kept.
    Dos& Mount() {
        DriveMap map;
        map.hostRoot[0] = image_;
        dos_ = std::make_unique<Dos>(map);
        dos_->SelectDisk(0);
        return *dos_;
    }

    // Collects every name and attribute a find yields. The first call's error goes to `first` when
    // given, so an empty result can be told apart from a failure.
    std::vector<std::pair<std::string, int>> Found(const std::string& pattern, std::uint8_t mask,
                                                   Error* first = nullptr) {
        std::vector<std::pair<std::string, int>> all;
        FindData found;
        Error error = dos_->FindFirst(pattern, mask, found);
        if (first != nullptr) *first = error;
        while (error == kOk) {
            all.emplace_back(found.name, found.attr);
            error = dos_->FindNext(found);
        }
        return all;
    }

    Error ReadAll(const std::string& path, std::string& bytes) {
        return testing::ReadToEnd(*dos_, path, 1, bytes);
    }

    // Reads A:'s volume label through FCB find-first, where drive 1 is A:, giving the 11 name
    // bytes or "" when there is none.
    std::string Label() {
        ExtendedFcb transfer{};
        bool error = false;
        if (dos_->FcbFindFirst(LabelFcb(1, "???????????"), transfer, error) != 0) return "";
        return std::string(transfer.begin() + 8, transfer.begin() + 19);
    }

    // Gives the label as mlabel reads it from the image file, with mlabel's errors captured as
    // text; a failed popen gives "".
    std::string MtoolsLabel() {
        std::FILE* pipe =
            popen(("MTOOLS_SKIP_CHECK=1 mlabel -s -i '" + image_ + "' :: 2>&1").c_str(), "r");
        std::string text;
        char buffer[256];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        if (pipe != nullptr) pclose(pipe);
        return text;
    }

    TempTree stage_;
    TempTree work_;
    std::string image_;
    std::unique_ptr<Dos> dos_;
};

// mattrib makes README.TXT hidden and system. Of the damaged 0xE1, only the low six bits, 0x21
// (archive and read-only), show. Mask 0 lists no hidden or system entry, and the long-name entries
// mtools wrote never show, only their alias.
TEST_F(FatImage, LongNamesAreSkippedAndAttributesKeepSixBits) {
    ASSERT_TRUE(RunTool("mattrib -i '" + image_ + "' +h +s ::/README.TXT"));
    Image image(image_);
    // A damaged attribute byte: only the six DOS bits show.
    image.Bytes()[image.Entry(kRoot, "LONGFI~1TEX") + 11] = static_cast<char>(0xE1);
    image.Save();
    Mount();
    EXPECT_EQ(Found("*.*", 0), (std::vector<std::pair<std::string, int>>{{"LONGFI~1.TEX", 0x21}}));
    EXPECT_EQ(Found("*.*", kAttrAnyEntry),
              (std::vector<std::pair<std::string, int>>{
                  {"DOCS", 0x10}, {"LONGFI~1.TEX", 0x21}, {"README.TXT", 0x26}}));
    std::uint8_t attr = 0;
    ASSERT_EQ(dos_->GetAttributes("README.TXT", attr), kOk);
    EXPECT_EQ(attr, 0x26);
}

// The name bytes, control and high ones included, show as stored: padding blanks are dropped and a
// dot joins name and extension. The other file stays readable.
TEST_F(FatImage, NamesThatAreNoDosNamesShowAsStored) {
    Image image(image_);
    const std::size_t entry = image.Entry(kRoot, "README  TXT");
    image.Bytes().replace(entry, 11, std::string("re\x01\x7f\xe1   t\x02 ", 11));
    image.Save();
    Mount();
    const auto all = Found("*.*", 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].first, std::string("re\x01\x7f\xe1.t\x02", 8));
    std::string bytes;
    EXPECT_EQ(ReadAll("LONGFI~1.TEX", bytes), kOk);
    EXPECT_EQ(bytes, "long");
}

// Code page 437 characters above 127 are name characters, as on DOS: such a name is
// found and opened by what it is called.
TEST_F(FatImage, NamesInCodePage437OpenByTheirName) {
    // 0x82 counts as a name character in both name and pattern, while the lower-case ASCII in the
    // pattern and the path still matches.
    Image image(image_);
    const std::size_t entry = image.Entry(kRoot, "README  TXT");
    image.Bytes().replace(entry, 11, "R\x82SUM\x82  TXT");
    image.Save();
    Mount();
    EXPECT_EQ(Found("r\x82*.*", 0),
              (std::vector<std::pair<std::string, int>>{{"R\x82SUM\x82.TXT", 0x20}}));
    std::string bytes;
    EXPECT_EQ(ReadAll("r\x82sum\x82.txt", bytes), kOk);
    EXPECT_EQ(bytes, "hello\r\n");
}

// A first byte of 0xE5 marks the root label entry deleted, so the label then comes from the 11
// bytes at 0x2B of the boot sector, where "NO NAME    " means no label. The same Image is reused,
// so the deleted entry stays through the later edits.
TEST_F(FatImage, LabelFromTheRootEntryElseTheBootSectorUnlessNoName) {
    Mount();
    EXPECT_EQ(Label(), "FLOPPY     ");
    Image image(image_);
    image.Bytes()[image.Entry(kRoot, "FLOPPY     ")] = static_cast<char>(0xE5);
    image.Save();
    Mount();
    EXPECT_EQ(Label(), "FLOPPY     ");  // the boot sector's copy
    image.Bytes().replace(0x2B, 11, "NO NAME    ");
    image.Save();
    Mount();
    EXPECT_EQ(Label(), "");
    image.Bytes().replace(0x2B, 11, "BOOTONLY   ");
    image.Save();
    Mount();
    EXPECT_EQ(Label(), "BOOTONLY   ");
}

TEST_F(FatImage, LabelIsWrittenInPlaceOnAWritableImage) {
    Mount();
    // Creating a label FCB writes the label into both the root entry and the boot sector copy, and
    // mtools reads it back the same.
    ASSERT_EQ(dos_->FcbCreate(LabelFcb(1, "NEW LABEL")), 0);
    EXPECT_EQ(Label(), "NEW LABEL  ");
    EXPECT_NE(MtoolsLabel().find("NEW LABEL"), std::string::npos) << MtoolsLabel();
    Image image(image_);
    EXPECT_EQ(image.Bytes().substr(0x2B, 11), "NEW LABEL  ");
    // Deleting the label also resets the boot sector copy to "NO NAME    ".
    ASSERT_EQ(dos_->FcbDelete(LabelFcb(1, "???????????")), 0);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Image(image_).Bytes().substr(0x2B, 11), "NO NAME    ");
    ASSERT_EQ(dos_->FcbCreate(LabelFcb(1, "AGAIN")), 0);  // into a free slot of the root
    EXPECT_EQ(Label(), "AGAIN      ");
    std::string bytes;
    // MANUAL.DOC reads back unchanged, so writing the labels overwrote none of its bytes.
    EXPECT_EQ(ReadAll("DOCS\\MANUAL.DOC", bytes), kOk);
    EXPECT_EQ(bytes, std::string(5000, 'm'));
}

// 255 is the FCB calls' failure result, and the image's bytes are compared whole to show nothing
// was written.
TEST_F(FatImage, ReadOnlyImageFileRefusesTheLabelAndStaysUnchanged) {
    chmod(image_.c_str(), 0444);
    const std::string before = Image(image_).Bytes();
    Mount();
    EXPECT_EQ(dos_->FcbCreate(LabelFcb(1, "NEW")), 255);
    EXPECT_EQ(dos_->FcbDelete(LabelFcb(1, "???????????")), 255);
    EXPECT_EQ(Label(), "FLOPPY     ");
    EXPECT_EQ(Image(image_).Bytes(), before);
}

// Counts the sectors the drive reads.
class CountingSectors : public SectorDevice {
  public:
    explicit CountingSectors(std::shared_ptr<SectorDevice> inner) : inner_(std::move(inner)) {}
    std::uint64_t SectorCount() const override { return inner_->SectorCount(); }
    bool Writable() const override { return inner_->Writable(); }
    // Adds the count of each read to `read` before passing it on, whether the read then fails or
    // not.
    Error Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) override {
        read += count;
        return inner_->Read(first, count, bytes);
    }
    Error Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) override {
        return inner_->Write(first, count, bytes);
    }
    bool Changed() override { return inner_->Changed(); }
    std::uint64_t read = 0;

  private:
    std::shared_ptr<SectorDevice> inner_;
};

// The drive is built by hand over the counting device instead of through a DriveMap, so its reads
// can be counted.
TEST_F(FatImage, ListingADirectoryReadsOnlyWhatLeadsToIt) {
    auto sectors = std::make_shared<CountingSectors>(
        std::make_shared<ImageSectors>(std::make_shared<ImageFile>(image_, false), 0));
    std::array<std::unique_ptr<Drive>, 26> drives;
    drives[0] = std::make_unique<FatDrive>(sectors);
    dos_ = std::make_unique<Dos>(std::move(drives));
    EXPECT_EQ(testing::FoundNames(*dos_, "A:\\DOCS\\DEEP\\*.*", kAttrAnyEntry),
              (std::vector<std::string>{".", "..", "NOTE.TXT"}));
    // The boot sector, one FAT sector, the root (14 sectors), one cluster each of DOCS and
    // DEEP, and each again for the "." and ".." entries: not the 2,880 sectors of the disk.
    EXPECT_LT(sectors->read, 40u);
    // A second listing of the same directory reads no more sectors.
    const std::uint64_t listed = sectors->read;
    testing::FoundNames(*dos_, "A:\\DOCS\\DEEP\\*.*", kAttrAnyEntry);
    EXPECT_EQ(sectors->read, listed);  // the directories are kept while the disk stays
}

TEST_F(FatImage, EarlyDisketteWithoutParameterBlock) {
    // A 360 KB diskette as DOS 1 wrote them: no parameter block, media byte FDh in the FAT.
    const std::string small = work_.Path("dos1.img");
    ASSERT_TRUE(RunTool("mformat -C -i '" + small + "' -f 360 ::"));
    ASSERT_TRUE(RunTool("mcopy -i '" + small + "' '" + stage_.Path("README.TXT") + "' ::/"));
    Image image(small);
    // Zeroing bytes 3 to 61 wipes the OEM name and the parameter block, leaving only the media
    // byte in the FAT to recognise the image by.
    for (std::size_t i = 3; i < 62; ++i) image.Bytes()[i] = 0;
    image.Save();
    // Starts at 1 so the check shows RecogniseMedium sets it to 0.
    std::uint64_t offset = 1;
    EXPECT_EQ(RecogniseMedium(small, offset), MediumKind::kFatImage);
    image_ = small;
    Mount();
    std::string bytes;
    EXPECT_EQ(ReadAll("README.TXT", bytes), kOk);
    EXPECT_EQ(bytes, "hello\r\n");
    EXPECT_EQ(dos_->DriveData(1).mediaDescriptor, 0xFD);
    DiskSpace space;
    ASSERT_EQ(dos_->FreeSpace(1, space), kOk);
    // The 360 KB geometry of 2 sectors per cluster and 354 clusters has to be known without a
    // parameter block.
    EXPECT_EQ(space.sectorsPerCluster, 2);
    EXPECT_EQ(space.totalClusters, 354);
}

// Each damage, and what reading the disk gives for it.
TEST_F(FatImage, DamagedImagesGiveDosErrors) {
    struct Case {
        const char* name;
        std::function<void(Image&)> damage;
        const char* path;  // the file read, or the directory listed when it ends in "\"
        Error expected;
    };
    // Finds MANUAL.DOC's first cluster through the DOCS directory. The cases take its ten clusters
    // to follow one another, so manual + 3 is its fourth cluster.
    auto manual = [](Image& image) {
        const std::size_t docs = ClusterAt(image.Cluster(image.Entry(kRoot, "DOCS       ")));
        return image.Cluster(image.Entry(docs, "MANUAL  DOC"));
    };
    // A loop or a free cluster in the chain gives kGeneralFailure, while a cluster past the disk
    // or bytes past the end of the image give kSectorNotFound. 0xF00 and 4000 are above any
    // cluster number of a 1.44 MB diskette, and a size of 100000 outruns README.TXT's chain.
    const Case cases[] = {
        {"chain loops", [&](Image& i) { i.SetFat12(manual(i) + 3, manual(i)); }, "DOCS\\MANUAL.DOC",
         kGeneralFailure},
        {"chain leaves the disk", [&](Image& i) { i.SetFat12(manual(i) + 1, 0xF00); },
         "DOCS\\MANUAL.DOC", kSectorNotFound},
        {"chain runs into a free cluster", [&](Image& i) { i.SetFat12(manual(i) + 1, 0); },
         "DOCS\\MANUAL.DOC", kGeneralFailure},
        {"size beyond the chain",
         [](Image& i) { i.SetLe(i.Entry(kRoot, "README  TXT") + 28, 100000, 4); }, "README.TXT",
         kGeneralFailure},
        {"directory chain loops",
         [](Image& i) {
             const std::uint32_t docs = i.Cluster(i.Entry(kRoot, "DOCS       "));
             i.SetFat12(docs, docs);
         },
         "DOCS\\", kGeneralFailure},
        {"directory outside the disk",
         [](Image& i) { i.SetLe(i.Entry(kRoot, "DOCS       ") + 26, 4000, 2); }, "DOCS\\",
         kSectorNotFound},
        {"image cut short", [](Image& i) { i.Bytes().resize(ClusterAt(5)); }, "DOCS\\MANUAL.DOC",
         kSectorNotFound},
    };
    // Every case starts from the undamaged bytes and a fresh mount, so no damage carries over to
    // the next case.
    const std::string pristine = Image(image_).Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(image_);
        image.Bytes() = pristine;
        c.damage(image);
        image.Save();
        Mount();
        const std::string path = c.path;
        if (path.back() == '\\') {
            Error first = kOk;
            Found(path + "*.*", kAttrAnyEntry, &first);
            EXPECT_EQ(first, c.expected);
        } else {
            std::string bytes;
            EXPECT_EQ(ReadAll(path, bytes), c.expected);
        }
        // The root sits at a fixed place outside any chain, so it still lists its three entries
        // after each damage.
        EXPECT_EQ(Found("*.*", kAttrAnyEntry).size(), 3u);  // the root still lists
    }
}

// DEEP's entry is pointed at DOCS's first cluster, so following it would lead back; such an entry
// is left out of listings and cannot be entered.
TEST_F(FatImage, DirectoriesThatLeadBackAreLeftOut) {
    Image image(image_);
    const std::size_t docsEntry = image.Entry(kRoot, "DOCS       ");
    const std::size_t docs = ClusterAt(image.Cluster(docsEntry));
    const std::size_t deep = image.Entry(docs, "DEEP       ");
    image.SetLe(deep + 26, image.Cluster(docsEntry), 2);  // DEEP is DOCS again
    image.Save();
    Mount();
    EXPECT_EQ(Found("DOCS\\*.*", kAttrAnyEntry), (std::vector<std::pair<std::string, int>>{
                                                     {".", 16}, {"..", 16}, {"MANUAL.DOC", 0x20}}));
    EXPECT_EQ(dos_->ChangeDirectory("DOCS\\DEEP"), kPathNotFound);
    // Cluster 0 means the root, and DEEP pointing there is left out too, which leaves ".", ".."
    // and MANUAL.DOC.
    image.SetLe(deep + 26, 0, 2);  // DEEP is the root
    image.Save();
    Mount();
    EXPECT_EQ(Found("DOCS\\*.*", kAttrDirectory).size(), 3u);
}

// The offsets are those of the parameter block: 11 bytes per sector, 13 sectors per cluster, 14
// reserved sectors, 16 number of FATs, 17 root entries, 19 total sectors, 21 media byte, 22
// sectors per FAT.
TEST_F(FatImage, ParameterBlocksThatAreNotSaneAreNoImage) {
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        int bytes;
    };
    // 65535 sectors at one sector per cluster need far more entries than the 3072 that two
    // 9-sector FAT12 copies of 512 bytes can each hold.
    const Case cases[] = {
        {"bytes per sector 0", 11, 0, 2},
        {"bytes per sector 300", 11, 300, 2},
        {"sectors per cluster 3", 13, 3, 1},
        {"no reserved sector", 14, 0, 2},
        {"no FAT", 16, 0, 1},
        {"no root entries", 17, 0, 2},
        {"no sectors", 19, 0, 2},
        {"media byte 12h", 21, 0x12, 1},
        {"FAT too small", 22, 1, 2},
        {"more sectors than clusters fit", 19, 65535, 2},
    };
    const std::string pristine = Image(image_).Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(image_);
        // One sector short of 1474560 bytes, so the file size cannot be used in place of the
        // damaged block.
        image.Bytes() = pristine.substr(0, 1474560 - 512);  // no standard size to fall back on
        image.SetLe(c.at, c.value, c.bytes);
        image.Save();
        std::uint64_t offset = 0;
        EXPECT_EQ(RecogniseMedium(image_, offset), MediumKind::kUnknown);
    }
    // 4096 zero bytes hold neither a parameter block nor a media byte to recognise.
    Image zeros(image_);
    zeros.Bytes().assign(4096, '\0');
    zeros.Save();
    std::uint64_t offset = 0;
    EXPECT_EQ(RecogniseMedium(image_, offset), MediumKind::kUnknown);
}

}  // namespace
}  // namespace dos
