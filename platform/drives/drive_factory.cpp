/*
 * Builds the Drive objects for the configured letters. RecogniseMedium tells a path's kind from
 * its file type and contents. MakeMedium turns one path into a HostDrive, an IsoDrive, or a
 * FatDrive that reaches its sectors through the shared BiosDisk. MakeDrive expands a value into
 * paths with MediaPaths and wraps several media in a SwappingDrive. MakeDrives runs it for all 26
 * letters, and MakeConfiguredDrives feeds it the configuration and turns a failure into a
 * ConfigError.
 */
#include "platform/drives/drive_factory.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/drives/fat_drive.h"
#include "platform/drives/fat_volume.h"
#include "platform/drives/host_drive.h"
#include "platform/drives/image_file.h"
#include "platform/drives/iso_drive.h"
#include "platform/drives/swapping_drive.h"
#include "platform/system/dos_config.h"

namespace dos {

namespace {

// ISO 9660 volume descriptors start at 8000h (sector 16 of 2048 bytes), and the "CD001" identifier
// follows the descriptor's type byte.
constexpr std::uint64_t kIsoMagicAt = 0x8001;

bool HasWildcards(const std::string& word) {
    // Any character that glob expands marks a word for expansion.
    return word.find_first_of("*?[") != std::string::npos;
}

// The first partition of a hard-disk image that holds a FAT volume, by its sector.
bool FindFatPartition(SectorDevice& disk, std::uint64_t& first) {
    std::uint8_t mbr[SectorDevice::kSectorBytes];
    // Bytes 510 and 511 must hold the 55h AAh boot signature. The four 16-byte partition entries
    // start at byte 446.
    if (disk.Read(0, 1, mbr) != kOk || mbr[510] != 0x55 || mbr[511] != 0xAA) return false;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* entry = mbr + 446 + 16 * i;
        const std::uint8_t type = entry[4];
        // Entries whose type byte is not one of these six are skipped.
        if (type != 0x01 && type != 0x04 && type != 0x06 && type != 0x0B && type != 0x0C &&
            type != 0x0E) {
            continue;
        }
        // The starting sector is stored little-endian in bytes 8 to 11 of the entry: bytes 3Fh 00h
        // 00h 00h give 63.
        const std::uint32_t start = static_cast<std::uint32_t>(entry[8]) | entry[9] << 8 |
                                    entry[10] << 16 | static_cast<std::uint32_t>(entry[11]) << 24;
        std::uint8_t boot[SectorDevice::kSectorBytes];
        FatGeometry geometry;
        // A start of 0 would reread the partition table, so it is skipped. The first entry in
        // table order whose boot sector parses wins.
        if (start != 0 && disk.Read(start, 1, boot) == kOk && ParseBootSector(boot, geometry)) {
            first = start;
            return true;
        }
    }
    return false;
}

std::unique_ptr<Drive> MakeMedium(const std::string& path, const std::string& label, int letter,
                                  const std::shared_ptr<BiosDisk>& bios, std::string& problem) {
    std::uint64_t fatOffset = 0;
    switch (RecogniseMedium(path, fatOffset)) {
        case MediumKind::kMissing:
            problem = path + ": no such file or directory";
            return nullptr;
        case MediumKind::kDirectory:
            // Letters A: and B: get media descriptor F0h, all others F8h.
            return std::make_unique<HostDrive>(path, label, letter < 2 ? 0xF0 : 0xF8);
        case MediumKind::kFatImage: {
            // fatOffset is in bytes and is turned back into sectors here. The medium is attached
            // to the letter's BIOS unit, so the FatDrive reads and writes through bios.
            auto medium = std::make_shared<DiskMedium>(std::make_shared<ImageFile>(path, true),
                                                       fatOffset / SectorDevice::kSectorBytes);
            const int unit = BiosDisk::UnitOf(letter);
            bios->Attach(unit, medium);
            return std::make_unique<FatDrive>(std::make_shared<BiosSectors>(bios, unit, medium));
        }
        case MediumKind::kIsoImage:
            return std::make_unique<IsoDrive>(path);
        case MediumKind::kUnknown:
            break;
    }
    problem = path + ": neither a directory nor a FAT or ISO 9660 disk image";
    return nullptr;
}

}  // namespace

