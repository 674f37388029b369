// The BIOS disk service under the FAT image drives: units by drive letter, CHS geometry
// from the image, BIOS status codes, the change line, and a hook that sees every request.
#include "platform/drives/bios_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives/dos.h"
#include "support/disk_images.h"
#include "temp_tree.h"

namespace dos {
namespace {

using testing::TempTree;
using testing_support::FatKind;
using testing_support::MakeFatImage;
using testing_support::MakePatternDisk;
using testing_support::PatternSector;

// A hook that notes each call and passes it on.
class Recorder : public DiskHandler {
  public:
    // The hook chains itself in front of the handler already installed. previous_ is read from
    // bios.Vector() in the initializer, before SetVector(this) replaces it, so each request still
    // reaches the real disk service.
    explicit Recorder(BiosDisk& bios) : bios_(bios), previous_(bios.Vector()) {
        bios.SetVector(this);
    }
    // Restoring previous_ undoes the chaining. Nested recorders must therefore be destroyed in
    // reverse order of creation, which block scope gives.
    ~Recorder() override { bios_.SetVector(previous_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The function and count are taken before forwarding because the handler writes the BIOS
    // status back into ah. Extended functions (numbered from kBiosExtendedRead up) carry their
    // count in blocks rather than al.
    void Call(DiskRegisters& r) override {
        const std::uint8_t function = r.ah;
        const std::uint32_t count = function >= kBiosExtendedRead ? r.blocks : r.al;
        // Forwarding comes first, so the status recorded below is the one the handler returned.
        previous_->Call(r);
        calls.push_back({function, r.dl, r.ah, r.block});
        // A set carry marks a failed request. Failed transfers are noted in calls but never added
        // to read or written.
        if (r.carry) return;
        if (function == kBiosReadSectors || function == kBiosExtendedRead) read += count;
        if (function == kBiosWriteSectors || function == kBiosExtendedWrite) written += count;
    }

    // One entry per request, kept in call order. status is ah after the handler ran, and block is
    // the block number of an extended request.
    struct Seen {
        std::uint8_t function, unit, status;
        std::uint64_t block;
    };
    std::vector<Seen> calls;
    // These are the sector counts requested by successful transfers, so they can be compared with
    // the BiosDisk's own SectorsRead and SectorsWritten totals.
    std::uint64_t read = 0, written = 0;

  private:
    BiosDisk& bios_;
    DiskHandler* previous_;
};

// Only the function and the unit are set, so this suits requests that take no address or buffer,
// such as drive parameters.
DiskRegisters Call(BiosDisk& bios, std::uint8_t function, std::uint8_t unit) {
    DiskRegisters r;
    r.ah = function;
    r.dl = unit;
    bios.Call(r);
    return r;
}

// data is resized to count × 512 bytes, and the buffer points into it, so data must outlive the
// call. A count of zero leaves an empty buffer.
DiskRegisters Transfer(BiosDisk& bios, std::uint8_t function, std::uint8_t unit,
                       std::uint32_t cylinder, std::uint32_t head, std::uint32_t sector,
                       std::uint8_t count, std::string& data) {
    data.resize(std::size_t{count} * 512);
    DiskRegisters r;
    r.ah = function;
    r.al = count;
    r.dl = unit;
    r.buffer = reinterpret_cast<std::uint8_t*>(data.data());
    // SetSectorAddress packs the 1-based sector and the cylinder into the CHS registers that
    // SectorOf and CylinderOf read back.
    SetSectorAddress(r, cylinder, head, sector);
    bios.Call(r);
    return r;
}

// The expected bytes of consecutive pattern-disk sectors. For example, Pattern(58, 3) is sectors
// 58, 59 and 60 joined.
std::string Pattern(std::uint32_t first, std::uint32_t count) {
    std::string bytes;
    for (std::uint32_t i = 0; i < count; ++i) bytes += PatternSector(first + i);
    return bytes;
}

// This reads the raw image file, bypassing the BIOS. If the file is shorter than offset plus
// length, the rest stays zero.
std::string FileBytes(const std::string& path, std::uint64_t offset, std::size_t length) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    return bytes;
}

TEST(BiosDisk, UnitsHoldTheFatImagesOfTheirLettersWithTheImagesGeometry) {
    TempTree tree;
    tree.Dir("stage");
    tree.File("stage/A.TXT", "a");
    tree.Dir("folder");
    ASSERT_TRUE(MakePatternDisk(tree.Path("144.img"), 2880, 18, 2));
    ASSERT_TRUE(MakePatternDisk(tree.Path("720.img"), 1440, 9, 2, 0xF9));
    ASSERT_TRUE(MakeFatImage(tree.Path("stage"), tree.Path("disk.img"), FatKind::kFat16Disk, ""));
    // A diskette of before parameter blocks: its first FAT byte tells its format (360 KB).
    std::string early(368640, '\0');
    // Byte 512 is the first FAT byte in sector 1. The image is 720 sectors of 512 bytes, and with
    // no parameter block it is this byte that gives the 360 KB geometry expected for unit 129.
    early[512] = '\xFD';
    early[513] = early[514] = '\xFF';
    tree.File("early.img", early);
    DriveMap map;
    map.hostRoot[0] = tree.Path("144.img");
    map.hostRoot[1] = tree.Path("720.img");
    map.hostRoot[2] = tree.Path("disk.img");
    map.hostRoot[3] = tree.Path("early.img");
    map.hostRoot[4] = tree.Path("folder");
    Dos dos(map);
    struct Case {
        std::uint8_t unit;
        std::uint32_t sectorsPerTrack, heads, cylinders, units, type;
    };
    // Diskette units are numbered from 0 and hard-disk units from 128, each in drive-letter order.
    // dl returns how many units of that kind exist, and bl is 0 for a hard-disk unit. For unit
    // 128, 65,536 sectors / (63 × 16) = 65.01, which rounds up to 66 cylinders.
    const Case cases[] = {
        {0, 18, 2, 80, 2, 4},     // 1.44 MB
        {1, 9, 2, 80, 2, 3},      // 720 KB
        {128, 63, 16, 66, 2, 0},  // 65,536 sectors, tracks from the partition's boot sector
        {129, 9, 2, 40, 2, 0},    // 360 KB, a hard-disk unit all the same (D:)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        const DiskRegisters r = Call(dos.Bios(), kBiosDriveParameters, c.unit);
        ASSERT_FALSE(r.carry);
        EXPECT_EQ(r.ah, kBiosOk);
        EXPECT_EQ(SectorOf(r), c.sectorsPerTrack);
        EXPECT_EQ(r.dh + 1u, c.heads);
        EXPECT_EQ(CylinderOf(r) + 1, c.cylinders);
        EXPECT_EQ(r.dl, c.units);
        EXPECT_EQ(r.bl, c.type);
    }
    // A folder (E:) and an unmapped letter have no unit.
    for (std::uint8_t unit : {130, 131, 2}) {
        const DiskRegisters r = Call(dos.Bios(), kBiosDriveParameters, unit);
        EXPECT_TRUE(r.carry);
        EXPECT_EQ(r.ah, kBiosBadCommand);
    }
}

TEST(BiosDisk, GeometryThatCannotReachTheWholeDiskIsTranslated) {
    struct Case {
        std::uint64_t sectors;
        std::uint32_t sectorsPerTrack, heads;
        ChsGeometry expected;
    };
    // The 2 GB case works as follows: 4,194,304 / (63 × 16) is more than 1,024 cylinders, so the
    // heads go to 128, and 4,194,304 / (63 × 128) = 520.1 gives 521 cylinders. The largest
    // reachable disk is 1,024 × 255 × 63 = 16,450,560 sectors, so anything larger is capped at
    // 1,024 cylinders. Unusable or missing geometry falls back to 63 × 16, and 100 sectors fit in
    // 1 cylinder.
    const Case cases[] = {
        {2880, 18, 2, {18, 2, 80}},
        {2881, 18, 2, {18, 2, 81}},            // a part cylinder counts
        {100, 0, 2, {63, 16, 1}},              // no tracks given
        {100, 64, 2, {63, 16, 1}},             // more than CHS holds
        {100, 9, 256, {63, 16, 1}},            // more heads than CHS holds
        {4194304, 63, 16, {63, 128, 521}},     // 2 GB: 4,161 cylinders of 16 heads
        {16450560, 63, 255, {63, 255, 1024}},  // the most CHS reaches
        {20000000, 63, 255, {63, 255, 1024}},  // the rest by block number only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sectors);
        const ChsGeometry g = DiskGeometry(c.sectors, c.sectorsPerTrack, c.heads);
        EXPECT_EQ(g.sectorsPerTrack, c.expected.sectorsPerTrack);
        EXPECT_EQ(g.heads, c.expected.heads);
        EXPECT_EQ(g.cylinders, c.expected.cylinders);
    }
}

TEST(BiosDisk, ReadsAndWritesByCylinderHeadAndSectorWithBiosStatusCodes) {
    TempTree tree;
    ASSERT_TRUE(MakePatternDisk(tree.Path("a.img"), 2880, 18, 2));
    ASSERT_TRUE(MakePatternDisk(tree.Path("ro.img"), 2880, 18, 2));
    chmod(tree.Path("ro.img").c_str(), 0444);
    DriveMap map;
    map.hostRoot[0] = tree.Path("a.img");
    map.hostRoot[1] = tree.Path("ro.img");
    Dos dos(map);
    BiosDisk& bios = dos.Bios();
    std::string data;

    // Cylinder 1, head 1, sector 5 is sector (1 x 2 + 1) x 18 + 4; a request runs on across
    // tracks and heads.
    DiskRegisters r = Transfer(bios, kBiosReadSectors, 0, 1, 1, 5, 3, data);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ah, kBiosOk);
    EXPECT_EQ(r.al, 3);
    EXPECT_EQ(data, Pattern(58, 3));
    // Head 1, sector 17 of cylinder 0 is sector (0 × 2 + 1) × 18 + 16 = 34. The four sectors 34 to
    // 37 run past the last sector of the track into cylinder 1, head 0.
    r = Transfer(bios, kBiosReadSectors, 0, 0, 1, 17, 4, data);
    EXPECT_EQ(data, Pattern(34, 4));
    EXPECT_EQ(bios.SectorsRead(), 7u);

