// Catalog A Disk on disk images with the resident disk cache: the catalog comes out byte
// for byte as without it, also across a Ctrl-F4 change of disks, and a disk catalogued a
// second time is read from the cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cataloguer/app/startup.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/state/cataloguer.h"
#include "platform/media_keys.h"
#include "platform/screen/headless.h"
#include "support/disk_images.h"
#include "support/test_services.h"

namespace voltary {
namespace {

namespace fs = std::filesystem;
using testing_support::FatKind;
using testing_support::TempDir;

class CachedCatalog : public ::testing::Test {
  protected:
    struct Outcome {
        std::string catalog, summary;  // the .DTA and .SUM files
        // Sectors the BIOS read in each Catalog A Disk or Directory of Specified Drive.
        std::vector<std::uint64_t> passReads;
        DiskCache::Counters counters;
        bool registeredA = false;
    };

    // A disk of folders, files and, where zip is installed, an archive whose members are
    // read; labelled `label`.
    std::string MakeDisk(const std::string& name, const std::string& label) {
        const TempDir stage("stage");
        const fs::path root = stage.path();
        fs::create_directories(root / "DOCS" / "OLD");
        std::ofstream(root / "README.TXT") << "read me\r\n";
        std::ofstream(root / "DOCS" / "MANUAL.DOC") << std::string(9000, 'm');
        std::ofstream(root / "DOCS" / "OLD" / (label.substr(0, 4) + ".TXT")) << label;
        std::ofstream(root / "PIC.GIF", std::ios::binary)
            << std::string("GIF87a\x40\x01\xC8\x00\x87\x00\x00", 13);
        if (std::system("command -v zip >/dev/null 2>&1") == 0) {
            std::ofstream(root / "A.TXT") << "member a";
            std::ofstream(root / "B.TXT") << std::string(3000, 'b');
            EXPECT_EQ(std::system(("cd '" + stage.str() +
                                   "' && zip -q -m -z ARCH.ZIP A.TXT B.TXT < /dev/null")
                                      .c_str()),
                      0);
        }
        const std::string image = (dir.path() / name).string();
        EXPECT_TRUE(testing_support::MakeFatImage(stage.str(), image, FatKind::kFloppy1440, label));
        return image;
    }

