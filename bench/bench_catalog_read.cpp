// Times a buffered read pass (CatalogReadNext) over a catalog of 32,767 records against
// one read() of the same file, with the file in the page cache.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/catalog_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRecords = 32767;
constexpr int kRepetitions = 21;

void WriteCatalog(const fs::path& path) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kRecords) * 88);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    for (std::size_t at = 0; at < bytes.size(); at += 88) {
        for (std::size_t field : {0, 13, 27, 39, 57}) bytes[at + field] %= 31;
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

double TimeOneRead(const fs::path& path, std::vector<char>& buffer, long& sink) {
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sink += got + buffer[static_cast<std::size_t>(got) - 1];
    return ms;
}

double TimeReadPass(voltary::CatalogAccess& access, long& sink) {
    const auto start = Clock::now();
    voltary::CatalogBuffersGet(access, false, voltary::kCatalogReserve);
    if (voltary::CatalogOpenInput(access) != dos::kOk) std::exit(1);
    for (int k = 0; k < kRecords; ++k) {
        voltary::CatalogReadNext(access);
        sink += access.current.fileSize;
    }
    access.input.Close();
    voltary::CatalogBuffersFree(access, false);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "benchcat.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path file = fs::path(pattern) / "BENCH.DTA";
    WriteCatalog(file);

    dos::DriveMap map;
    map.hostRoot[2] = pattern;
    dos::Dos dos(map);
    dos::MemoryBudget memory;
    voltary::CatalogAccess access(dos, memory);
    access.catalogPath = "C:\\BENCH.DTA";

    std::vector<char> buffer(static_cast<std::size_t>(kRecords) * 88);
    long sink = 0;
    TimeOneRead(file, buffer, sink);  // warm the page cache
    std::vector<double> baseline, ours;
    for (int r = 0; r < kRepetitions; ++r) {
        baseline.push_back(TimeOneRead(file, buffer, sink));
        ours.push_back(TimeReadPass(access, sink));
    }
    const double base = bench::Median(baseline), mine = bench::Median(ours);
    std::printf(
        "32,767 records, median of %d runs: CatalogReadNext pass %.3f ms, one read() "
        "%.3f ms, ratio %.2f  (target: within 2x)  [%ld]\n",
        kRepetitions, mine, base, mine / base, sink % 10);
    fs::remove_all(pattern);
    return 0;
}
