// Times "Directory of Specified Drive" (main menu, drive letter) on disk images against the
// Debian tools on the same images: a full 1.44 MB diskette image against `mdir -/ -a`, an
// ISO image of 10,000 files in 500 directories against `xorriso -indev X -find`. The
// cataloguer runs in this process on the headless screen; its figure is the run with the
// operation less the same run without it. Also times a walk of the whole tree through the
// DOS services (label, every directory, free space), which the operation's disk scan stops
// after 256 directories and 5,050 entries. And counts what a directory listing reads of a
// FAT image. Ratios are printed, nothing is asserted.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "cataloguer/app/startup.h"
#include "cataloguer/catalog/catalog_operations.h"
#include "cataloguer/comments/comment_operations.h"
#include "cataloguer/reports/report_operations.h"
#include "cataloguer/state/cataloguer.h"
#include "platform/drives/dos.h"
#include "platform/drives/fat_drive.h"
#include "platform/drives/image_file.h"
#include "platform/screen/headless.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::TimeRun;
using bench::Timing;
constexpr int kRepetitions = 9;
constexpr double kTarget = 1.5;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

bool Run(const std::string& command) {
    return std::system(("MTOOLS_SKIP_CHECK=1 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// The cataloguer with A: on the image and C: (its catalog files) on a folder of its own,
// run on the headless screen with the keys given, as main runs it.
double TimeCataloguer(const std::string& image, const fs::path& catalogs,
                      const std::vector<dos::Key>& keys, std::string* footer = nullptr) {
    dos::DriveMap map;
    map.hostRoot[0] = image;
    map.hostRoot[2] = catalogs.string();
    const auto start = Clock::now();
    dos::Dos dos(map);
    dos.SelectDisk(2);
    dos.ChangeDirectory("C:\\");
    dos::Screen screen;
    dos::Headless headless(screen, keys);
    dos::FixedClock clock{dos::DateTime{1994, 3, 15, 2, 10, 30, 45, 0}};
    dos::RecordingSound sound;
    dos::RecordingDelays delays;
    dos::MemoryBudget memory;
    dos::Printers printers({(catalogs / "LPT1.PRN").string(), (catalogs / "LPT2.PRN").string()});
    dos::Environment environment;
    environment.Set("COMSPEC", "C:\\COMMAND.COM");
    voltary::VoltaryConfig config;
    voltary::Cataloguer cataloguer(
        dos::Services{dos, screen, headless, clock, sound, delays, memory, printers, environment},
        config);
    voltary::InstallCatalogOperations(cataloguer.operations);
    voltary::InstallReportOperations(cataloguer.operations);
    voltary::InstallCommentOperations(cataloguer.operations);
    try {
        voltary::RunVoltary(cataloguer, {});
    } catch (const dos::ScriptExhausted&) {
        if (footer == nullptr) {
            std::fprintf(stderr, "the cataloguer wanted more keys\n");
            std::exit(1);
        }
    }
    if (footer != nullptr) *footer = headless.Row(24);
    return Milliseconds(start);
}

// "A" on the main menu, Enter on the filespec "*.*", a key for the insert prompt, Esc out
// of the list and Esc out of the program; the base run is Esc alone.
double TimeDirectoryOfDrive(const std::string& image, const fs::path& catalogs) {
    using dos::Plain;
    const std::vector<dos::Key> show = {Plain('a'), Plain(13), Plain(' '), Plain(27), Plain(27)};
    const std::vector<dos::Key> base = {Plain(27)};
    return TimeCataloguer(image, catalogs, show) - TimeCataloguer(image, catalogs, base);
}

// Every directory and entry through find first / next, the label and free space.
double TimeWalk(const std::string& image, int& entries) {
    const auto start = Clock::now();
    dos::DriveMap map;
    map.hostRoot[0] = image;
    dos::Dos dos(map);
    entries = 0;
    dos::ExtendedFcb transfer{};
    bool failed = false;
    dos.FcbFindFirst(dos::LabelFcb(1, "???????????"), transfer, failed);
    std::deque<std::string> directories = {"A:\\"};
    while (!directories.empty()) {
        const std::string dir = directories.front();
        directories.pop_front();
        dos::FindData found;
        for (dos::Error error = dos.FindFirst(dir + "*.*", dos::kAttrAnyEntry, found);
             error == dos::kOk; error = dos.FindNext(found)) {
            if (found.name == "." || found.name == "..") continue;
            ++entries;
            if ((found.attr & dos::kAttrDirectory) != 0)
                directories.push_back(dir + found.name + "\\");
        }
    }
    dos::DiskSpace space;
    dos.FreeSpace(1, space);
    return Milliseconds(start);
}

struct Figures {
    double ours = 1e9;
    double walk = 1e9;
    double theirs = 1e9;
    int entries = 0;  // files and directories the walk found
};

// Runs in turns so that all meet the same load; each figure is the least of its runs.
Figures Fastest(const std::string& image, const fs::path& catalogs,
                const std::vector<std::string>& baseline) {
    Figures best;
    for (int i = 0; i < kRepetitions; ++i) {
        best.ours = std::min(best.ours, TimeDirectoryOfDrive(image, catalogs));
        best.walk = std::min(best.walk, TimeWalk(image, best.entries));
        Timing theirs;
        if (!TimeRun(baseline, theirs)) {
            std::fprintf(stderr, "failed: %s\n", baseline[0].c_str());
            std::exit(1);
        }
        best.theirs = std::min(best.theirs, theirs.wall);
    }
    return best;
}

// The list screen's footer as the operation leaves it, to show what it listed.
std::string ListedRecords(const std::string& image, const fs::path& catalogs) {
    using dos::Plain;
    std::string footer;
    TimeCataloguer(image, catalogs, {Plain('a'), Plain(13), Plain(' ')}, &footer);
    const std::size_t at = footer.find("Records Found:");
    return at == std::string::npos ? "nothing listed" : footer.substr(at, 22);
}

void Print(const char* what, const char* baseline, const Figures& f, const std::string& listed) {
    std::printf("%s (%d entries; the operation's list: %s)\n", what, f.entries, listed.c_str());
    std::printf("  Directory of Specified Drive %8.1f ms   %-22s %8.1f ms   ratio %5.2f\n", f.ours,
                baseline, f.theirs, f.ours / f.theirs);
    std::printf("  whole tree through DOS calls %8.1f ms   %-22s %8.1f ms   ratio %5.2f\n", f.walk,
                baseline, f.theirs, f.walk / f.theirs);
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    return bench::RandomText(random, size, "abcdefghijklmnopqrstuvwxyz");
}

// A full 1.44 MB diskette: 12 folders of 16 files and 40 files in the root.
std::string MakeFloppy(const fs::path& root) {
    const fs::path stage = root / "floppy";
    fs::create_directories(stage);
    std::mt19937 random(3);
    for (int f = 0; f < 40; ++f) {
        std::ofstream(stage / ("ROOT" + std::to_string(f) + ".TXT")) << RandomBytes(random, 3000);
    }
    for (int d = 0; d < 12; ++d) {
        const fs::path dir = stage / ("DIR" + std::to_string(d));
        fs::create_directories(dir);
        for (int f = 0; f < 16; ++f) {
            std::ofstream(dir / ("FILE" + std::to_string(f) + ".DAT")) << RandomBytes(random, 5000);
        }
    }
    const std::string image = (root / "floppy.img").string();
    if (!Run("mformat -C -i " + image + " -f 1440 -v BENCH ::") ||
        !Run("cd " + stage.string() + " && mcopy -s -m -i " + image + " * ::/")) {
        std::fprintf(stderr, "mtools failed\n");
        std::exit(1);
    }
    return image;
}

// 500 folders of 20 files each, with Joliet names.
std::string MakeIso(const fs::path& root) {
    const fs::path stage = root / "cd";
    for (int d = 0; d < 500; ++d) {
        const fs::path dir = stage / ("Folder number " + std::to_string(d));
        fs::create_directories(dir);
        for (int f = 0; f < 20; ++f) {
            std::ofstream(dir / ("Document " + std::to_string(f) + ".text")) << d << ' ' << f;
        }
    }
    const std::string image = (root / "cd.iso").string();
    if (!Run("xorriso -outdev " + image + " -joliet on -volid BENCHCD -map " + stage.string() +
             " /")) {
        std::fprintf(stderr, "xorriso failed\n");
        std::exit(1);
    }
    return image;
}

// Counts the sectors a FAT drive reads.
class CountingSectors : public dos::SectorDevice {
  public:
    explicit CountingSectors(std::shared_ptr<dos::SectorDevice> inner) : inner_(std::move(inner)) {}
    std::uint64_t SectorCount() const override { return inner_->SectorCount(); }
    bool Writable() const override { return inner_->Writable(); }
    dos::Error Read(std::uint64_t first, std::uint32_t count, std::uint8_t* bytes) override {
        read += count;
        return inner_->Read(first, count, bytes);
    }
    dos::Error Write(std::uint64_t first, std::uint32_t count, const std::uint8_t* bytes) override {
        return inner_->Write(first, count, bytes);
    }
    bool Changed() override { return inner_->Changed(); }
    std::uint64_t read = 0;

  private:
    std::shared_ptr<dos::SectorDevice> inner_;
};

void PrintSectorsRead(const std::string& image) {
    auto counting = std::make_shared<CountingSectors>(
        std::make_shared<dos::ImageSectors>(std::make_shared<dos::ImageFile>(image, false), 0));
    std::array<std::unique_ptr<dos::Drive>, 26> drives;
    drives[0] = std::make_unique<dos::FatDrive>(counting);
    dos::Dos dos(std::move(drives));
    dos.DriveReady(0);  // the volume is read when first used
    const std::uint64_t mounted = counting->read;
    dos::FindData found;
    int entries = 0;
    for (dos::Error e = dos.FindFirst("A:\\DIR3\\*.*", dos::kAttrAnyEntry, found); e == dos::kOk;
         e = dos.FindNext(found)) {
        ++entries;
    }
    std::printf(
        "listing A:\\DIR3 (%d entries) read %llu of the image's %llu sectors "
        "(%llu to mount it)\n",
        entries, static_cast<unsigned long long>(counting->read),
        static_cast<unsigned long long>(counting->SectorCount()),
        static_cast<unsigned long long>(mounted));
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "bench-images-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path root = pattern;
    const fs::path catalogs = root / "catalogs";
    fs::create_directories(catalogs);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        unsetenv((std::string("DOSDRIVE_") + letter).c_str());
    }
    setenv("MTOOLS_SKIP_CHECK", "1", 1);

    std::printf("fastest of %d runs in turns; target within %.1fx\n", kRepetitions, kTarget);
    const std::string floppy = MakeFloppy(root);
    Print("1.44 MB diskette image", "mdir -/ -a",
          Fastest(floppy, catalogs, {"mdir", "-/", "-a", "-i", floppy, "::"}),
          ListedRecords(floppy, catalogs));
    PrintSectorsRead(floppy);
    const std::string iso = MakeIso(root);
    Print("ISO image, 10,000 files in 500 directories", "xorriso -indev X -find",
          Fastest(iso, catalogs, {"xorriso", "-indev", iso, "-find"}),
          ListedRecords(iso, catalogs));

    fs::remove_all(root);
    return 0;
}
