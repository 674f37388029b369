// Times listing the members of a 100 MB ZIP with 10,000 members and an LZH with 1,000
// members against one read of each file (page cache warm), and the whole listing process
// against unzip -Z1 and lsar on the same files. The same for a 100 MB 7-Zip archive and a
// 100 MB gzipped tar of 10,000 members each, read through libarchive, against `7z l` and
// `tar tzf` (target: within 1.5 times); 7z and tar make those once into a cache directory,
// $VOLTARY_BENCH_CACHE or else ~/.cache/voltary-bench, as making them takes a while.
//   bench_archives [--keep DIR]     run the benchmark (DIR keeps the ZIP and LZH archives)
//   bench_archives --list FILE      list FILE's members as the cataloguer reads them
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "cataloguer/engine/archive_kinds.h"
#include "cataloguer/engine/automatic_comments.h"
#include "platform/drives/dos.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kZipMembers = 10000, kLzhMembers = 1000, kTodayMembers = 10000;
constexpr int kMeanMemberSize = 10000;
constexpr int kRepetitions = 9;

template <typename F>
double MedianMs(int repetitions, F run) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return bench::Median(times);
}

std::uint32_t Crc32(const std::string& data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : data) crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFF;
}

// Stored members with paths, a central directory and its end record, as zip writes them.
void WriteZip(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    bench::Generator random;
    bench::Out directory;
    std::uint32_t offset = 0;
    for (int i = 0; i < kZipMembers; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "dir%02d/member%05d.dat", i % 50, i);
        const std::string data = random.Data(kMeanMemberSize);
        const auto size = static_cast<std::uint32_t>(data.size());
        const std::uint32_t crc = Crc32(data);
        bench::Out local;
        local.U32(0x04034b50).U16(10).U16(0).U16(0).U16(0x6000).U16(0x5A21).U32(crc);
        local.U32(size).U32(size).U16(static_cast<unsigned>(std::string(name).size())).U16(0);
        local.Raw(name);
        out << local.bytes << data;
        directory.U32(0x02014b50).U16(0x031E).U16(10).U16(0).U16(0).U16(0x6000).U16(0x5A21);
        directory.U32(crc).U32(size).U32(size).U16(static_cast<unsigned>(std::string(name).size()));
        directory.U16(0).U16(0).U16(0).U16(0).U32(0x81A40000).U32(offset).Raw(name);
        offset += static_cast<std::uint32_t>(local.bytes.size()) + size;
    }
    bench::Out end;
    end.U32(0x06054b50).U16(0).U16(0).U16(kZipMembers).U16(kZipMembers);
    end.U32(static_cast<std::uint32_t>(directory.bytes.size())).U32(offset).U16(0);
    out << directory.bytes << end.bytes;
}

double ReadOnceMs(const fs::path& path) {
    std::vector<char> buffer(1 << 20);
    return MedianMs(kRepetitions, [&] {
        const int fd = open(path.c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    });
}

// Lists through the cataloguer's reader, with the file's directory as C:\ and current.
class Lister {
  public:
    explicit Lister(const fs::path& path) : dos_(MapOf(path)), name_(path.filename().string()) {
        dos_.SelectDisk(2);
        dos_.ChangeDirectory("C:\\");
        const std::size_t dot = name_.find('.');
        padded_ = name_.substr(0, dot);
        padded_.resize(8, ' ');
        std::string extension = name_.substr(dot + 1);
        extension.resize(3, ' ');
        padded_ += "." + extension;
        for (char& c : padded_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }

    // The number of members entered, or -1 when the reader failed.
    int List(bool print) {
        const voltary::ArchiveKind* kind = voltary::ArchiveKindOf(padded_);
        if (kind == nullptr) return -1;
        voltary::LpText<30> comment;
        const int count = voltary::ReadArchive(*kind, dos_, padded_, "*.*", summerTime_, nullptr,
                                               table_, comment);
        if (print) {
            for (int i = 0; i < count; ++i)
                std::printf("%s\n", table_.members[i].name.str().c_str());
            if (!table_.success) std::printf("Problem Reading %s\n", name_.c_str());
        }
        return table_.success ? count : -1;
    }

  private:
    static dos::DriveMap MapOf(const fs::path& path) {
        dos::DriveMap map;
        map.hostRoot[2] = path.parent_path().string();
        return map;
    }
    dos::Dos dos_;
    std::string name_, padded_;
    voltary::MemberTable table_;
    voltary::DaylightSavingTable summerTime_;
};

bool HaveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Wall time of a whole process with its output thrown away.
double ProcessMs(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    return MedianMs(5, [&] {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    });
}

// 10,000 files in 50 directories, about 100 MB of data that does not compress, archived by
// tar with gzip and by 7z (solid, as it archives by default) unless the cache has them.
bool MakeTodaysArchives(const fs::path& cache) {
    if (fs::exists(cache / "BENCH.TGZ") && fs::exists(cache / "BENCH.7Z")) return true;
    if (!HaveTool("tar") || !HaveTool("7z")) return false;
    fs::create_directories(cache);
    const fs::path tree = cache / "tree";
    fs::remove_all(tree);
    bench::Generator random;
    for (int i = 0; i < kTodayMembers; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "dir%02d/member%05d.dat", i % 50, i);
        fs::create_directories((tree / name).parent_path());
        std::ofstream(tree / name, std::ios::binary) << random.Data(kMeanMemberSize);
    }
    std::printf("making %s/BENCH.TGZ and BENCH.7Z once\n", cache.c_str());
    std::fflush(stdout);
    const std::string made = "cd '" + tree.string() +
                             "' && tar czf ../BENCH.TGZ.part . && 7z a -bd -mx=1 ../BENCH.7Z.part"
                             " . >/dev/null && cd .. && mv BENCH.TGZ.part BENCH.TGZ && "
                             "mv BENCH.7Z.part BENCH.7Z";
    const bool ok = std::system(made.c_str()) == 0;
    fs::remove_all(tree);
    return ok;
}

fs::path CacheDirectory() {
    if (const char* cache = std::getenv("VOLTARY_BENCH_CACHE")) return cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME")) return fs::path(xdg) / "voltary-bench";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/tmp") / ".cache" / "voltary-bench";
}

