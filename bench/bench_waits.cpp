// Times what a user of the cataloguer waits for, each against the baseline its target
// names, as CPU time (medians of runs taken in turns with the baseline):
//   - printed listings, first screens and list moves run the built voltary in tmux at
//     80 x 25 (TERM as tmux sets it), where the terminal is part of the cost; the
//     program's CPU time is read from /proc between the key that starts the work and the
//     moment the program waits for a key again with the expected screen shown;
//   - bytes sent to the terminal for one Down and one PgDn in a long list (tmux pipe-pane);
//   - volview /E0 and /S as whole processes.
// Baselines run as processes with LC_ALL=C and their output to a file or /dev/null.
//   bench_waits [BIN_DIR]      BIN_DIR holds voltary and volview (default: the build's bin/)
//   bench_waits --setup DIR    only makes the catalog, disks and configuration in DIR
//                              (XDG_CONFIG_HOME=DIR/config, catalogs in DIR/c/CAT)
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Timing;
constexpr int kRepetitions = 7;
constexpr int kDirectories = 100, kFilesPerDirectory = 50;
constexpr int kLzhMembers = 1000, kLzhMeanSize = 10000;
// Longer than the wait that tells a lone Esc from an Alt prefix.
constexpr auto kQuiet = std::chrono::milliseconds(60);
constexpr auto kTimeout = std::chrono::seconds(300);

using testing_support::TmuxSession;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Measured {
    double cpu = 0;   // ms of the program's CPU time
    double wall = 0;  // ms from the key to the program's last work
};

// voltary in a tmux server of its own, 80 x 25.
class Session {
  public:
    Session(const fs::path& root, const std::string& voltary, const std::string& arguments) {
        const fs::path pid = tmux_.Dir() / "pid";
        tmux_.Start("cd " + TmuxSession::Quote((root / "c").string()) + "\necho $$ > " +
                    TmuxSession::Quote(pid.string()) + "\nexec " + TmuxSession::Quote(voltary) +
                    " " + arguments);
        for (int tries = 0; tries < 500 && pid_ <= 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream(pid) >> pid_;
        }
    }

    void Keys(const std::string& keys) const { tmux_.Send(keys); }
    void Text(const std::string& text) const { tmux_.Send("-l " + TmuxSession::Quote(text)); }
    std::string Screen() const { return tmux_.Screen(); }
    // Everything the program writes to the terminal from now on goes to the file as well.
    void Record(const fs::path& file) const {
        tmux_.Tmux("pipe-pane -o " +
                   TmuxSession::Quote("cat >> " + TmuxSession::Quote(file.string())));
    }

    // Sends the keys and waits until the program waits for a key with `marker` on the
    // screen. Stops the benchmark when that does not come.
    Measured Measure(const std::string& keys, const std::string& marker) const {
        const double before = CpuMs();
        const auto start = Clock::now();
        if (!keys.empty()) Keys(keys);
        double last = before;
        auto lastChange = start;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto now = Clock::now();
            const double cpu = CpuMs();
            if (cpu != last || !Waiting()) {
                if (cpu != last) lastChange = now;
                last = cpu;
            } else if (now - lastChange >= kQuiet && (last != before || keys.empty())) {
                if (Screen().find(marker) != std::string::npos)
                    return Measured{last - before, Ms(lastChange - start)};
                lastChange = now;  // idle but not there yet (a slow terminal): look again
            }
            if (now - start > kTimeout) {
                std::fprintf(stderr, "no \"%s\" after %s:\n%s\n", marker.c_str(), keys.c_str(),
                             Screen().c_str());
                std::exit(1);
            }
        }
    }

  private:
    // The program's CPU time so far, in ms.
    double CpuMs() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
        double ns = 0;
        in >> ns;
        return ns / 1e6;
    }
    // Asleep, as it is while waiting for a key.
    bool Waiting() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
    }

    TmuxSession tmux_;
    pid_t pid_ = 0;
};

// A baseline process; stops the benchmark when it fails.
double BaselineCpu(const std::vector<std::string>& command,
                   const std::string& output = "/dev/null") {
    Timing timing;
    if (!bench::TimeRun(command, timing, output)) {
        std::fprintf(stderr, "failed: %s\n", command[0].c_str());
        std::exit(1);
    }
    return timing.cpu;
}

struct Row {
    std::string what, baseline, target;
    std::vector<double> ours, theirs, wall;
};

void Print(const Row& row) {
    const double ours = bench::Median(row.ours), theirs = bench::Median(row.theirs);
    std::printf("%-44s cpu %8.1f ms (wall %7.1f)  %-22s cpu %6.1f ms  ratio %6.2f  (target %s)\n",
                row.what.c_str(), ours, bench::Median(row.wall), row.baseline.c_str(), theirs,
                ours / theirs, row.target.c_str());
    std::fflush(stdout);
}

