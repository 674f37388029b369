// The resident disk cache as a hook on the BIOS disk service: its sizing, the drives it
// takes, hits and misses against its counters, eviction by priority and stamp, writes,
// the change check and a swapped image.
#include "cataloguer/cache/disk_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media_keys.h"
#include "platform/screen/headless.h"
#include "platform/system/sound.h"
#include "support/disk_images.h"
#include "support/test_services.h"

namespace voltary {
namespace {

using testing_support::FatKind;
using testing_support::MakeFatImage;
using testing_support::MakePatternDisk;
using testing_support::PatternSector;
using testing_support::TempDir;

constexpr std::uint32_t kFree = 600000;

// Drive A: a 1.44 MB pattern disk (18 sectors, 2 heads), C: a folder; more as a test says.
class DiskCacheTest : public ::testing::Test {
  protected:
    DiskCacheTest() {
        EXPECT_TRUE(MakePatternDisk(Path("a.img"), 2880, 18, 2));
        std::filesystem::create_directories(Path("c"));
        map.hostRoot[0] = Path("a.img");
        map.hostRoot[2] = Path("c");
    }

    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }

    DiskCache& Start(std::int32_t blocks = 100) {
        dos = std::make_unique<dos::Dos>(map);
        cache = std::make_unique<DiskCache>(dos->Bios(), *dos, memory);
        EXPECT_TRUE(cache->SetUp(3000, blocks));
        cache->Enable(true, DiskCache::kReadPriority);
        EXPECT_TRUE(cache->RegisterDrive("A:"));
        return *cache;
    }

    // With another pattern disk in B:, registered too.
    DiskCache& StartWithDiskB() {
        EXPECT_TRUE(MakePatternDisk(Path("b.img"), 2880, 18, 2));
        map.hostRoot[1] = Path("b.img");
        DiskCache& c = Start();
        EXPECT_TRUE(c.RegisterDrive("B:"));
        return c;
    }

    // A request by block number on an 18-sector, 2-head disk.
    dos::DiskRegisters Request(std::uint8_t function, std::uint32_t block, std::uint8_t count,
                               std::string& data, std::uint8_t unit = 0) {
        data.resize(std::size_t{count} * 512);
        dos::DiskRegisters r;
        r.ah = function;
        r.al = count;
        r.dl = unit;
        r.buffer = reinterpret_cast<std::uint8_t*>(data.data());
        dos::SetSectorAddress(r, block / 36, block / 18 % 2, block % 18 + 1);
        dos->Bios().Call(r);
        return r;
    }
    std::string Read(std::uint32_t block, std::uint8_t count = 1) {
        std::string data;
        const dos::DiskRegisters r = Request(dos::kBiosReadSectors, block, count, data);
        EXPECT_FALSE(r.carry);
        EXPECT_EQ(r.ah, dos::kBiosOk);
        EXPECT_EQ(r.al, count);
        return data;
    }
    // Sectors the BIOS itself read from image files.
    std::uint64_t DiskReads() const { return dos->Bios().SectorsRead(); }