// A tool that lists the same archive: what the report calls it, and its command line
// without the archive's path.
struct Baseline {
    std::string label;
    std::vector<std::string> command;
};

void Report(const char* kind, const fs::path& path, int members, const std::string& self,
            const std::vector<Baseline>& baselines) {
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    ReadOnceMs(path);  // warm the page cache
    const double read = ReadOnceMs(path);
    int listed = 0;
    Lister lister(path);
    const double list = MedianMs(kRepetitions, [&] { listed = lister.List(false); });
    std::printf(
        "%s %7.1f MB, %5d members (%d entered): list %8.3f ms, read once %8.3f ms, "
        "ratio %6.2f%%\n",
        kind, mb, members, listed, list, read, 100.0 * list / read);

    const double ours = ProcessMs({self, "--list", path.string()});
    std::printf("%s whole process: ours %8.2f ms", kind, ours);
    for (const Baseline& baseline : baselines) {
        if (!HaveTool(baseline.command[0])) continue;
        std::vector<std::string> command = baseline.command;
        command.push_back(path.string());
        const double theirs = ProcessMs(command);
        std::printf(", %s %8.2f ms (ratio %.2f)", baseline.label.c_str(), theirs, ours / theirs);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--list") {
        static Lister lister(fs::absolute(argv[2]));
        return lister.List(true) < 0;
    }
    fs::path dir;
    const bool keep = argc == 3 && std::string(argv[1]) == "--keep";
    if (keep) {
        dir = argv[2];
        fs::create_directories(dir);
    } else {
        std::string pattern = (fs::temp_directory_path() / "bench_archivesXXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const fs::path zip = dir / "BENCH.ZIP", lzh = dir / "BENCH.LZH";
    if (!fs::exists(zip)) WriteZip(zip);
    if (!fs::exists(lzh)) bench::WriteLzh(lzh, kLzhMembers, kMeanMemberSize);
    std::printf("Listing members against reading the file once (target for ZIP: under 5%%)\n");
    const Baseline lsar{"lsar", {"lsar"}};
    Report("ZIP", zip, kZipMembers, self, {{"unzip -Z1", {"unzip", "-Z1"}}, lsar});
    Report("LZH", lzh, kLzhMembers, self, {lsar});
    if (!keep) fs::remove_all(dir);

    const fs::path cache = CacheDirectory();
    if (!MakeTodaysArchives(cache)) {
        std::printf("7Z and TGZ left out: tar and 7z are needed to make them\n");
        return 0;
    }
    std::printf("Through libarchive, against the tools of the formats (target: ratio under 1.5)\n");
    Report("7Z ", cache / "BENCH.7Z", kTodayMembers, self, {{"7z l", {"7z", "l"}}});
    Report("TGZ", cache / "BENCH.TGZ", kTodayMembers, self, {{"tar tzf", {"tar", "tzf"}}});
    return 0;
}