// 100 directories (the root, 9 below it, 90 below those) of 50 plain files each.
void MakeDiskTree(const fs::path& disk) {
    std::mt19937 random(5);
    std::vector<fs::path> directories = {disk};
    for (int top = 0; top < 9; ++top) {
        const fs::path dir = disk / ("dir" + std::to_string(top));
        directories.push_back(dir);
        for (int sub = 0; sub < 10; ++sub)
            directories.push_back(dir / ("sub" + std::to_string(sub)));
    }
    for (const fs::path& dir : directories) {
        fs::create_directories(dir);
        for (int f = 0; f < kFilesPerDirectory; ++f) {
            std::ofstream(dir / ("file" + std::to_string(f) + ".txt"))
                << std::string(random() % 2000, 'x');
        }
    }
}

void WriteConfig(const fs::path& root) {
    const fs::path config = root / "config" / "voltary";
    fs::create_directories(config);
    std::ofstream(config / "dos.conf")
        << "delays = off\nsound = off\n[drives]\nA = " << (root / "a").string()
        << "\nB = " << (root / "b").string() << "\nC = " << (root / "c").string()
        << "\n[labels]\nA = BENCHDISK\nB = ARCHIVES\n";
    std::ofstream(config / "voltary.conf")
        << "catalogDirectory = C:\\CAT\\\nmaxFiles = 32767\ncolourDisplay = 1\n";
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : size;
}

// Bytes the program sent for each press of the key in the list.
std::vector<double> TerminalBytes(const Session& session, const fs::path& record,
                                  const std::string& key, int presses) {
    std::vector<double> bytes;
    for (int i = 0; i < presses; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto before = SizeOf(record);
        session.Measure(key, "Records Found:");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // tmux hands it on
        bytes.push_back(static_cast<double>(SizeOf(record) - before));
    }
    return bytes;
}

