#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives/bios_disk.h"
#include "platform/drives/drive.h"
#include "platform/system/dos_config.h"

namespace dos {

// What a path holds, told from its content, never from its name.
enum class MediumKind {
    kMissing,
    kDirectory,
    kFatImage,  // a FAT boot sector with a sane parameter block (also in the first
                // partition of a hard-disk image), or a standard diskette size whose first
                // FAT byte is a media descriptor
    kIsoImage,  // "CD001" at byte 8001h
    kUnknown,
};

// The kind of `path`; for a FAT image also where its volume begins.
MediumKind RecogniseMedium(const std::string& path, std::uint64_t& fatOffset);

// The paths a drive value names: the value whole unless it is a list (IsMappingList),
// else its words, globs expanded in name order. False with the reason when a glob matches
// nothing.
bool MediaPaths(const std::string& value, std::vector<std::string>& paths, std::string& problem);

// The one place where drives are made. A value that names one missing path gives a drive
// that is not ready (a diskette drive with no diskette), as a directory that may yet
// appear; a list of several paths is a drive with several media, each a directory or an
// image, and each must exist. False with the reason (naming the path) when a path is
// neither a directory nor a recognised image; `drive` is then a drive that is never ready.
// `letter` (0 = A:) gives a directory the media descriptor of its kind of drive, and a FAT
// image its BIOS unit: the drive reads and writes its sectors through `bios`.
bool MakeDrive(const std::string& value, const std::string& label, int letter,
               const std::shared_ptr<BiosDisk>& bios, std::unique_ptr<Drive>& drive,
               std::string& problem);

using DriveSet = std::array<std::unique_ptr<Drive>, 26>;

// Drives for every mapped letter of `map`. False at the first letter whose value names no
// usable medium (`drive`, 0 = A:), with the reason; the other drives are made all the same.
bool MakeDrives(const DriveMap& map, const std::shared_ptr<BiosDisk>& bios, DriveSet& drives,
                int& drive, std::string& problem);

// The drives of dos.conf and DOSDRIVE_X. False with an error that names the value's path
// and where the value came from, when one names no usable medium: programs stop then.
bool MakeConfiguredDrives(const DosConfig& config, const std::shared_ptr<BiosDisk>& bios,
                          DriveSet& drives, ConfigError& error);

}  // namespace dos
