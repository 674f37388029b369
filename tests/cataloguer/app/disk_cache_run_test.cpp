// voltary with its resident disk cache: set up at start-up and shown in the status frame,
// out while the DOS shell runs and set up again after it, and out of the disk service
// however the run ends (the menu, an orderly stop, a run-time error, a fatal signal).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "cataloguer/app/dos_shell.h"
#include "cataloguer/app/shell_fixture.h"
#include "cataloguer/app/startup.h"
#include "cataloguer/state/cataloguer.h"
#include "cataloguer/ui/runtime_error.h"
#include "platform/system/fatal_signals.h"
#include "support/disk_images.h"

namespace voltary::shell_test {
namespace {

using testing_support::TempDir;

// A: a diskette image with a file of 40 sectors, C: the catalog folder (current).
class CacheRun : public ::testing::Test {
  public:
    CacheRun() {
        std::ofstream(stage.path() / "BIG.DAT") << std::string(40 * 512, 'b');
        EXPECT_TRUE(testing_support::MakeFatImage(stage.str(), (disk.path() / "a.img").string(),
                                                  testing_support::FatKind::kFloppy1440, "DISK"));
        dos::DriveMap map;
        map.hostRoot[0] = (disk.path() / "a.img").string();
        map.hostRoot[2] = driveC.str();
        dos = std::make_unique<dos::Dos>(map);
        dos->SelectDisk(2);
        dos->ChangeDirectory("C:\\");
        environment.Set("COMSPEC", "C:\\COMMAND.COM");
        config.cacheBlocks = 100;
        cataloguer =
            std::make_unique<Cataloguer>(dos::Services{*dos, screen, headless, clock, sound, delays,
                                                       memory, printers, environment},
                                         config);
    }

    std::optional<int> Run() {
        try {
            return RunVoltary(*cataloguer, {});
        } catch (const dos::ScriptExhausted&) {
            return std::nullopt;
        }
    }
    bool HookOut() { return dos->Bios().Vector() == &dos->Bios().Rom(); }
    // The whole of A:\BIG.DAT through DOS; the sectors the BIOS read for it.
    std::uint64_t ReadBigFile() {
        const std::uint64_t before = dos->Bios().SectorsRead();
        dos::File file;
        EXPECT_EQ(dos->Open("A:\\BIG.DAT", dos::OpenMode::kRead, 512, file), dos::kOk);
        std::string bytes(40 * 512, '\0');
        std::int32_t done = 0;
        EXPECT_EQ(file.Read(bytes.data(), 40, done), dos::kOk);
        EXPECT_EQ(done, 40);
        return dos->Bios().SectorsRead() - before;
    }
    std::string At(int column, int row, int length) const {
        return headless.Text(row, column, column + length - 1);
    }

