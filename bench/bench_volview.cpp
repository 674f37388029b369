// Times volview on a catalog of 32,767 records against the standard tools on the same
// records as text: /E1 to /E6 against LC_ALL=C sort with the same key, /E0 against cat.
// Every run writes to /dev/null.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;
using bench::Timing;
constexpr int kRepetitions = 9;
constexpr double kTarget = 1.5;

// The two commands run in turns, so that both meet the same load on the machine; each
// figure is the least of its runs, the least disturbed one.
std::pair<Timing, Timing> Fastest(const std::vector<std::string>& ours,
                                  const std::vector<std::string>& theirs) {
    Timing best[2] = {{1e9, 1e9}, {1e9, 1e9}};
    for (int i = 0; i < kRepetitions; ++i) {
        for (int which = 0; which < 2; ++which) {
            const auto& command = which == 0 ? ours : theirs;
            Timing timing;
            if (!bench::TimeRun(command, timing)) {
                std::fprintf(stderr, "failed: %s\n", command[0].c_str());
                std::exit(1);
            }
            best[which].wall = std::min(best[which].wall, timing.wall);
            best[which].cpu = std::min(best[which].cpu, timing.cpu);
        }
    }
    return {best[0], best[1]};
}

void Print(const char* ours, const char* theirs, const Timing& a, const Timing& b) {
    std::printf(
        "%-16s %6.1f ms (cpu %6.1f)   %-14s %6.1f ms (cpu %6.1f)   ratio %5.2f (cpu %5.2f)\n", ours,
        a.wall, a.cpu, theirs, b.wall, b.cpu, a.wall / b.wall, a.cpu / b.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    // volview is built beside this program: build/bench/.. /bin/volview.
    const std::string volview =
        argc > 1 ? argv[1]
                 : (fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "volview")
                       .string();
    if (!fs::exists(volview)) {
        std::fprintf(stderr, "no %s: build the volview target first\n", volview.c_str());
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "bench-volview-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path root = pattern;
    fs::create_directories(root / "c" / "CAT");
    fs::create_directories(root / "config" / "voltary");
    std::ofstream(root / "config" / "voltary" / "dos.conf")
        << "[drives]\nC = " << (root / "c").string() << "\n";
    std::ofstream(root / "config" / "voltary" / "voltary.conf") << "catalogDirectory = C:\\CAT\n";

    const auto records = bench::MakeCatalog();
    bench::WriteCatalog(root / "c" / "CAT" / "VOLTARY.DTA", records);
    const std::string listing = (root / "LISTING.TXT").string();
    bench::WriteListing(listing, records);

    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        unsetenv((std::string("DOSDRIVE_") + letter).c_str());
    fs::current_path(root / "c");  // where the sort's work file goes

    // Columns of the listing: subdirectory 1-13, name 14-25 (extension 23-25), volume
    // 27-37, archive 39-46, date 61-71 (month, day, year), time 73-77, comment from 84.
    const std::string name = "-k1.14,1.25";
    const struct {
        const char* option;
        std::vector<std::string> keys;
    } sorts[] = {
        {"/E1", {"-k1.23,1.25", name}},
        {"/E2", {"-k1.1,1.13", name}},
        {"/E3", {"-k1.27,1.37", name}},
        {"/E4", {"-k1.39,1.46", name}},
        {"/E5", {"-k1.84", name}},
        {"/E6", {"-k1.68,1.71", "-k1.61,1.63M", "-k1.65,1.66n", "-k1.73,1.77", name}},
    };
    std::printf("%d records, printer format 2, fastest of %d runs in turns, output to /dev/null\n",
                bench::kCatalogRecords, kRepetitions);
    bool met = true;
    for (const auto& s : sorts) {
        std::vector<std::string> sort = {"sort", "-t", "\t"};
        sort.insert(sort.end(), s.keys.begin(), s.keys.end());
        sort.push_back(listing);
        const auto [ours, theirs] = Fastest({volview, s.option, "/P2"}, sort);
        met = met && ours.wall <= kTarget * theirs.wall;
        Print((std::string("volview ") + s.option).c_str(), "LC_ALL=C sort", ours, theirs);
    }
    const auto [ours, cat] = Fastest({volview, "/E0", "/P2"}, {"cat", listing});
    Print("volview /E0", "cat", ours, cat);
    std::printf(met ? "every sorted report within %.1fx of sort (wall clock)\n"
                    : "some sorted report slower than %.1fx sort (wall clock)\n",
                kTarget);

    fs::current_path(root.parent_path());
    fs::remove_all(root);
    return 0;
}
