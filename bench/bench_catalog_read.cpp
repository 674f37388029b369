// Times a buffered read pass over a catalog of 32,767 records against one read() of the
// same file, with the file in the page cache, the passes and the read taken in turns: the
// pass that looks at each record where it lies in the transfer buffer (CatalogReadBytes, as
// the pass feeding the sorted reports reads), and the pass that copies each into the current
// record (CatalogReadNext, for the passes that keep or change it).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/catalog_file.h"
#include "common/little_endian.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRecords = 32767;
constexpr int kRepetitions = 101;
constexpr int kWarmUp = 20;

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

// What the block size alone costs: the same file read with plain read()s of 700 records,
// the size of the catalog passes' transfer buffer, with nothing above them.
double TimeBlockReads(const fs::path& path, std::vector<char>& block, long& sink) {
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) sink += got;
    ::close(fd);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each record's file size is summed, so that every record is looked at; the sum is kept in
// a local and goes to the sink once, as the caller's sink would otherwise be read and
// written back for every record.
template <bool kCopied>
double TimeReadPass(voltary::CatalogAccess& access, long& sink) {
    const auto start = Clock::now();
    voltary::CatalogBuffersGet(access, false, voltary::kCatalogReserve);
    if (voltary::CatalogOpenInput(access) != dos::kOk) std::exit(1);
    long sizes = 0;
    for (int k = 0; k < kRecords; ++k) {
        if constexpr (kCopied) {
            if (!voltary::CatalogReadNext(access)) std::exit(1);
            sizes += access.current.fileSize;
        } else {
            const std::uint8_t* record = voltary::CatalogReadBytes(access);
            if (record == nullptr) std::exit(1);
            sizes += voltary::GetInt32(std::span(record, voltary::kCatalogRecordSize),
                                       voltary::catalog_layout::kFileSizeAt);
        }
    }
    sink += sizes;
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
    std::vector<char> block(static_cast<std::size_t>(voltary::kMaxBufferRecords) * 88);
    long sink = 0;
    // The page cache, and the read's large buffer: its first reads are slower by a good part
    // than the later ones (the passes' small buffer is warm at once).
    for (int r = 0; r < kWarmUp; ++r) {
        TimeOneRead(file, buffer, sink);
        TimeReadPass<false>(access, sink);
        TimeReadPass<true>(access, sink);
    }
    std::vector<double> baseline, inPlace, copied, blocks;
    for (int r = 0; r < kRepetitions; ++r) {
        baseline.push_back(TimeOneRead(file, buffer, sink));
        inPlace.push_back(TimeReadPass<false>(access, sink));
        copied.push_back(TimeReadPass<true>(access, sink));
        blocks.push_back(TimeBlockReads(file, block, sink));
    }
    const double base = bench::Median(baseline);
    std::printf(
        "32,767 records, median of %d runs: CatalogReadBytes pass %.3f ms, one read() "
        "%.3f ms, ratio %.2f  (target: within 2x)  [%ld]\n",
        kRepetitions, bench::Median(inPlace), base, bench::Median(inPlace) / base, sink % 10);
    std::printf("  CatalogReadNext pass (a copy of each record) %.3f ms, ratio %.2f\n",
                bench::Median(copied), bench::Median(copied) / base);
    std::printf("  plain read()s of 700 records, nothing else  %.3f ms, ratio %.2f\n",
                bench::Median(blocks), bench::Median(blocks) / base);
    fs::remove_all(pattern);
    return 0;
}