    static std::string Pattern(std::uint32_t first, std::uint32_t count) {
        std::string bytes;
        for (std::uint32_t i = 0; i < count; ++i) bytes += PatternSector(first + i);
        return bytes;
    }
    void Overwrite(const std::string& image, std::uint32_t block, const std::string& bytes) {
        const int fd = open(Path(image).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(block) * 512),
                  static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    // The cached sector numbers of a drive.
    std::vector<std::uint32_t> Held(int drive) const {
        std::vector<std::uint32_t> held;
        for (const DiskCache::Entry& e : cache->Entries()) {
            if (e.home != DiskCache::kFreeEntry && e.drive == drive) held.push_back(e.sector);
        }
        std::sort(held.begin(), held.end());
        return held;
    }

    TempDir dir{"cache"};
    dos::DriveMap map;
    std::unique_ptr<dos::Dos> dos;
    dos::MemoryBudget memory{kFree};
    std::unique_ptr<DiskCache> cache;
};

TEST_F(DiskCacheTest, SetUpSizesTheTableFromTheLargestFreeBlockLessTheReserve) {
    // The reserve of 3,000 paragraphs and 64 for the stack, then 32 paragraphs a block.
    constexpr std::uint32_t kAbove = (3000 + 64) * 16;
    struct Case {
        std::uint32_t free;
        std::int32_t requested;
        int blocks;  // 0: set-up fails
    };
    const Case cases[] = {
        {kFree, 100, 101},     {kFree, 1000, 512},           {kFree, 10, 11},
        {kFree, 9, 0},         {kAbove + 11 * 512, 100, 11}, {kAbove + 11 * 512 - 16, 100, 0},
        {kAbove - 16, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + " " + std::to_string(c.requested));
        dos::MemoryBudget budget(c.free);
        dos::Dos machine(map);
        DiskCache sized(machine.Bios(), machine, budget);
        EXPECT_EQ(sized.SetUp(3000, c.requested), c.blocks > 0);
        EXPECT_EQ(sized.Blocks(), c.blocks);
        EXPECT_EQ(sized.Installed(), c.blocks > 0);
        EXPECT_EQ(machine.Bios().Vector(),
                  c.blocks > 0 ? static_cast<dos::DiskHandler*>(&sized) : &machine.Bios().Rom());
        EXPECT_EQ(budget.FreeBytes(), c.free - (c.blocks > 0 ? c.blocks * 512 + 1024 : 0));
        sized.Remove(true);
        EXPECT_EQ(machine.Bios().Vector(), &machine.Bios().Rom());
        EXPECT_EQ(budget.FreeBytes(), c.free);
    }
}

TEST_F(DiskCacheTest, DrivesWithoutAUnitOrOfAnotherKindStayUnregistered) {
    testing_support::TempDir stage("stage");
    std::ofstream(stage.path() / "A.TXT") << "a";
    ASSERT_TRUE(MakeFatImage(stage.str(), Path("hd.img"), FatKind::kFat16Disk, ""));
    std::filesystem::copy_file(Path("hd.img"), Path("hd2.img"));
    ASSERT_TRUE(testing_support::MakeIsoImage(stage.str(), Path("cd.iso"),
                                              testing_support::IsoNames::kPlain, ""));
    std::filesystem::create_directories(Path("b"));
    ASSERT_TRUE(MakePatternDisk(Path("f.img"), 2880, 18, 2));
    map.hostRoot[1] = Path("b");
    map.hostRoot[2] = Path("cd.iso");
    map.hostRoot[3] = Path("hd.img");
    map.hostRoot[4] = Path("hd2.img");
    map.hostRoot[5] = Path("f.img");
    map.hostRoot[6] = Path("c");
    dos = std::make_unique<dos::Dos>(map);
    cache = std::make_unique<DiskCache>(dos->Bios(), *dos, memory);
    ASSERT_TRUE(cache->SetUp(3000, 100));
    struct Case {
        const char* path;
        bool succeeds, registered;
        std::uint16_t sectorsPerTrack, heads;
    };
    const Case cases[] = {
        {"A:\\X.DTA", true, true, 18, 2},   // a diskette image: unit 0
        {"B:", true, false, 0, 0},          // a folder on a diskette drive: no unit
        {"C:\\CAT\\X", true, false, 0, 0},  // a CD image: no unit
        {"D:", true, true, 63, 16},         // a hard-disk image: unit 129
        {"E:", false, false, 0, 0},         // unit 130: never cached
        {"F:", false, false, 0, 0},         // a diskette image on a fixed-disk letter
        {"G:\\X.DTA", false, false, 0, 0},  // above F:
        {"\\X.DTA", true, false, 0, 0},     // the current drive, C:
    };
    dos->SelectDisk(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(cache->RegisterDrive(c.path), c.succeeds);
        const int drive = c.path[0] == '\\' ? 2 : c.path[0] - 'A';
        if (drive >= DiskCache::kDrives) continue;
        const DiskCache::DriveEntry& d = cache->Drives()[drive];
        EXPECT_EQ(d.registered, c.registered);
        EXPECT_EQ(d.sectorsPerTrack, c.sectorsPerTrack);
        EXPECT_EQ(d.heads, c.heads);
        EXPECT_EQ(d.bytesPerSector, c.registered ? 512 : 0);
    }
    // A drive with no disk in it cannot be registered.
    map = dos::DriveMap{};
    map.hostRoot[0] = Path("gone.img");
    dos::Dos empty(map);
    DiskCache other(empty.Bios(), empty, memory);
    EXPECT_FALSE(other.RegisterDrive("A:"));
}

TEST_F(DiskCacheTest, HitsAndMissesFollowAKnownPatternOfReads) {
    DiskCache& c = Start();
    const std::uint64_t mounted = DiskReads();  // registering read the boot sector
    EXPECT_EQ(Read(40, 4), Pattern(40, 4));     // four misses, one disk read of four
    EXPECT_EQ(c.Count().sectorsRequested, 4u);
    EXPECT_EQ(c.Count().sectorsAdded, 4u);
    EXPECT_EQ(DiskReads(), mounted + 4);

    EXPECT_EQ(Read(40, 4), Pattern(40, 4));  // all held: the disk is not asked
    EXPECT_EQ(c.Count().sectorsRequested, 8u);
    EXPECT_EQ(c.Count().sectorsAdded, 4u);
    EXPECT_EQ(DiskReads(), mounted + 4);

    EXPECT_EQ(Read(42, 4), Pattern(42, 4));  // two held, two not: the disk reads all four
    EXPECT_EQ(c.Count().sectorsRequested, 12u);
    EXPECT_EQ(c.Count().sectorsAdded, 6u);
    EXPECT_EQ(DiskReads(), mounted + 8);

    EXPECT_EQ(Read(45), Pattern(45, 1));
    EXPECT_EQ(DiskReads(), mounted + 8);
    // Sector numbers count from 1: block 40 is sector 41.
    EXPECT_EQ(Held(0), (std::vector<std::uint32_t>{41, 42, 43, 44, 45, 46}));

    // A failed read adds nothing and goes back to the caller as it came.
    std::string data;
    const dos::DiskRegisters r = Request(dos::kBiosReadSectors, 2879, 2, data);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ah, dos::kBiosSectorNotFound);
    EXPECT_EQ(c.Count().sectorsAdded, 6u);
}

TEST_F(DiskCacheTest, OnlyRegisteredDrivesOfAnEnabledCacheAreCached) {
    ASSERT_TRUE(MakePatternDisk(Path("b.img"), 2880, 18, 2));
    map.hostRoot[1] = Path("b.img");
    dos = std::make_unique<dos::Dos>(map);
    cache = std::make_unique<DiskCache>(dos->Bios(), *dos, memory);
    ASSERT_TRUE(cache->SetUp(3000, 100));
    ASSERT_TRUE(cache->RegisterDrive("A:"));
    Read(10);  // not enabled yet
    cache->Enable(true, DiskCache::kReadPriority);
    std::string data;
    Request(dos::kBiosReadSectors, 10, 1, data, 1);  // B: is not registered
    EXPECT_EQ(data, PatternSector(10));
    EXPECT_EQ(cache->Count().sectorsRequested, 0u);
    EXPECT_EQ(cache->Count().sectorsAdded, 0u);
    Read(10);
    EXPECT_EQ(cache->Count().sectorsAdded, 1u);
}

TEST_F(DiskCacheTest, EvictionTakesTheLowestPriorityInUseThenTheOldestStamp) {
    DiskCache& c = Start(10);
    ASSERT_EQ(c.Blocks(), 11);
    Read(1);  // sector 2: the change check keeps it with priority 255
    for (std::uint32_t block = 100; block < 110; ++block) Read(block);
    Read(100);  // used again: now block 101 is the oldest
    const std::uint64_t reads = DiskReads();
    Read(200);
    EXPECT_EQ(Held(0),
              (std::vector<std::uint32_t>{2, 101, 103, 104, 105, 106, 107, 108, 109, 110, 201}));
    EXPECT_EQ(DiskReads(), reads + 1);
    Read(100);  // held
    EXPECT_EQ(DiskReads(), reads + 1);

    // Sectors of a priority below the lowest in use find no room in a full table.
    c.Enable(true, 50);
    const std::uint32_t added = c.Count().sectorsAdded;
    Read(300);
    EXPECT_EQ(c.Count().sectorsAdded, added);
    EXPECT_EQ(Held(0).size(), 11u);
}

TEST_F(DiskCacheTest, StampsRenumberedAtTheClocksLimitKeepTheOrderOfUse) {
    DiskCache& c = Start(10);
    for (std::uint32_t block = 100; block < 111; ++block) Read(block);
    // 33,000 uses of all but block 103 run the clock past 32,767.
    for (int round = 0; round < 3300; ++round) {
        for (std::uint32_t block = 100; block < 111; ++block) {
            if (block != 103) Read(block);
        }
    }
    std::uint16_t newest = 0;
    for (const DiskCache::Entry& e : c.Entries()) newest = std::max(newest, e.stamp);
    EXPECT_LT(newest, 1000);
    Read(400);
    const std::vector<std::uint32_t> held = Held(0);
    EXPECT_EQ(std::count(held.begin(), held.end(), 104u), 0);  // block 103 was sector 104
    EXPECT_EQ(std::count(held.begin(), held.end(), 401u), 1);
}

TEST_F(DiskCacheTest, AWriteGoesThroughAndUpdatesTheHeldCopyOnly) {
    DiskCache& c = Start();
    Read(50);
    const std::string fresh(1024, 'n');
    std::string data = fresh;
    const dos::DiskRegisters r = Request(dos::kBiosWriteSectors, 50, 2, data);
    ASSERT_FALSE(r.carry);
    EXPECT_EQ(r.al, 2);
    std::ifstream in(Path("a.img"), std::ios::binary);
    in.seekg(50 * 512);
    std::string onDisk(1024, '\0');
    in.read(onDisk.data(), 1024);
    EXPECT_EQ(onDisk, fresh);
    EXPECT_EQ(c.Count().sectorsAdded, 1u);  // block 51 was not held and is not now
    const std::uint64_t reads = DiskReads();
    EXPECT_EQ(Read(50), fresh.substr(0, 512));
    EXPECT_EQ(DiskReads(), reads);
    EXPECT_EQ(Read(51), fresh.substr(0, 512));
    EXPECT_EQ(DiskReads(), reads + 1);
}

TEST_F(DiskCacheTest, AWriteTheDiskRefusesLeavesNoHeldCopyOfIt) {
    chmod(Path("a.img").c_str(), 0444);
    DiskCache& c = Start();
    Read(60);
    std::string data(512, 'n');
    const dos::DiskRegisters r = Request(dos::kBiosWriteSectors, 60, 1, data);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ah, dos::kBiosWriteProtected);
    EXPECT_TRUE(Held(0).empty());
    EXPECT_EQ(c.LowestPriority(), DiskCache::kReadPriority);
    const std::uint64_t reads = DiskReads();
    EXPECT_EQ(Read(60), PatternSector(60));
    EXPECT_EQ(DiskReads(), reads + 1);
}

