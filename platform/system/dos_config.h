#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/config_file.h"

namespace dos {

// dos.conf: the platform settings shared by all four programs.
struct DosConfig {
    std::uint32_t memory = 600000;  // the DOS heap budget in bytes
    bool sound = true;
    bool delays = true;
    std::array<std::string, 26> driveRoots;   // what a letter maps to, "" = unmapped
    std::array<int, 26> driveLines{};         // its line in dos.conf; 0 from DOSDRIVE_X
    std::array<std::string, 26> driveLabels;  // label of a drive without its own
    std::array<std::string, 2> printers;      // LPT1, LPT2: "|command", a file or "" (default)
};

// Reads `directory`/dos.conf (a missing file means defaults), then the environment
// variables DOSDRIVE_A ... DOSDRIVE_Z, which override the file. With no drive mapped at
// all, C: is the host root. Printers left unset stay empty: Printers gives them their
// default when a report is printed.
bool LoadDosConfig(const std::string& directory, DosConfig& config, ConfigError& error);

// A drive value is one path, or a list of paths and globs separated by blanks where double
// quotes keep blanks inside one path. It is a list when it does not name an existing file
// or directory whole (so "/media/me/USB DISK" needs no quotes) and it has double quotes or
// wildcards or a word that names an existing file or directory; otherwise it is one path
// (which may be missing: a drive without a medium). Relative words count from `directory`
// (the working directory when it is empty).
bool IsMappingList(const std::string& value, const std::string& directory);
// The words of a list.
std::vector<std::string> MappingWords(std::string_view value);

// The error of a drive value that names no usable medium, in the words of a configuration
// error: dos.conf with line and key, or the DOSDRIVE_X variable it came from.
ConfigError DriveConfigError(const DosConfig& config, int drive, const std::string& message);

}  // namespace dos
