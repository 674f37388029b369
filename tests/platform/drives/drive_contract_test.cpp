// One set of expectations for every kind of medium a drive letter can stand for: a host
// folder, a FAT12 diskette image, a FAT16 hard-disk image, ISO 9660 images with and
// without Joliet names. The images are made from the same folder by mtools and xorriso.
#include <gtest/gtest.h>
#include <utime.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "platform/drives/dos.h"
#include "support/disk_images.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::TempTree;
using testing_support::FatKind;
using testing_support::IsoNames;

// 2001-02-03 04:05:06 local time, as DOS packs it.
constexpr std::uint16_t kDate = (21 << 9) | (2 << 5) | 3;
// DOS time packs the hours from bit 11, the minutes from bit 5 and the seconds in two-second
// units, so the 6 seconds Stamp sets are stored as 3. The date packs the years after 1980 from bit
// 9, then the month from bit 5, then the day.
constexpr std::uint16_t kTime = (4 << 11) | (5 << 5) | 3;

// One way of holding the staged tree, together with what every contract test expects of it.
struct Medium {
    const char* name;
    // Builds the image of the staged tree at the given path and reports whether that worked.
    std::function<bool(const TempTree& stage, const std::string& image)> make;  // null: folder
    std::uint8_t fileAttr;                                                      // of every file
    bool writable;
    const char* longName;  // the DOS name of "Long File Name.text"
    // Only bytesPerSector and mediaDescriptor are compared, in LabelAndDriveData.
    DriveInfo data;
};

// Sets the access and modification times to the moment kDate and kTime encode. tm_year counts from
// 1900 and tm_mon from zero, and a tm_isdst of -1 lets mktime decide on daylight saving, so the
// local time comes out as written.
void Stamp(const std::string& path) {
    std::tm local{};
    local.tm_year = 101;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 6;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    utime(path.c_str(), &times);
}