TEST_F(DiskCacheTest, TheChangeCheckReadsSectorsTwoAndSixAndFreesAChangedDisk) {
    DiskCache& c = StartWithDiskB();
    std::string data;
    Request(dos::kBiosReadSectors, 20, 1, data, 1);
    Read(20, 3);
    for (std::uint32_t block : {1u, 5u}) {
        SCOPED_TRACE(block);
        const std::uint64_t reads = DiskReads();
        EXPECT_EQ(Read(block), PatternSector(block));
        EXPECT_EQ(Read(block), PatternSector(block));  // read from the disk every time
        EXPECT_EQ(DiskReads(), reads + 2);
    }
    EXPECT_EQ(Held(0), (std::vector<std::uint32_t>{2, 6, 21, 22, 23}));
    for (const DiskCache::Entry& e : c.Entries()) {
        if (e.home != DiskCache::kFreeEntry && (e.sector == 2 || e.sector == 6)) {
            EXPECT_EQ(e.priority, DiskCache::kCheckPriority);
        }
    }
    // Another diskette with another first FAT sector: every sector of A: goes, B:'s stay.
    Overwrite("a.img", 1, std::string(512, 'z'));
    EXPECT_EQ(Read(1), std::string(512, 'z'));
    EXPECT_TRUE(Held(0).empty());
    EXPECT_EQ(Held(1), std::vector<std::uint32_t>{21});
    EXPECT_EQ(c.LowestPriority(), DiskCache::kReadPriority);

    // With the check off, sector 2 is a sector like any other.
    c.Enable(false, DiskCache::kReadPriority);
    Read(1);
    const std::uint64_t reads = DiskReads();
    Read(1);
    EXPECT_EQ(DiskReads(), reads);
}