void MakeFixture(const fs::path& root) {
    fs::create_directories(root / "c" / "CAT");
    fs::create_directories(root / "b");
    WriteConfig(root);
    const auto records = bench::MakeCatalog();
    bench::WriteCatalog(root / "c" / "CAT" / "VOLTARY.DTA", records);
    bench::WriteSummary(root / "c" / "CAT" / "VOLTARY.SUM", records);
    bench::WriteListing(root / "LISTING.TXT", records);
    MakeDiskTree(root / "a");
    bench::WriteLzh(root / "b" / "BENCH.LZH", kLzhMembers, kLzhMeanSize);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--setup") {
        MakeFixture(fs::absolute(argv[2]));
        return 0;
    }
    const fs::path bin = argc > 1
                             ? fs::path(argv[1])
                             : fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
    const std::string voltary = fs::absolute(bin / "voltary").string();
    const std::string volview = fs::absolute(bin / "volview").string();
    if (!fs::exists(voltary) || !fs::exists(volview)) {
        std::fprintf(stderr, "no voltary or volview in %s: build them first\n", bin.c_str());
        return 1;
    }
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "tmux is not installed\n");
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "bench-waits-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path root = pattern;
    MakeFixture(root);
    const std::string listing = (root / "LISTING.TXT").string();
    const std::string lzh = (root / "b" / "BENCH.LZH").string();

    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        unsetenv((std::string("DOSDRIVE_") + letter).c_str());
    fs::current_path(root / "c");
    // The texts that volview's reports are compared with: its own output.
    const std::string everything = (root / "E0.TXT").string(), summary = (root / "S.TXT").string();
    BaselineCpu({volview, "/E0", "/P2"}, everything);
    BaselineCpu({volview, "/S"}, summary);

    std::printf("%s: %d catalog records, CPU time, medians of %d runs in turns\n", bin.c_str(),
                bench::kCatalogRecords, kRepetitions);

    // Printed listing to a disk file.
    {
        Session printing(root, voltary, "/R4 /P2 /NP /NW");
        printing.Measure("", "Exit To DOS");
        printing.Measure("0", "S O R T");
        Row row{"Show All Files by extension, printed to file",
                "volview /E1 to file",
                "1.5x",
                {},
                {},
                {}};
        const fs::path report = root / "c" / "CAT" / "VOLTARY.LST";
        for (int i = 0; i < kRepetitions; ++i) {
            fs::remove(report);
            // The sort reads the catalog before the file name is asked for: both parts count.
            const Measured sorted = printing.Measure("2", "Enter Output File Name");
            const Measured printed = printing.Measure("Enter", "S O R T");
            row.ours.push_back(sorted.cpu + printed.cpu);
            row.wall.push_back(sorted.wall + printed.wall);
            row.theirs.push_back(BaselineCpu({volview, "/E1", "/P2"}, (root / "E1.LST").string()));
        }
        Print(row);
    }

    // First screens and list moves.
    {
        Session screen(root, voltary, "/R1 /P2 /NP /NW");
        screen.Measure("", "Exit To DOS");
        screen.Measure("0", "S O R T");
        Row sorted{
            "Show All Files by extension, first screen", "LC_ALL=C sort", "1.5x", {}, {}, {}};
        for (int i = 0; i < kRepetitions; ++i) {
            const Measured m = screen.Measure("2", "Records Found:");
            sorted.ours.push_back(m.cpu);
            sorted.wall.push_back(m.wall);
            sorted.theirs.push_back(
                BaselineCpu({"sort", "-t", "\t", "-k1.23,1.25", "-k1.14,1.25", listing}));
            screen.Measure("Escape", "S O R T");
        }
        Print(sorted);

        const fs::path record = root / "terminal.bytes";
        screen.Measure("2", "Records Found:");
        screen.Record(record);
        const std::vector<double> down = TerminalBytes(screen, record, "Down", kRepetitions);
        const std::vector<double> pageDown = TerminalBytes(screen, record, "PgDn", kRepetitions);
        std::printf("%-44s %6.0f bytes (target under 200); PgDn %6.0f bytes (target under 1,000)\n",
                    "Bytes to the terminal for one Down", bench::Median(down),
                    bench::Median(pageDown));
        screen.Measure("Escape", "S O R T");

        screen.Measure("Escape", "Exit To DOS");
        screen.Measure("9", "Enter Filespec To Match");
        screen.Keys("C-End");
        screen.Text("*.EXE");
        Row wildcard{"Wildcard *.EXE, first screen", "grep", "1.5x", {}, {}, {}};
        for (int i = 0; i < kRepetitions; ++i) {
            const Measured m = screen.Measure("Enter", "Records Found:");
            wildcard.ours.push_back(m.cpu);
            wildcard.wall.push_back(m.wall);
            wildcard.theirs.push_back(BaselineCpu({"grep", "-F", ".EXE", listing}));
            screen.Measure("Escape", "Enter Filespec To Match");
        }
        Print(wildcard);
    }

    // Cataloguing, and the directory of a drive.
    {
        Session disks(root, voltary, "/FDISKS /NP /NW");
        disks.Measure("", "Exit To DOS");
        disks.Measure("4", "M A I N");  // the first time catalogues, later runs re-catalogue
        Row catalog{
            "Catalog A Disk, 5,000 files in 100 directories", "find -printf", "1.5x", {}, {}, {}};
        for (int i = 0; i < kRepetitions; ++i) {
            const Measured m = disks.Measure("4", "M A I N");
            catalog.ours.push_back(m.cpu);
            catalog.wall.push_back(m.wall);
            catalog.theirs.push_back(
                BaselineCpu({"find", (root / "a").string(), "-printf", "%y %m %s %T@ %p\n"}));
        }
        Print(catalog);

        Row directory{
            "Directory of Specified Drive, LZH of 1,000", "cat of the LZH", "1.2x", {}, {}, {}};
        for (int i = 0; i < kRepetitions; ++i) {
            disks.Measure("b", "Enter Filespec To Match");
            const Measured m = disks.Measure("Enter", "Records Found:");
            directory.ours.push_back(m.cpu);
            directory.wall.push_back(m.wall);
            directory.theirs.push_back(BaselineCpu({"cat", lzh}));
            disks.Measure("Escape", "M A I N");
        }
        Print(directory);
    }

    // The same re-catalogue as the first scan of a fresh process: nothing of the tree is
    // remembered from an earlier scan (listings, short names, attributes).
    {
        Row fresh{
            "Catalog A Disk, first scan of a fresh process", "find -printf", "1.5x", {}, {}, {}};
        for (int i = 0; i < kRepetitions; ++i) {
            Session once(root, voltary, "/FDISKS /NP /NW");
            once.Measure("", "Exit To DOS");
            const Measured m = once.Measure("4", "M A I N");
            fresh.ours.push_back(m.cpu);
            fresh.wall.push_back(m.wall);
            fresh.theirs.push_back(
                BaselineCpu({"find", (root / "a").string(), "-printf", "%y %m %s %T@ %p\n"}));
        }
        Print(fresh);
    }

    // The lister's reports as whole processes.
    for (const auto& [option, text, target] :
         {std::tuple<const char*, std::string, const char*>{"/E0", everything, "3x"},
          {"/S", summary, "2x"}}) {
        Row row{std::string("volview ") + option, "cat of the same listing", target, {}, {}, {}};
        for (int i = 0; i < kRepetitions; ++i) {
            Timing timing;
            std::vector<std::string> command = {volview, option};
            if (std::string(option) == "/E0") command.push_back("/P2");
            if (!bench::TimeRun(command, timing)) return 1;
            row.ours.push_back(timing.cpu);
            row.wall.push_back(timing.wall);
            row.theirs.push_back(BaselineCpu({"cat", text}));
        }
        Print(row);
    }

    fs::current_path(root.parent_path());
    fs::remove_all(root);
    return 0;
}