// A fixed seed makes every call return the same 5000 bytes, so expectations can be computed again
// rather than stored. 5000 is no multiple of 512, which leaves a partial record.
std::string Manual() {
    std::mt19937 random(7);
    std::string bytes(5000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// The tree every medium holds.
const TempTree& Stage() {
    // Built once on first use and never freed, so every medium and every test works from the same
    // stamped files the images were made from.
    static const TempTree* stage = [] {
        auto* tree = new TempTree;
        tree->Dir("DOCS/DEEP");
        tree->File("README.TXT", "hello\r\n");
        tree->File("Long File Name.text", "long");
        tree->File("DOCS/MANUAL.DOC", Manual());
        tree->File("DOCS/DEEP/NOTE.TXT", "note\n");
        // The stamps come after all files are written, because adding a file to a directory
        // changes that directory's modification time.
        for (const char* path : {"README.TXT", "Long File Name.text", "DOCS/MANUAL.DOC",
                                 "DOCS/DEEP/NOTE.TXT", "DOCS/DEEP", "DOCS"}) {
            Stamp(tree->Path(path));
        }
        return tree;
    }();
    return *stage;
}

// Lets googletest print a parameter by its name.
void PrintTo(const Medium& medium, std::ostream* out) {
    *out << medium.name;
}

// Only the host folder is writable. ISO files read as read-only, while FAT and folder files carry
// archive. ISO media use 2048-byte sectors, and the diskette uses the media byte 0xF0.
const Medium kMedia[] = {
    {"HostFolder", nullptr, kAttrArchive, true, "LONGFI~1.TEX", {512, 0xF8}},
    {"Fat12Floppy",
     [](const TempTree& stage, const std::string& image) {
         return MakeFatImage(stage.Root(), image, FatKind::kFloppy1440, "CONTRACT");
     },
     kAttrArchive,
     false,
     "LONGFI~1.TEX",
     {512, 0xF0}},
    {"Fat16Disk",
     [](const TempTree& stage, const std::string& image) {
         return MakeFatImage(stage.Root(), image, FatKind::kFat16Disk, "CONTRACT");
     },
     kAttrArchive,
     false,
     "LONGFI~1.TEX",
     {512, 0xF8}},
    {"IsoJoliet",
     [](const TempTree& stage, const std::string& image) {
         return MakeIsoImage(stage.Root(), image, IsoNames::kJoliet, "CONTRACT");
     },
     kAttrReadOnly,
     false,
     "LONGFI~1.TEX",
     {2048, 0xF8}},
    {"IsoRockRidge",
     [](const TempTree& stage, const std::string& image) {
         return MakeIsoImage(stage.Root(), image, IsoNames::kRockRidge, "CONTRACT");
     },
     kAttrReadOnly,
     false,
     "LONGFI~1.TEX",
     {2048, 0xF8}},
};

class DriveContract : public ::testing::TestWithParam<Medium> {
  protected:
    // C: holds the medium under test: either the stage folder itself or an image built from it
    // inside work_.
    void SetUp() override {
        const Medium& medium = GetParam();
        std::string value = Stage().Root();
        if (medium.make) {
            value = work_.Path("medium");
            ASSERT_TRUE(medium.make(Stage(), value)) << "cannot make " << medium.name;
        }
        // A second medium for the same letter, for swapping.
        ASSERT_TRUE(MakeFatImage(Stage().Root() + "/DOCS", work_.Path("other.img"),
                                 FatKind::kFloppy1440, "OTHER"));
        DriveMap map;
        map.hostRoot[2] = value;
        map.label[2] = "CONTRACT";  // a folder's label when it has none of its own
        // D: holds two media that SwapMedia cycles through: the same medium as C:, and a diskette
        // made from DOCS. The quotes keep each path one word when the value is split.
        map.hostRoot[3] = "\"" + value + "\" \"" + work_.Path("other.img") + "\"";
        map.label[3] = "CONTRACT";
        dos_ = std::make_unique<Dos>(map);
        dos_->SelectDisk(2);
        // Every test starts in C:'s root.
        ASSERT_EQ(dos_->ChangeDirectory("C:\\"), kOk);
    }

    std::vector<std::string> Names(const std::string& pattern, std::uint8_t mask,
                                   Error* first = nullptr) {
        return testing::FoundNames(*dos_, pattern, mask, first);
    }

    // FCB drives count from 1 for A:, so 3 is C: and 4 is D:. A find-first with an extended label
    // FCB of eleven '?' returns the volume label. In an extended FCB the 11-byte name follows a
    // 7-byte header and a drive byte, hence bytes 8 to 18. A non-zero result means there is no
    // label, which gives "".
    std::string Label(int drive) {
        ExtendedFcb transfer{};
        bool error = false;
        if (dos_->FcbFindFirst(LabelFcb(drive, "???????????"), transfer, error) != 0) return "";
        return std::string(transfer.begin() + 8, transfer.begin() + 19);
    }

    // Reads in records of recordSize bytes and records a failure, without stopping the test, if
    // the read does not end in kOk.
    std::string ReadWhole(const std::string& path, std::int32_t recordSize) {
        std::string bytes;
        EXPECT_EQ(testing::ReadToEnd(*dos_, path, recordSize, bytes), kOk) << path;
        return bytes;
    }

    TempTree work_;
    std::unique_ptr<Dos> dos_;
};

// Mask 0 lists plain files only, kAttrDirectory adds DOCS, kAttrAnyEntry shows a subdirectory's
// "." and "..", and kAttrAnyFile leaves directories out. A pattern that matches nothing gives
// kNoMoreFiles on the first call, and a missing directory gives kPathNotFound.
TEST_P(DriveContract, ListsEntriesByMaskAndPattern) {
    const std::string longName = GetParam().longName;
    EXPECT_EQ(Names("*.*", 0), (std::vector<std::string>{longName, "README.TXT"}));
    EXPECT_EQ(Names("C:\\*.*", kAttrDirectory),
              (std::vector<std::string>{"DOCS", longName, "README.TXT"}));
    EXPECT_EQ(Names("\\DOCS\\*.*", kAttrAnyEntry),
              (std::vector<std::string>{".", "..", "DEEP", "MANUAL.DOC"}));
    EXPECT_EQ(Names("DOCS\\*.*", kAttrAnyFile), (std::vector<std::string>{"MANUAL.DOC"}));
    EXPECT_EQ(Names("r?adme.*", 0), (std::vector<std::string>{"README.TXT"}));
    EXPECT_EQ(Names("DOCS\\DEEP\\*.TXT", 0), (std::vector<std::string>{"NOTE.TXT"}));
    Error first = kOk;
    EXPECT_TRUE(Names("*.EXE", kAttrAnyEntry, &first).empty());
    EXPECT_EQ(first, kNoMoreFiles);
    Names("NOWHERE\\*.*", kAttrAnyEntry, &first);
    EXPECT_EQ(first, kPathNotFound);
}

// README.TXT is 7 bytes because of its CR LF, and NOTE.TXT is 5. Directories report size 0 and
// carry the date Stamp gave them.
TEST_P(DriveContract, AttributesDatesAndSizes) {
    struct Expected {
        const char* path;
        std::uint8_t attr;
        std::int32_t size;
    };
    const std::uint8_t file = GetParam().fileAttr;
    for (const Expected& e :
         {Expected{"README.TXT", file, 7}, Expected{"DOCS\\MANUAL.DOC", file, 5000},
          Expected{"DOCS\\DEEP\\NOTE.TXT", file, 5}, Expected{"DOCS", kAttrDirectory, 0},
          Expected{"\\", kAttrDirectory, 0}}) {
        SCOPED_TRACE(e.path);
        std::uint8_t attr = 0;
        ASSERT_EQ(dos_->GetAttributes(e.path, attr), kOk);
        EXPECT_EQ(attr, e.attr);
    }
    FindData found;
    ASSERT_EQ(dos_->FindFirst("DOCS\\MANUAL.DOC", 0, found), kOk);
    EXPECT_EQ(found.size, 5000);
    EXPECT_EQ(found.date, kDate);
    EXPECT_EQ(found.time, kTime);
    EXPECT_EQ(found.attr, file);
    ASSERT_EQ(dos_->FindFirst("DOCS", kAttrDirectory, found), kOk);
    EXPECT_EQ(found.attr, kAttrDirectory);
    EXPECT_EQ(found.date, kDate);
    EXPECT_EQ(found.size, 0);
}

TEST_P(DriveContract, ReadsFilesInRecordsAndBytes) {
    EXPECT_EQ(ReadWhole("README.TXT", 1), "hello\r\n");
    EXPECT_EQ(ReadWhole(std::string("C:") + GetParam().longName, 1), "long");
    const std::string manual = Manual();
    // Whole 512-byte records only: the 392-byte tail is not returned.
    EXPECT_EQ(ReadWhole("DOCS\\MANUAL.DOC", 512), manual.substr(0, 4608));
    // Forward slashes and lower-case names are accepted as well.
    EXPECT_EQ(ReadWhole("docs/deep/note.txt", 1), "note\n");

    File file;
    ASSERT_EQ(dos_->Open("DOCS\\MANUAL.DOC", OpenMode::kRead, 1, file), kOk);
    std::int32_t size = 0;
    ASSERT_EQ(file.Size(size), kOk);
    EXPECT_EQ(size, 5000);
    // Asking for 2000 bytes at offset 4000 returns only the 1000 left, with kOk, and done holds
    // that count.
    ASSERT_EQ(file.Seek(4000), kOk);
    char tail[2000];
    std::int32_t done = 0;
    ASSERT_EQ(file.Read(tail, sizeof tail, done), kOk);
    EXPECT_EQ(std::string(tail, static_cast<std::size_t>(done)), manual.substr(4000));
    ASSERT_EQ(file.Seek(511), kOk);
    ASSERT_EQ(file.Read(tail, 1030, done), kOk);  // across clusters and sectors
    EXPECT_EQ(std::string(tail, 1030), manual.substr(511, 1030));
}

// The label is checked through FCB drive 3, which is C:.
TEST_P(DriveContract, LabelAndDriveData) {
    EXPECT_EQ(Label(3), "CONTRACT   ");
    const DriveInfo data = dos_->DriveData(3);
    EXPECT_EQ(data.bytesPerSector, GetParam().data.bytesPerSector);
    EXPECT_EQ(data.mediaDescriptor, GetParam().data.mediaDescriptor);
}

// FAT cluster size times free clusters must equal what mdir reports for the same image. ISO images
// have no free space at all, and every medium's total stays below 2 GiB.
TEST_P(DriveContract, FreeSpace) {
    DiskSpace space;
    ASSERT_EQ(dos_->FreeSpace(3, space), kOk);
    const std::uint64_t cluster = std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector;
    EXPECT_GT(space.totalClusters, 0);
    EXPECT_LE(space.freeClusters, space.totalClusters);
    EXPECT_LT(cluster * space.totalClusters, std::uint64_t{1} << 31);
    const std::string name = GetParam().name;
    if (name.rfind("Iso", 0) == 0) {
        EXPECT_EQ(space.freeClusters, 0);
        EXPECT_EQ(space.bytesPerSector, 2048);
    } else if (name.rfind("Fat", 0) == 0) {
        // What mtools counts for the same image.
        std::string image = work_.Path("medium");
        // The FAT16 image holds a partition that starts at sector 63, and mtools reads it from
        // byte 63 × 512 = 32256 when given the @@ offset.
        if (name == "Fat16Disk") image += "@@32256";
        std::FILE* pipe =
            popen(("MTOOLS_SKIP_CHECK=1 mdir -/ -i '" + image + "' :: 2>/dev/null").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
        // "                          1 449 984 bytes free"
        const std::size_t end = text.find(" bytes free");
        ASSERT_NE(end, std::string::npos) << text;
        // The count is the line that holds " bytes free". Only its digits are kept, so the blanks
        // that group "1 449 984" vanish.
        std::size_t start = text.rfind('\n', end);
        start = start == std::string::npos ? 0 : start + 1;
        std::string digits;
        for (char c : text.substr(start, end - start)) {
            if (c >= '0' && c <= '9') digits += c;
        }
        EXPECT_EQ(cluster * space.freeClusters, std::stoull(digits));
    }
}

// A file used as a directory gives kPathNotFound, and a directory opened as a file gives
// kAccessDenied. Drive 0 means the current drive, and the path comes back without a drive or a
// leading backslash.
TEST_P(DriveContract, ErrorCodes) {
    File file;
    EXPECT_EQ(dos_->Open("MISSING.TXT", OpenMode::kRead, 1, file), kFileNotFound);
    EXPECT_EQ(dos_->Open("NOWHERE\\README.TXT", OpenMode::kRead, 1, file), kPathNotFound);
    EXPECT_EQ(dos_->Open("README.TXT\\X", OpenMode::kRead, 1, file), kPathNotFound);
    EXPECT_EQ(dos_->Open("DOCS", OpenMode::kRead, 1, file), kAccessDenied);
    EXPECT_EQ(dos_->ChangeDirectory("README.TXT"), kPathNotFound);
    ASSERT_EQ(dos_->ChangeDirectory("docs\\deep"), kOk);
    std::string current;
    ASSERT_EQ(dos_->GetCurrentDirectory(0, current), kOk);
    EXPECT_EQ(current, "DOCS\\DEEP");
    // 5000 bytes are exactly five 1000-byte records, so the whole file comes back through the ".."
    // path.
    EXPECT_EQ(ReadWhole("..\\MANUAL.DOC", 1000).size(), 5000u);
    EXPECT_EQ(dos_->ChangeDirectory("..\\NOPE"), kPathNotFound);
}

TEST_P(DriveContract, WritesAreRefusedOnImages) {
    // The host folder accepts the write, while each image refuses every change with
    // kWriteProtected.
    const Error refused = GetParam().writable ? kOk : kWriteProtected;
    File file;
    EXPECT_EQ(dos_->Open("README.TXT", OpenMode::kReadWrite, 1, file), refused);
    // The result is not checked, because on images the open failed.
    file.Close();
    if (!GetParam().writable) {
        EXPECT_EQ(dos_->Create("NEW.TXT", 1, file), kWriteProtected);
        EXPECT_EQ(dos_->Delete("README.TXT"), kWriteProtected);
        EXPECT_EQ(dos_->Rename("README.TXT", "READ.ME"), kWriteProtected);
        EXPECT_EQ(dos_->MakeDirectory("NEWDIR"), kWriteProtected);
        EXPECT_EQ(dos_->RemoveDirectory("DOCS\\DEEP"), kWriteProtected);
        EXPECT_EQ(dos_->SetAttributes("README.TXT", kAttrHidden), kWriteProtected);
        // Still three entries (DOCS, the long name and README.TXT), so no refused call changed the
        // medium.
        EXPECT_EQ(Names("*.*", kAttrAnyEntry).size(), 3u);
        std::string host;
        // An image has no host path to give, so the call fails and the output stays empty.
        EXPECT_EQ(dos_->HostPath("README.TXT", host), kInvalidFunction);
        EXPECT_EQ(host, "");
    }
}

// An open file on D: refuses the swap. Once it closes at the end of the block, each swap moves to
// the next medium, wraps from the last back to the first, and resets D:'s current directory to the
// root.
TEST_P(DriveContract, SwappingMovesToTheNextMediumUnlessAFileIsOpen) {
    ASSERT_EQ(dos_->ChangeDirectory("D:\\DOCS"), kOk);
    DiskSpace before;
    ASSERT_EQ(dos_->FreeSpace(4, before), kOk);
    {
        File open;
        ASSERT_EQ(dos_->Open("D:\\README.TXT", OpenMode::kRead, 1, open), kOk);
        EXPECT_EQ(dos_->SwapMedia(), MediaSwap::kRefused);
        EXPECT_EQ(Label(4), "CONTRACT   ");
    }
    EXPECT_EQ(dos_->SwapMedia(), MediaSwap::kSwapped);
    EXPECT_EQ(Label(4), "OTHER      ");
    std::string current = "?";
    ASSERT_EQ(dos_->GetCurrentDirectory(4, current), kOk);
    EXPECT_EQ(current, "");  // a new medium starts in its root
    // D:*.* has no backslash, so it resolves against D:'s current directory, which the swap reset
    // to the root of the diskette made from DOCS.
    EXPECT_EQ(Names("D:*.*", kAttrAnyEntry), (std::vector<std::string>{"DEEP", "MANUAL.DOC"}));
    DiskSpace after;
    ASSERT_EQ(dos_->FreeSpace(4, after), kOk);
    // The two media report different free space, which shows the second medium is now the one
    // being read.
    EXPECT_NE(
        std::uint64_t{after.freeClusters} * after.sectorsPerCluster * after.bytesPerSector,
        std::uint64_t{before.freeClusters} * before.sectorsPerCluster * before.bytesPerSector);
    EXPECT_EQ(dos_->SwapMedia(), MediaSwap::kSwapped);  // after the last, the first again
    EXPECT_EQ(Label(4), "CONTRACT   ");
    // Mask 0 lists the two plain files in the first medium's root again.
    EXPECT_EQ(Names("D:\\*.*", 0).size(), 2u);
}

// Names each instance after its medium instead of its index.
INSTANTIATE_TEST_SUITE_P(Media, DriveContract, ::testing::ValuesIn(kMedia),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dos
