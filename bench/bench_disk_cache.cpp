// Catalog A Disk twice on the same FAT diskette image with the resident disk cache on: the
// sectors the BIOS read from the image file on the second pass against the first, with the
// cache's own counters (sectors requested by reads, sectors added). The baseline is the same
// two passes with the cache off. The cataloguer runs in this process on the headless screen.
// Ratios are printed, nothing is asserted.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "cataloguer/app/startup.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/state/cataloguer.h"
#include "platform/drives/dos.h"
#include "platform/screen/headless.h"
#include "platform/services.h"
#include "tests/support/test_services.h"

namespace {

namespace fs = std::filesystem;

bool Run(const std::string& command) {
    return std::system(("MTOOLS_SKIP_CHECK=1 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RandomText(std::mt19937& random, std::size_t size) {
    return bench::RandomText(random, size, "abcdefghijklmnopqrstuvwxyz");
}

// A diskette as people keep them: folders of documents and a ZIP archive in each, whose
// members the cataloguer reads.
std::string MakeDiskette(const fs::path& root) {
    const fs::path stage = root / "stage";
    std::mt19937 random(7);
    for (int d = 0; d < 8; ++d) {
        const fs::path dir = stage / ("DIR" + std::to_string(d));
        fs::create_directories(dir);
        for (int f = 0; f < 12; ++f) {
            std::ofstream(dir / ("DOC" + std::to_string(f) + ".TXT")) << RandomText(random, 4000);
        }
        const std::string members = "M1.TXT M2.TXT M3.TXT M4.TXT";
        for (int m = 1; m <= 4; ++m) {
            std::ofstream(dir / ("M" + std::to_string(m) + ".TXT")) << RandomText(random, 2000);
        }
        if (!Run("cd " + dir.string() + " && zip -q -m PACK" + std::to_string(d) + ".ZIP " +
                 members)) {
            std::fprintf(stderr, "zip failed (is zip installed?)\n");
            std::exit(1);
        }
    }
    const std::string image = (root / "disk.img").string();
    if (!Run("mformat -C -i " + image + " -f 1440 -v BENCHDISK ::") ||
        !Run("cd " + stage.string() + " && mcopy -s -m -i " + image + " * ::/")) {
        std::fprintf(stderr, "mtools failed\n");
        std::exit(1);
    }
    return image;
}

struct Pass {
    unsigned long long imageSectors = 0;  // read by the BIOS from the image file
    unsigned long long requested = 0;     // the cache's counters
    unsigned long long added = 0;
};

// Two passes of Catalog A Disk (the second answers the same-label warning with Y).
std::vector<Pass> CatalogueTwice(const std::string& image, std::int16_t cacheBlocks) {
    dos::DriveMap drives;
    drives.hostRoot[0] = image;
    testing_support::TestServices services(drives);  // the catalogs on C:, a fresh folder
    services.headless.Add(dos::TextKeys("4\r4Y\r\x1b"));
    dos::Dos& dos = services.dos;
    voltary::VoltaryConfig config;
    config.cacheBlocks = cacheBlocks;
    voltary::Cataloguer cataloguer(services.Get(), config);
    voltary::InstallCatalogOperations(cataloguer.operations);
    std::vector<Pass> passes;
    const auto catalogADisk = cataloguer.operations.catalogADisk;
    cataloguer.operations.catalogADisk = [&](voltary::Cataloguer& cataloguer) {
        const voltary::DiskCache::Counters before = cataloguer.diskCache.cache.Count();
        const std::uint64_t read = dos.Bios().SectorsRead();
        catalogADisk(cataloguer);
        const voltary::DiskCache::Counters after = cataloguer.diskCache.cache.Count();
        passes.push_back(Pass{dos.Bios().SectorsRead() - read,
                              after.sectorsRequested - before.sectorsRequested,
                              after.sectorsAdded - before.sectorsAdded});
    };
    if (voltary::RunVoltary(cataloguer, {}) != voltary::kExitDone || passes.size() != 2) {
        std::fprintf(stderr, "the cataloguer did not run both passes\n");
        std::exit(1);
    }
    return passes;
}

double Ratio(const std::vector<Pass>& passes) {
    return passes[0].imageSectors == 0
               ? 0.0
               : static_cast<double>(passes[1].imageSectors) / passes[0].imageSectors;
}

void Print(const char* what, const std::vector<Pass>& passes) {
    std::printf("  %s\n", what);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        std::printf(
            "    pass %zu: %6llu sectors read from the image   (cache: %6llu requested, "
            "%5llu added)\n",
            i + 1, passes[i].imageSectors, passes[i].requested, passes[i].added);
    }
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "bench-cache-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path root = pattern;
    const std::string image = MakeDiskette(root);

    std::printf(
        "Catalog A Disk twice on a 1.44 MB diskette image (8 folders, 96 files, 8 ZIP "
        "archives)\n");
    const std::vector<Pass> off = CatalogueTwice(image, 0);
    Print("cache off", off);
    for (std::int16_t blocks : {100, 511}) {
        const std::vector<Pass> on = CatalogueTwice(image, blocks);
        const std::string what = "cache of " + std::to_string(blocks + 1) + " blocks";
        Print(what.c_str(), on);
        std::printf("    second pass against the first: ratio %5.2f   (cache off: ratio %5.2f)\n",
                    Ratio(on), Ratio(off));
    }
    fs::remove_all(root);
    return 0;
}
