#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Disk images made at test time by the Debian tools (mtools, xorriso) from a host folder.

inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command quietly; true when it succeeded.
inline bool RunTool(const std::string& command) {
    return std::system(("MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + command + " >/dev/null 2>&1")
                           .c_str()) == 0;
}

enum class FatKind {
    kFloppy1440,  // FAT12 on a 1.44 MB diskette image, no partition table
    kFat16Disk,   // FAT16 in the first partition of a 32 MB hard-disk image
};

// A FAT image holding the files and folders of `folder` (times kept), labelled `label`
// when it is not empty.
inline bool MakeFatImage(const std::string& folder, const std::string& image, FatKind kind,
                         const std::string& label) {
    std::string target = Quoted(image);
    std::string format;
    if (kind == FatKind::kFloppy1440) {
        format = "mformat -C -i " + target + " -f 1440";
    } else {
        // A partition table with one FAT16 partition from sector 63 to the end.
        constexpr std::uint32_t kSectors = 65536;
        constexpr std::uint32_t kStart = 63;
        std::vector<unsigned char> mbr(512, 0);
        unsigned char* entry = mbr.data() + 446;
        entry[4] = 0x06;
        for (int i = 0; i < 4; ++i) {
            entry[8 + i] = static_cast<unsigned char>(kStart >> (8 * i));
            entry[12 + i] = static_cast<unsigned char>((kSectors - kStart) >> (8 * i));
        }
        mbr[510] = 0x55;
        mbr[511] = 0xAA;
        {
            std::ofstream out(image, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(mbr.data()), 512);
        }
        if (!RunTool("truncate -s " + std::to_string(std::uint64_t{kSectors} * 512) + " " +
                     target)) {
            return false;
        }
        target = Quoted(image + "@@" + std::to_string(kStart * 512));
        format = "mformat -i " + target + " -T " + std::to_string(kSectors - kStart) +
                 " -h 16 -s 63 -H " + std::to_string(kStart) + " -c 4";
    }
    if (!label.empty()) format += " -v " + Quoted(label);
    if (!RunTool(format + " ::")) return false;
    return RunTool("cd " + Quoted(folder) +
                   " && for f in * .[!.]*; do [ -e \"$f\" ] || continue; " + "mcopy -s -m -i " +
                   target + " \"$f\" ::/ || exit 1; done");
}

// The bytes of sector `number` of a pattern disk: its number in the first four bytes, then a
// run that differs from sector to sector.
inline std::string PatternSector(std::uint32_t number) {
    std::string bytes(512, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i < 4 ? number >> (8 * i) : number * 7 + i);
    }
    return bytes;
}

// A diskette image of exact bytes: a boot sector whose parameter block gives `sectors`
// sectors of 512 bytes, the tracks, `media` and the 1.44 MB layout of FAT and root, and
// every other sector a pattern sector. A FAT drive mounts it; its files are noise.
inline bool MakePatternDisk(const std::string& image, std::uint32_t sectors,
                            std::uint32_t sectorsPerTrack, std::uint32_t heads,
                            std::uint8_t media = 0xF0) {
    std::string boot(512, '\0');
    const auto put16 = [&boot](std::size_t at, std::uint32_t value) {
        boot[at] = static_cast<char>(value);
        boot[at + 1] = static_cast<char>(value >> 8);
    };
    boot[0] = '\xEB';
    boot[1] = '\x3C';
    boot[2] = '\x90';
    put16(11, 512);      // bytes per sector
    boot[13] = 1;        // sectors per cluster
    put16(14, 1);        // reserved sectors
    boot[16] = 2;        // FATs
    put16(17, 224);      // root entries
    put16(19, sectors);  // total sectors
    boot[21] = static_cast<char>(media);
    put16(22, 9);  // sectors per FAT
    put16(24, sectorsPerTrack);
    put16(26, heads);
    boot[510] = '\x55';
    boot[511] = '\xAA';
    std::ofstream out(image, std::ios::binary | std::ios::trunc);
    out << boot;
    for (std::uint32_t number = 1; number < sectors; ++number) out << PatternSector(number);
    return static_cast<bool>(out);
}

enum class IsoNames {
    kJoliet,     // Joliet and Rock Ridge
    kRockRidge,  // Rock Ridge only
    kPlain,      // ISO 9660 names only
};

inline bool MakeIsoImage(const std::string& folder, const std::string& image, IsoNames names,
                         const std::string& label) {
    // Host names are UTF-8 whatever the locale, so Joliet gets them unchanged.
    std::string command =
        "xorriso -report_about SORRY -local_charset UTF-8 -outdev " + Quoted(image);
    if (names == IsoNames::kJoliet) command += " -joliet on";
    if (names == IsoNames::kPlain) command += " -rockridge off";
    if (!label.empty()) command += " -volid " + Quoted(label);
    return RunTool(command + " -map " + Quoted(folder) + " /");
}

}  // namespace testing_support
