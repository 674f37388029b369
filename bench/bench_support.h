// What the benchmarks share: the catalog of 32,767 random records and its texts, the
// LZH archive of stored members, and the timing of a whole process.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/catalog_record.h"
#include "common/report_lines.h"
#include "common/summary_record.h"
#include "common/text_forms.h"

// The process environment, handed unchanged to every spawned program, so settings made with setenv
// before TimeRun reach the child.
extern char** environ;

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
inline constexpr int kCatalogRecords = 32767;
// Volume labels run DISK0 to DISK399, and the summary has one record per volume.
inline constexpr int kVolumes = 400;

// v is taken by value, so sorting leaves the caller's vector as it was. An empty vector gives 0;
// an even count gives the upper middle: for 4 values, index 2 after sorting.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline std::string RandomText(std::mt19937& random, std::size_t length, const char* alphabet) {
    const std::string letters(alphabet);
    std::string text;
    // Each character takes one draw of the generator; length 0 gives an empty text.
    for (std::size_t i = 0; i < length; ++i) text += letters[random() % letters.size()];
    return text;
}

// Random records on volumes DISK0 to DISK399, in catalog order as the cataloguer writes them.
inline std::vector<voltary::CatalogRecord> MakeCatalog() {
    // Fixed seed 11: every call builds the same catalog.
    std::mt19937 random(11);
    // The last extension is three spaces.
    const char* kExtensions[] = {"TXT", "EXE", "COM", "ZIP", "DOC", "   "};
    std::vector<voltary::CatalogRecord> records(kCatalogRecords);
    for (auto& r : records) {
        // The base name is 3 to 8 letters from A to P, passed through Fit with width 8, then a dot
        // and one of the six extensions.
        r.fileName.assign(
            voltary::Fit(RandomText(random, 3 + random() % 6, "ABCDEFGHIJKLMNOP"), 8) + "." +
            kExtensions[random() % 6]);
        // The subdirectory starts with a backslash or a tilde, each in half the draws, followed by
        // 0 to 8 letters.
        r.subdirectory.assign(voltary::Fit(
            (random() % 2 ? "\\" : "~") + RandomText(random, random() % 9, "ABCDEFGH"), 13));
        r.volumeId.assign(voltary::Fit("DISK" + std::to_string(random() % kVolumes), 11));
        // Three records in four get the dotted archive ID, the rest 1 to 8 letters from PQRS.
        r.archiveId.assign(random() % 4 ? "........"
                                        : RandomText(random, 1 + random() % 8, "PQRS"));
        // Sizes run from 0 to 4,999,999 bytes; dates from 1980 to 2022 with days 1 to 28, which
        // every month has.
        r.fileSize = static_cast<std::int32_t>(random() % 5000000);
        r.dateTime =
            voltary::PackDateTime(1 + random() % 12, 1 + random() % 28, 1980 + random() % 43,
                                  random() % 24, random() % 60, random() % 60);
        // attr is 0x20 when the archive ID equals voltary::kNoArchive, 252 otherwise.
        r.attr = r.archiveId.view() == voltary::kNoArchive ? 0x20 : 252;
        // Two records in three have an empty comment.
        r.comment.assign(random() % 3 ? "" : RandomText(random, random() % 30, "abc DEF"));
    }
    // std::sort is not stable, so records whose keys compare equal may come in any order.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return voltary::CompareCatalogKey(a, b) < 0; });
    return records;
}