    std::string bytes(512, 'w');
    // Cylinder 2, head 0, sector 1 is sector (2 × 2 + 0) × 18 + 0 = 72, hence the offset 72 × 512
    // checked in the file.
    r = Transfer(bios, kBiosWriteSectors, 0, 2, 0, 1, 1, bytes);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.al, 1);
    EXPECT_EQ(FileBytes(tree.Path("a.img"), 72 * 512, 512), std::string(512, 'w'));
    EXPECT_EQ(bios.SectorsWritten(), 1u);

    struct Case {
        const char* what;
        std::uint8_t function, unit;
        std::uint32_t cylinder, head, sector;
        std::uint8_t count, status;
    };
    // In the "past the end" case, cylinder 79, head 1, sector 18 is the last sector (2,879), so a
    // count of 2 runs past the 2,880 sectors. Sector numbers are 1-based, which is why sector 0 is
    // refused.
    const Case cases[] = {
        {"sector 0", kBiosReadSectors, 0, 0, 0, 0, 1, kBiosSectorNotFound},
        {"sector 19", kBiosReadSectors, 0, 0, 0, 19, 1, kBiosSectorNotFound},
        {"head 2", kBiosReadSectors, 0, 0, 2, 1, 1, kBiosSectorNotFound},
        {"cylinder 80", kBiosReadSectors, 0, 80, 0, 1, 1, kBiosSectorNotFound},
        {"past the end", kBiosReadSectors, 0, 79, 1, 18, 2, kBiosSectorNotFound},
        {"no sectors", kBiosReadSectors, 0, 0, 0, 1, 0, kBiosBadCommand},
        {"no unit", kBiosReadSectors, 5, 0, 0, 1, 1, kBiosBadCommand},
        {"no function", 0x55, 0, 0, 0, 1, 1, kBiosBadCommand},
        {"read-only image", kBiosWriteSectors, 1, 0, 0, 1, 1, kBiosWriteProtected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Transfer resizes the buffer to count × 512 bytes, so the 1,024 bytes set here only
        // matter as a starting size.
        std::string buffer(512 * 2, 'x');
        r = Transfer(bios, c.function, c.unit, c.cylinder, c.head, c.sector, c.count, buffer);
        EXPECT_TRUE(r.carry);
        EXPECT_EQ(r.ah, c.status);
    }
    // The refused write left the read-only image's first bytes as MakePatternDisk wrote them.
    EXPECT_EQ(FileBytes(tree.Path("ro.img"), 0, 2), std::string("\xEB\x3C", 2));

    // DOS reports a failed request as DOS reports a disk error.
    EXPECT_EQ(DosErrorOf(kBiosWriteProtected), kWriteProtected);
    EXPECT_EQ(DosErrorOf(kBiosSectorNotFound), kSectorNotFound);
    EXPECT_EQ(DosErrorOf(kBiosTimeout), kDriveNotReady);
    EXPECT_EQ(DosErrorOf(kBiosBadRead), kReadFault);
    EXPECT_EQ(DosErrorOf(kBiosWriteFault), kWriteFault);
    EXPECT_EQ(DosErrorOf(kBiosBadCommand), kGeneralFailure);
}

// An 8.5 GB disk (sparse): CHS reaches 16,450,560 sectors, the rest goes by block number.
TEST(BiosDisk, SectorsBeyondCylinder1023AreReadByBlockNumber) {
    TempTree tree;
    const std::string path = tree.Path("big.img");
    // kFar lies beyond the 16,450,560 sectors that CHS reaches, and kSectors is one past the last
    // sector.
    constexpr std::uint64_t kSectors = 16500000;
    constexpr std::uint64_t kFar = 16460000;
    { std::ofstream(path, std::ios::binary); }
    // resize_file keeps the image sparse. Only sectors 7 and kFar are written, with pwrite at
    // their byte offsets.
    std::filesystem::resize_file(path, kSectors * 512);
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string near = PatternSector(7), far = PatternSector(kFar);
    ASSERT_EQ(pwrite(fd, near.data(), 512, 7 * 512), 512);
    ASSERT_EQ(pwrite(fd, far.data(), 512, static_cast<off_t>(kFar * 512)), 512);
    close(fd);

    // The BiosDisk and the medium are shared because BiosSectors holds both. The hook is installed
    // after Attach so that it sees only the reads below.
    auto bios = std::make_shared<BiosDisk>();
    auto medium = std::make_shared<DiskMedium>(std::make_shared<ImageFile>(path, false), 0);
    bios->Attach(128, medium);
    Recorder recorder(*bios);
    BiosSectors sectors(bios, 128, medium);
    std::string bytes(512, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    ASSERT_EQ(sectors.Read(7, 1, out), kOk);
    EXPECT_EQ(bytes, near);
    ASSERT_EQ(sectors.Read(kFar, 1, out), kOk);
    EXPECT_EQ(bytes, far);
    // Only two calls are recorded, so this out-of-range block is refused with kSectorNotFound
    // before any request reaches the hook.
    EXPECT_EQ(sectors.Read(kSectors, 1, out), kSectorNotFound);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].function, kBiosReadSectors);
    EXPECT_EQ(recorder.calls[1].function, kBiosExtendedRead);
    // Sector 7 went by CHS and kFar by an extended read carrying the block number.
    EXPECT_EQ(recorder.calls[1].block, kFar);
}

TEST(BiosDisk, TheChangeLineTellsOfAnotherDiskOrANewImageFile) {
    TempTree tree;
    tree.Dir("one");
    tree.File("one/FIRST.TXT", "1");
    tree.Dir("two");
    tree.File("two/SECOND.TXT", "2");
    ASSERT_TRUE(MakeFatImage(tree.Path("one"), tree.Path("1.img"), FatKind::kFloppy1440, "ONE"));
    ASSERT_TRUE(MakeFatImage(tree.Path("two"), tree.Path("2.img"), FatKind::kFloppy1440, "TWO"));
    DriveMap map;
    // Two image paths separated by a space give drive A: a list of media, and SwapMedia moves to
    // the next one.
    map.hostRoot[0] = tree.Path("1.img") + " " + tree.Path("2.img");
    Dos dos(map);
    Recorder recorder(dos.Bios());
    const auto names = [&dos] {
        std::string found;
        FindData data;
        for (Error e = dos.FindFirst("A:\\*.*", kAttrAnyEntry, data); e == kOk;
             e = dos.FindNext(data)) {
            found += data.name + " ";
        }
        return found;
    };
    // This counts disk-change queries whose answer was "changed". The count stays put on later
    // listings, which shows the change line clears once it has been reported.
    const auto changes = [&recorder] {
        int changed = 0;
        for (const auto& call : recorder.calls) {
            changed += call.function == kBiosDiskChange && call.status == kBiosDiskChanged;
        }
        return changed;
    };
    EXPECT_EQ(names(), "FIRST.TXT ");
    EXPECT_EQ(changes(), 0);
    ASSERT_EQ(dos.SwapMedia(), MediaSwap::kSwapped);
    EXPECT_EQ(names(), "SECOND.TXT ");
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(names(), "SECOND.TXT ");
    EXPECT_EQ(changes(), 1);  // told once

    // A new dump of the second disk in the place of its image file.
    tree.Dir("three");
    tree.File("three/THIRD.TXT", "3");
    ASSERT_TRUE(MakeFatImage(tree.Path("three"), tree.Path("3.img"), FatKind::kFloppy1440, ""));
    // Replacing the file at the same path counts as a change as well, even with no swap.
    std::filesystem::rename(tree.Path("3.img"), tree.Path("2.img"));
    EXPECT_EQ(names(), "THIRD.TXT ");
    EXPECT_EQ(changes(), 2);
    // Every request asked about unit 0.
    for (const auto& call : recorder.calls) EXPECT_EQ(call.unit, 0);
}

TEST(BiosDisk, AHookSeesEveryTransferOfAFatImageDrive) {
    TempTree tree;
    tree.Dir("stage/SUB");
    tree.File("stage/BIG.DAT", std::string(40000, 'b'));
    tree.File("stage/SUB/SMALL.TXT", "s");
    ASSERT_TRUE(MakeFatImage(tree.Path("stage"), tree.Path("a.img"), FatKind::kFat16Disk, "OLD"));
    DriveMap map;
    // D: alone is mapped, yet it is unit 129, because units follow the drive letter rather than
    // the count of mapped images.
    map.hostRoot[3] = tree.Path("a.img");
    Dos dos(map);
    Recorder recorder(dos.Bios());

    FindData found;
    ASSERT_EQ(dos.FindFirst("D:\\SUB\\*.*", kAttrAnyEntry, found), kOk);
    File file;
    ASSERT_EQ(dos.Open("D:\\BIG.DAT", OpenMode::kRead, 1, file), kOk);
    std::string bytes(40000, '\0');
    std::int32_t done = 0;
    ASSERT_EQ(file.Read(bytes.data(), 40000, done), kOk);
    EXPECT_EQ(bytes, std::string(40000, 'b'));
    DiskSpace space;
    ASSERT_EQ(dos.FreeSpace(4, space), kOk);
    // Creating a volume label through an FCB writes to the image, which gives the hook write
    // requests to see.
    ASSERT_EQ(dos.FcbCreate(LabelFcb(4, "NEW")), 0);

    // BIG.DAT alone needs 79 sectors (40,000 / 512, rounded up), and the directory, the FAT and
    // the boot sector add more. recorder.read can equal SectorsRead only if no sector was read
    // before the recorder was installed.
    EXPECT_GT(recorder.read, 80u);
    EXPECT_EQ(recorder.read, dos.Bios().SectorsRead());
    EXPECT_GT(recorder.written, 0u);
    EXPECT_EQ(recorder.written, dos.Bios().SectorsWritten());
    for (const auto& call : recorder.calls) EXPECT_EQ(call.unit, 129);
}

}  // namespace
}  // namespace dos