MediumKind RecogniseMedium(const std::string& path, std::uint64_t& fatOffset) {
    // Reset first so that every result except a partitioned FAT image leaves 0.
    fatOffset = 0;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return MediumKind::kMissing;
    if (S_ISDIR(st.st_mode)) return MediumKind::kDirectory;
    if (!S_ISREG(st.st_mode)) return MediumKind::kUnknown;
    auto file = std::make_shared<ImageFile>(path, false);
    if (!file->IsOpen()) return MediumKind::kUnknown;
    char magic[5];
    if (file->ReadAt(kIsoMagicAt, sizeof magic, magic) == kOk &&
        std::memcmp(magic, "CD001", sizeof magic) == 0) {
        return MediumKind::kIsoImage;
    }
    ImageSectors disk(file, 0);
    FatGeometry geometry;
    // A FAT boot sector at sector 0 means a plain volume image. Only when that fails is sector 0
    // read as a partition table.
    if (ReadGeometry(disk, geometry) == kOk) return MediumKind::kFatImage;
    std::uint64_t first = 0;
    if (FindFatPartition(disk, first)) {
        fatOffset = first * SectorDevice::kSectorBytes;
        return MediumKind::kFatImage;
    }
    return MediumKind::kUnknown;
}

bool MediaPaths(const std::string& value, std::vector<std::string>& paths, std::string& problem) {
    paths.clear();
    // A value that is not a list is one path, taken whole, wildcards and all.
    if (!IsMappingList(value, "")) {
        paths.push_back(value);
        return true;
    }
    for (const std::string& word : MappingWords(value)) {
        if (!HasWildcards(word)) {
            paths.push_back(word);
            continue;
        }
        glob_t found{};
        const int result = glob(word.c_str(), GLOB_NOSORT, nullptr, &found);
        std::vector<std::string> matches;
        // When glob fails or matches nothing, matches stays empty and the word is an error.
        if (result == 0) matches.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
        globfree(&found);
        if (matches.empty()) {
            problem = word + ": no file matches";
            return false;
        }
        std::sort(matches.begin(), matches.end());  // name order, whatever the locale
        paths.insert(paths.end(), matches.begin(), matches.end());
    }
    if (paths.empty()) {
        problem = "no path given";
        return false;
    }
    return true;
}

bool MakeDrive(const std::string& value, const std::string& label, int letter,
               const std::shared_ptr<BiosDisk>& bios, std::unique_ptr<Drive>& drive,
               std::string& problem) {
    // The caller keeps this drive when MediaPaths or any medium fails below.
    drive = std::make_unique<HostDrive>(value, label);  // never ready unless replaced below
    std::vector<std::string> paths;
    if (!MediaPaths(value, paths, problem)) return false;
    std::uint64_t ignored = 0;
    // One missing path is not an error and becomes a not-ready host drive. In a list of several
    // paths, MakeMedium reports a missing one as a problem.
    if (paths.size() == 1 && RecogniseMedium(paths[0], ignored) == MediumKind::kMissing) {
        drive = std::make_unique<HostDrive>(paths[0], label, letter < 2 ? 0xF0 : 0xF8);
        return true;
    }
    std::vector<std::unique_ptr<Drive>> media;
    for (const std::string& path : paths) {
        std::unique_ptr<Drive> medium = MakeMedium(path, label, letter, bios, problem);
        if (!medium) return false;
        media.push_back(std::move(medium));
    }
    if (media.size() == 1) {
        drive = std::move(media[0]);
    } else {
        drive = std::make_unique<SwappingDrive>(std::move(media));
    }
    return true;
}

bool MakeDrives(const DriveMap& map, const std::shared_ptr<BiosDisk>& bios, DriveSet& drives,
                int& drive, std::string& problem) {
    bool made = true;
    for (int i = 0; i < 26; ++i) {
        drives[i].reset();
        if (map.hostRoot[i].empty()) continue;
        std::string reason;
        // MakeDrive runs before the && test, so every letter is built. made only keeps the first
        // failure's letter and reason.
        if (!MakeDrive(map.hostRoot[i], map.label[i], i, bios, drives[i], reason) && made) {
            made = false;
            drive = i;
            problem = reason;
        }
    }
    return made;
}

bool MakeConfiguredDrives(const DosConfig& config, const std::shared_ptr<BiosDisk>& bios,
                          DriveSet& drives, ConfigError& error) {
    DriveMap map;
    // An empty root leaves its letter null after MakeDrives.
    map.hostRoot = config.driveRoots;
    map.label = config.driveLabels;
    int drive = 0;
    std::string problem;
    if (MakeDrives(map, bios, drives, drive, problem)) return true;
    error = DriveConfigError(config, drive, problem);
    return false;
}

}  // namespace dos
