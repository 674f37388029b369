#include "platform/system/dos_config.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace dos {

namespace {

constexpr const char* kFileName = "dos.conf";

// A drive or port key: one letter A-Z, either case.
int DriveIndex(const std::string& key) {
    if (key.size() != 1) return -1;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

std::string ResolveRoot(const std::string& value, const std::string& directory) {
    if (!value.empty() && value[0] == '~') {
        const char* home = std::getenv("HOME");
        return std::string(home != nullptr ? home : "") + value.substr(1);
    }
    if (!value.empty() && value[0] != '/') return directory + "/" + value;
    return value;
}

bool ApplyLine(const ConfigLine& line, const std::string& directory, const std::string& path,
               DosConfig& config, ConfigError& error) {
    if (line.section.empty()) {
        long long number = 0;
        if (line.key == "memory") {
            if (!ParseInteger(line, path, 1, 2147483647, number, error)) return false;
            config.memory = static_cast<std::uint32_t>(number);
            return true;
        }
        if (line.key == "sound") return ParseOnOff(line, path, config.sound, error);
        if (line.key == "delays") return ParseOnOff(line, path, config.delays, error);
        error = MakeConfigError(path, line, "unknown setting");
        return false;
    }
    if (line.section == "drives" || line.section == "labels") {
        const int drive = DriveIndex(line.key);
        if (drive < 0) {
            error = MakeConfigError(path, line, "not a drive letter A to Z");
            return false;
        }
        if (line.value.empty()) {
            error = MakeConfigError(path, line, "empty value");
            return false;
        }
        if (line.section == "drives") {
            config.driveRoots[drive] = ResolveRoot(line.value, directory);
        } else {
            if (line.value.size() > 11) {
                error = MakeConfigError(path, line, "a label has at most 11 characters");
                return false;
            }
            config.driveLabels[drive] = line.value;
        }
        return true;
    }
    if (line.section == "printers") {
        std::string key = line.key;
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int port = key == "LPT1" ? 0 : key == "LPT2" ? 1 : -1;
        if (port < 0) {
            error = MakeConfigError(path, line, "not a printer port LPT1 or LPT2");
            return false;
        }
        if (line.value.empty() || line.value == "|") {
            error = MakeConfigError(path, line, "empty value");
            return false;
        }
        config.printers[port] = line.value;
        return true;
    }
    error = MakeConfigError(path, line, "unknown section [" + line.section + "]");
    return false;
}

}  // namespace

bool LoadDosConfig(const std::string& directory, DosConfig& config, ConfigError& error) {
    config = DosConfig{};
    const std::string path = directory + "/" + kFileName;
    std::vector<ConfigLine> lines;
    bool missing = false;
    if (!ReadConfigFile(path, lines, missing, error)) return false;
    for (const ConfigLine& line : lines) {
        if (!ApplyLine(line, directory, path, config, error)) return false;
    }
    for (int drive = 0; drive < 26; ++drive) {
        const std::string name = std::string("DOSDRIVE_") + static_cast<char>('A' + drive);
        const char* value = std::getenv(name.c_str());
        if (value != nullptr && *value != '\0') config.driveRoots[drive] = value;
    }
    bool anyDrive = false;
    for (const std::string& root : config.driveRoots) anyDrive = anyDrive || !root.empty();
    if (!anyDrive) config.driveRoots[2] = "/";
    return true;
}

}  // namespace dos