    TempDir stage{"stage"}, disk{"disk"}, driveC{"drive-c"};
    std::unique_ptr<dos::Dos> dos;
    dos::Screen screen;
    dos::Headless headless{screen};
    dos::FixedClock clock{dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0}};
    dos::RecordingSound sound;
    SnapshotDelays delays{headless};
    dos::MemoryBudget memory;
    dos::Printers printers{
        {(driveC.path() / "LPT1.PRN").string(), (driveC.path() / "LPT2.PRN").string()}};
    dos::Environment environment;
    VoltaryConfig config;
    std::unique_ptr<Cataloguer> cataloguer;
};

TEST_F(CacheRun, StartUpSetsTheCacheUpAndTheStatusFrameShowsItsSize) {
    ASSERT_EQ(Run(), std::nullopt);  // at the main menu
    EXPECT_TRUE(cataloguer->diskCache.active);
    EXPECT_EQ(cataloguer->diskCache.cache.Blocks(), 101);
    EXPECT_EQ(At(37, 24, 16), "[ Cache:  50 K ]");
    EXPECT_TRUE(delays.screens.empty());  // no message
    // The catalog folder has no BIOS unit: it stays out of the cache, which still starts.
    EXPECT_FALSE(cataloguer->diskCache.cache.Drives()[2].registered);
    // The free memory counts the 101 buffers and the kilobyte of the stack.
    EXPECT_EQ(std::stoi(At(28, 24, 6)), static_cast<int>(memory.FreeBytes()));
    EXPECT_EQ(memory.FreeBytes() + 101 * 512 + 1024,
              600000 - cataloguer->config.maxDisks * 30 - cataloguer->config.maxFiles * 2);
}

// A catalog drive above F: cannot be registered (start-up then stops on the missing drive).
TEST_F(CacheRun, ACatalogDriveTheCacheRefusesIsReportedAndTheCacheLeftOut) {
    cataloguer->config.catalogDirectory = "G:\\";
    EXPECT_EQ(Run(), kExitStopped);
    ASSERT_FALSE(delays.screens.empty());
    const std::vector<std::string>& shown = delays.screens.front();
    EXPECT_EQ(shown[0].substr(0, 58), "Unable to create disk cache... VOLTARY started without it.");
    EXPECT_EQ(shown[2].substr(0, 64),
              "It might be best to re-configure VOLTARY without the disk cache.");
    EXPECT_EQ(delays.waits.front(), 2000);
    EXPECT_EQ(sound.tones.front(), (dos::RecordingSound::Tone{1000, 250}));
    EXPECT_FALSE(cataloguer->diskCache.active);
    EXPECT_EQ(cataloguer->diskCache.kilobytes, 0);
    EXPECT_EQ(cataloguer->diskCache.cache.Blocks(), 0);
    EXPECT_TRUE(HookOut());
}

TEST_F(CacheRun, TheHookIsOutWhenTheMenuOrAnOrderlyStopEndsTheRun) {
    headless.Add(kEsc);
    EXPECT_EQ(Run(), kExitDone);
    EXPECT_TRUE(HookOut());
    EXPECT_FALSE(cataloguer->diskCache.active);
    EXPECT_EQ(cataloguer->diskCache.cache.Blocks(), 0);  // its memory given back

    // A summary file over maxDisks stops start-up after the cache was set up.
    std::ofstream(driveC.path() / "VOLTARY.SUM", std::ios::binary)
        << std::string((config.maxDisks + 1) * 30, '\0');
    Cataloguer stopped(
        dos::Services{*dos, screen, headless, clock, sound, delays, memory, printers, environment},
        config);
    EXPECT_EQ(RunVoltary(stopped, {}), kExitStopped);
    EXPECT_EQ(stopped.diskCache.cache.Blocks(), 101);
    EXPECT_TRUE(HookOut());
}

TEST_F(CacheRun, TheHookIsOutWhenARunTimeErrorEndsTheRun) {
    cataloguer->operations.labelADisk = [](Cataloguer& cataloguer) {
        EXPECT_EQ(cataloguer.services.dos.Bios().Vector(), &cataloguer.diskCache.cache);
        throw RuntimeError(dos::kReadFault);
    };
    headless.Add(Typed("3"));
    EXPECT_THROW(Run(), RuntimeError);
    EXPECT_TRUE(HookOut());
}

// The hook that a fatal signal finds: the program's own disposition checks it is out.
dos::BiosDisk* gSignalledBios = nullptr;

void ExitWithHookState(int) {
    _exit(gSignalledBios->Vector() == &gSignalledBios->Rom() ? 0 : 3);
}

TEST_F(CacheRun, TheHookIsOutBeforeAFatalSignalTakesItsCourse) {
    ASSERT_EQ(Run(), std::nullopt);
    ASSERT_TRUE(cataloguer->diskCache.cache.SetUp(3000, 100));  // in again, as during the run
    ASSERT_FALSE(HookOut());
    EXPECT_EXIT(
        {
            gSignalledBios = &dos->Bios();
            std::signal(SIGTERM, ExitWithHookState);
            dos::RunAtFatalSignal(DiskCache::RemoveAtSignal);
            std::raise(SIGTERM);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CacheRun, TheShellRunsWithoutTheCacheWhichIsSetUpAgainAfterIt) {
    ASSERT_EQ(Run(), std::nullopt);
    ASSERT_TRUE(cataloguer->diskCache.cache.SetUp(3000, 100));  // the run's end took the hook out
    cataloguer->diskCache.cache.Enable(true, DiskCache::kReadPriority);
    ASSERT_TRUE(cataloguer->diskCache.cache.RegisterDrive("A:"));
    const std::uint64_t first = ReadBigFile();
    EXPECT_GE(first, 40u);
    EXPECT_EQ(ReadBigFile(), 0u);  // all of it in the cache

    // TYPE in the shell reads the file from the disk again: the cache is out.
    const std::uint64_t before = dos->Bios().SectorsRead();
    headless.Add(Typed("TYPE A:\\BIG.DAT > NUL\rEXIT\r"));
    DosShellCommand(*cataloguer);
    EXPECT_GE(dos->Bios().SectorsRead() - before, 40u);
    EXPECT_TRUE(cataloguer->diskCache.active);
    EXPECT_EQ(dos->Bios().Vector(), &cataloguer->diskCache.cache);
    EXPECT_EQ(dos->Bios().Vector()->Marker(), "RESIDENT DISK CACHE");
    EXPECT_EQ(dos->Bios().Rom().Marker(), "");
    EXPECT_EQ(cataloguer->diskCache.cache.Count().sectorsRequested, 0u);  // a fresh cache
    EXPECT_EQ(At(37, 24, 16), "[ Cache:  50 K ]");
    EXPECT_TRUE(cataloguer->diskCache.cache.Drives()[0].registered);  // registration is for the run

    // When the catalog drive is refused after the shell, the cache stays out.
    cataloguer->config.catalogDirectory = "G:\\";
    headless.Add(Typed("EXIT\r"));
    DosShellCommand(*cataloguer);
    EXPECT_FALSE(cataloguer->diskCache.active);
    EXPECT_TRUE(HookOut());
    EXPECT_EQ(At(37, 24, 16), "[ Cache:   0 K ]");
}

}  // namespace
}  // namespace voltary::shell_test