// Records go out back to back, each encoded into the same fixed-size buffer, with no header, so
// the file is records.size() times bytes.size() bytes long.
inline void WriteCatalog(const fs::path& path, const std::vector<voltary::CatalogRecord>& records) {
    std::ofstream out(path, std::ios::binary);
    voltary::CatalogRecordBytes bytes;
    for (const auto& r : records) {
        voltary::EncodeCatalogRecord(r, bytes);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

// The summary file of that catalog: one record per volume, in label order.
inline void WriteSummary(const fs::path& path, const std::vector<voltary::CatalogRecord>& records) {
    std::vector<voltary::SummaryRecord> volumes(kVolumes);
    for (int v = 0; v < kVolumes; ++v) {
        volumes[v].label.assign(voltary::Fit("DISK" + std::to_string(v), 11));
        // Catalogue dates fall in March 1994, day 1 to 28 by volume number; free space is the disk
        // size divided by 2 to 8, so volume 5 gets 1457664 / 7 = 208,237.
        volumes[v].dateCatalogued = voltary::PackDateTime(3, 1 + v % 28, 1994, 0, 0, 0);
        volumes[v].diskSize = 1457664;
        volumes[v].freeBytes = 1457664 / (2 + v % 7);
    }
    for (const auto& r : records) {
        // The volume number is read back from the ID after "DISK"; std::stoi stops at the first
        // non-digit, so anything after the digits is ignored: DISK37 gives 37.
        const int v = std::stoi(std::string(r.volumeId.view().substr(4)));
        ++volumes[v].fileCount;
        // spaceUsed adds each file size modulo 20,000, so a 45,123-byte file adds 5,123.
        volumes[v].spaceUsed += r.fileSize % 20000;
    }
    // Records go out in the text order of their labels as CompareText sees it, not by volume
    // number.
    std::sort(volumes.begin(), volumes.end(), [](const auto& a, const auto& b) {
        return voltary::CompareText(a.label, b.label) < 0;
    });
    std::ofstream out(path, std::ios::binary);
    // One zero-filled buffer of kSummaryRecordSize bytes is reused for every record.
    std::array<std::uint8_t, voltary::kSummaryRecordSize> bytes{};
    for (const auto& volume : volumes) {
        voltary::EncodeSummaryRecord(volume, bytes);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

// The same records as text: the lines that volview /E0 /P2 writes.
inline void WriteListing(const fs::path& path, const std::vector<voltary::CatalogRecord>& records) {
    std::ofstream out(path);
    // One ListingLine per record with format 2, each ended by a newline.
    for (const auto& r : records) out << voltary::ListingLine(r, 2) << '\n';
}

// Member data for archives: incompressible bytes from a small generator, sizes around the
// mean.
struct Generator {
    // Xorshift generator: three shift-and-xor steps (13, 7, 17) per number; the fixed nonzero
    // start gives the same sequence on every run.
    std::uint64_t state = 88172645463325252ULL;
    std::uint64_t Next() {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return state;
    }
    std::string Data(int meanSize) {
        // The length is meanSize / 2 plus a draw below meanSize: for 10,000 that is 5,000 to
        // 14,999 bytes, about 10,000 on average. Each byte then takes the low 8 bits of a fresh
        // draw.
        std::string data(meanSize / 2 + Next() % meanSize, '\0');
        for (char& c : data) c = static_cast<char>(Next());
        return data;
    }
};

// Bitwise CRC-16 starting from 0, fed least significant bit first: each bit shifts the CRC right
// and xors in 0xA001 when the bit shifted out is 1.
inline std::uint16_t Crc16(const std::string& data) {
    std::uint16_t crc = 0;
    for (const char c : data) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xA001 ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

// Little-endian byte writer; each call appends to bytes and returns the same Out, so calls chain.
struct Out {
    std::string bytes;
    Out& U8(unsigned v) { return bytes += static_cast<char>(v), *this; }
    // U16 puts the low byte first: 0x1234 becomes 0x34, 0x12; U32 does the same with its two
    // halves.
    Out& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
    Out& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Out& Raw(const std::string& s) { return bytes += s, *this; }
};

// Level-2 headers, the default of today's LHA tools, with stored members.
inline void WriteLzh(const fs::path& path, int members, int meanSize) {
    std::ofstream out(path, std::ios::binary);
    Generator random;
    for (int i = 0; i < members; ++i) {
        char name[32];
        // Four digits pad numbers below 10,000, so names stay 14 characters until then.
        std::snprintf(name, sizeof name, "member%04d.dat", i);
        const std::string data = random.Data(meanSize);
        const auto nameLength = static_cast<unsigned>(std::string(name).size());
        Out header;
        // The header size counts every byte before the data: 26 bytes of fixed fields through the
        // first extension size, plus 3 + nameLength for the name extension (type byte, name, next
        // size). For a 14-character name that is 43.
        header.U16(26 + 3 + nameLength).Raw("-lh0-").U32(static_cast<std::uint32_t>(data.size()));
        // Stored members have equal packed and original sizes; then a fixed timestamp, attribute
        // 0x20 and header level 2.
        header.U32(static_cast<std::uint32_t>(data.size())).U32(1300000000).U8(0x20).U8(2);
        // CRC of the data, OS byte 'U', the size of the one extension, type 1 for the file name,
        // the name, and a zero next size that ends the extensions.
        header.U16(Crc16(data)).U8('U').U16(3 + nameLength).U8(1).Raw(name).U16(0);
        out << header.bytes << data;
    }
    // A lone zero byte where the next header size would be ends the archive.
    out << '\0';
}

struct Timing {
    double wall = 0;  // milliseconds
    double cpu = 0;   // user and system time of the process
};

// Runs a program with standard output to `output` (and standard error to /dev/null);
// false when it could not run or failed.
inline bool TimeRun(const std::vector<std::string>& command, Timing& timing,
                    const std::string& output = "/dev/null") {
    // argv points into the strings of command, which outlive the spawn; posix_spawnp needs the
    // trailing null pointer.
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 opens output, created with mode 0644 and truncated, and
    // descriptor 2 opens /dev/null, before the program starts.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The wall time spans spawning and waiting, so it includes process start-up.
    const auto start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    // posix_spawnp looks argv[0] up in PATH; wait4 is only reached if the spawn succeeded, and
    // fills usage with the child's resource use.
    const bool ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     wait4(pid, &status, 0, &usage) == pid;
    timing.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // CPU is user plus system time: 1 s user and 250,000 µs system give 1000 + 250 = 1,250 ms. If
    // the spawn failed, usage stays zero, so cpu is 0.
    timing.cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    posix_spawn_file_actions_destroy(&actions);
    // Success only for a normal exit with status 0; a program killed by a signal counts as failed.
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