    // voltary with A: on `driveA`, its catalogs in a folder of their own as C:, the keys
    // typed (Ctrl-F4 changes disks), `cacheBlocks` as configured.
    Outcome Catalogue(const std::string& driveA, std::int16_t cacheBlocks,
                      const std::vector<dos::Key>& keys) {
        dos::DriveMap drives;
        drives.hostRoot[0] = driveA;
        testing_support::TestServices services(drives);
        services.headless.Add(keys);
        dos::Dos& dos = services.dos;
        dos::MediaSwapKeys swapKeys(services.headless, dos, services.sound);
        VoltaryConfig config;
        config.cacheBlocks = cacheBlocks;
        Cataloguer cataloguer(services.Get(swapKeys), config);
        InstallCatalogOperations(cataloguer.operations);
        Outcome outcome;
        const auto catalogADisk = cataloguer.operations.catalogADisk;
        cataloguer.operations.catalogADisk = [&](Cataloguer& cat) {
            const std::uint64_t before = dos.Bios().SectorsRead();
            catalogADisk(cat);
            outcome.passReads.push_back(dos.Bios().SectorsRead() - before);
        };
        const auto directoryOfDrive = cataloguer.operations.directoryOfDrive;
        cataloguer.operations.directoryOfDrive = [&](Cataloguer& cat, int drive) {
            const std::uint64_t before = dos.Bios().SectorsRead();
            directoryOfDrive(cat, drive);
            outcome.passReads.push_back(dos.Bios().SectorsRead() - before);
        };
        EXPECT_EQ(RunVoltary(cataloguer, {}), kExitDone);
        outcome.counters = cataloguer.diskCache.cache.Count();
        outcome.registeredA = cataloguer.diskCache.cache.Drives()[0].registered;
        outcome.catalog = Read(services.root.path() / "VOLTARY.DTA");
        outcome.summary = Read(services.root.path() / "VOLTARY.SUM");
        return outcome;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Typed text, with "^F4" for Ctrl-F4.
    static std::vector<dos::Key> Keys(std::initializer_list<const char*> parts) {
        std::vector<dos::Key> keys;
        for (const char* part : parts) {
            if (std::string(part) == "^F4") {
                keys.push_back(dos::Extended(dos::keys::kCtrlF4));
            } else {
                const std::vector<dos::Key> typed = dos::TextKeys(part);
                keys.insert(keys.end(), typed.begin(), typed.end());
            }
        }
        return keys;
    }

    TempDir dir{"cached-catalog"};
};

TEST_F(CachedCatalog, TheCatalogIsTheSameByteForByteWithTheCacheAndWithout) {
    const std::string one = MakeDisk("1.img", "DISK ONE");
    const std::string two = MakeDisk("2.img", "DISK TWO");
    // Catalog A Disk, a key at its end, Ctrl-F4, the same for the second disk, Esc.
    const std::vector<dos::Key> keys = Keys({"4", "\r", "^F4", "4", "\r", "\x1b"});
    const Outcome plain = Catalogue(one + " " + two, 0, keys);
    const Outcome cached = Catalogue(one + " " + two, 100, keys);
    ASSERT_EQ(plain.passReads.size(), 2u);
    ASSERT_EQ(cached.passReads.size(), 2u);
    EXPECT_GT(plain.catalog.size(), 8u * 88);
    EXPECT_EQ(plain.summary.size(), 2u * 30);
    EXPECT_EQ(cached.catalog, plain.catalog);
    EXPECT_EQ(cached.summary, plain.summary);
    EXPECT_NE(plain.catalog.find("DISK ONE"), std::string::npos);
    EXPECT_NE(plain.catalog.find("DISK TWO"), std::string::npos);
    // The cache took part: the disks' sectors went through it.
    EXPECT_GT(cached.counters.sectorsRequested, 0u);
    EXPECT_GT(cached.counters.sectorsAdded, 0u);
    EXPECT_EQ(plain.counters.sectorsRequested, 0u);
}

TEST_F(CachedCatalog, ADiskCataloguedTwiceIsReadFromTheCacheTheSecondTime) {
    const std::string disk = MakeDisk("1.img", "DISK ONE");
    // The second time, Y answers the warning that the label is in the catalog already.
    const std::vector<dos::Key> keys = Keys({"4", "\r", "4", "Y", "\r", "\x1b"});
    const Outcome plain = Catalogue(disk, 0, keys);
    const Outcome cached = Catalogue(disk, 100, keys);
    ASSERT_EQ(plain.passReads.size(), 2u);
    ASSERT_EQ(cached.passReads.size(), 2u);
    EXPECT_GT(plain.passReads[1], 0u);
    EXPECT_LE(cached.passReads[0], plain.passReads[0]);
    EXPECT_EQ(cached.passReads[1], 0u);
    EXPECT_EQ(cached.catalog, plain.catalog);
    EXPECT_EQ(cached.summary, plain.summary);
}

// A (Directory of Specified Drive), Enter on "*.*", a key for the insert prompt, Esc out of
// the list; twice.
TEST_F(CachedCatalog, DirectoryOfSpecifiedDriveRegistersTheDriveItLists) {
    const std::string disk = MakeDisk("1.img", "DISK ONE");
    const std::vector<dos::Key> keys =
        Keys({"a", "\r", " ", "\x1b", "a", "\r", " ", "\x1b", "\x1b"});
    const Outcome plain = Catalogue(disk, 0, keys);
    const Outcome cached = Catalogue(disk, 100, keys);
    ASSERT_EQ(plain.passReads.size(), 2u);
    ASSERT_EQ(cached.passReads.size(), 2u);
    EXPECT_TRUE(cached.registeredA);
    EXPECT_GT(plain.passReads[1], 0u);  // the label is read from the root each time
    EXPECT_EQ(cached.passReads[1], 0u);
}

}  // namespace
}  // namespace voltary
