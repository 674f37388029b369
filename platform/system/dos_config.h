#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/system/config_file.h"

namespace dos {

// dos.conf: the platform settings shared by all four programs.
struct DosConfig {
    std::uint32_t memory = 600000;  // the DOS heap budget in bytes
    bool sound = true;
    bool delays = true;
    std::array<std::string, 26> driveRoots;   // host directory per letter, "" = unmapped
    std::array<std::string, 26> driveLabels;  // label of a drive without its own
    std::array<std::string, 2> printers;      // LPT1, LPT2: "|command", a file or "" (default)
};

// Reads `directory`/dos.conf (a missing file means defaults), then the environment
// variables DOSDRIVE_A ... DOSDRIVE_Z, which override the file. With no drive mapped at
// all, C: is the host root. Printers left unset stay empty: Printers gives them their
// default when a report is printed.
bool LoadDosConfig(const std::string& directory, DosConfig& config, ConfigError& error);

}  // namespace dos