// Ctrl-F4 puts another image in A:; nothing of the first may come back from the cache,
// whatever sectors the two share by number. The second disk has other tracks (720 KB).
TEST_F(DiskCacheTest, CtrlF4SwapsTheImageAndTheDrivesSectorsAreFreed) {
    TempDir one("one"), two("two");
    std::ofstream(one.path() / "FIRST.TXT") << "first disk";
    std::ofstream(two.path() / "SECOND.TXT") << "second disk";
    ASSERT_TRUE(MakeFatImage(one.str(), Path("1.img"), FatKind::kFloppy1440, "DISK ONE"));
    ASSERT_TRUE(
        testing_support::RunTool("mformat -C -i " + Path("2.img") + " -f 720 -v 'DISK TWO' ::"));
    ASSERT_TRUE(testing_support::RunTool("mcopy -i " + Path("2.img") + " " +
                                         (two.path() / "SECOND.TXT").string() + " ::/"));
    map.hostRoot[0] = Path("1.img") + " " + Path("2.img");
    DiskCache& c = Start();
    const auto listing = [this] {
        std::string names;
        dos::FindData found;
        for (dos::Error e = dos->FindFirst("A:\\*.*", dos::kAttrAnyEntry, found); e == dos::kOk;
             e = dos->FindNext(found)) {
            names += found.name + " ";
        }
        return names;
    };
    EXPECT_EQ(listing(), "FIRST.TXT ");
    EXPECT_FALSE(Held(0).empty());
    EXPECT_EQ(c.Drives()[0].sectorsPerTrack, 18);

    dos::Screen screen;
    dos::Headless keys(screen, {dos::Extended(dos::keys::kCtrlF4), dos::TextKeys("x")[0]});
    dos::RecordingSound sound;
    dos::MediaSwapKeys swapKeys(keys, *dos, sound);
    EXPECT_EQ(swapKeys.ReadKey().ch, 'x');

    EXPECT_EQ(listing(), "SECOND.TXT ");
    EXPECT_EQ(c.Drives()[0].sectorsPerTrack, 9);
    std::ifstream in(Path("2.img"), std::ios::binary);
    const std::string second(std::istreambuf_iterator<char>(in), {});
    for (const DiskCache::Entry& e : c.Entries()) {
        if (e.home == DiskCache::kFreeEntry || e.drive != 0) continue;
        SCOPED_TRACE(e.sector);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.buffer), 512),
                  second.substr((e.sector - 1) * 512, 512));
    }
    std::string label;
    dos::ExtendedFcb transfer{};
    bool failed = false;
    ASSERT_EQ(dos->FcbFindFirst(dos::LabelFcb(1, "???????????"), transfer, failed), 0);
    EXPECT_EQ(std::string(transfer.begin() + 8, transfer.begin() + 19), "DISK TWO   ");
}

TEST_F(DiskCacheTest, InvalidateFreesADriveOrAll) {
    DiskCache& c = StartWithDiskB();
    std::string data;
    Read(30);
    Request(dos::kBiosReadSectors, 30, 1, data, 1);
    c.InvalidateDrive("a");
    EXPECT_TRUE(Held(0).empty());
    EXPECT_EQ(Held(1), std::vector<std::uint32_t>{31});
    Read(30);
    c.InvalidateDrive("");
    EXPECT_TRUE(Held(0).empty());
    EXPECT_TRUE(Held(1).empty());
}

}  // namespace
}  // namespace voltary
