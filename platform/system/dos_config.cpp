/*
 * Turns dos.conf and the DOSDRIVE_ variables into a DosConfig, and splits and resolves drive
 * values. LoadDosConfig resets the config to defaults and reads the file through ReadConfigFile.
 * It applies each line through ApplyLine and stops at the first bad one. Then non-empty
 * environment variables replace drive roots. Relative drive paths count from the folder of
 * dos.conf, and in a list each word is resolved and re-quoted so MappingWords can split it again
 * later.
 */
#include "platform/system/dos_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace dos {

namespace {

constexpr const char* kFileName = "dos.conf";

// A drive or port key: one letter A-Z, either case.
int DriveIndex(const std::string& key) {
    if (key.size() != 1) return -1;
    // "c" and "C" both give 2; "CD" or "1" gives -1.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

std::string ResolveRoot(const std::string& value, const std::string& directory) {
    // "~/games" becomes the value of HOME followed by "/games"; only the leading "~" is replaced.
    if (!value.empty() && value[0] == '~') {
        const char* home = std::getenv("HOME");
        return std::string(home != nullptr ? home : "") + value.substr(1);
    }
    // "games" with directory "/etc/dos" gives "/etc/dos/games"; an absolute path stays as it is.
    if (!value.empty() && value[0] != '/') return directory + "/" + value;
    return value;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Relative paths in dos.conf are relative to its folder: in a list, each one.
std::string ResolveMapping(const std::string& value, const std::string& directory) {
    // The check takes the unresolved value, since IsMappingList resolves against directory itself.
    if (!IsMappingList(value, directory)) return ResolveRoot(value, directory);
    std::string list;
    for (const std::string& word : MappingWords(value)) {
        if (!list.empty()) list += ' ';
        // Quotes keep a resolved path with blanks as one word when the list is split again.
        list += '"' + ResolveRoot(word, directory) + '"';
    }
    return list;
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
            config.driveRoots[drive] = ResolveMapping(line.value, directory);
            // The line number is kept so a later drive error can point back to this line.
            config.driveLines[drive] = line.line;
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
        // Port keys are compared in upper case, so "lpt1" selects index 0, and any key but LPT1 or
        // LPT2 is refused.
        const int port = key == "LPT1" ? 0 : key == "LPT2" ? 1 : -1;
        if (port < 0) {
            error = MakeConfigError(path, line, "not a printer port LPT1 or LPT2");
            return false;
        }
        // A lone "|" would be a command with nothing after it, so it counts as empty.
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
    // Resetting first keeps settings from an earlier load out, though fields set before a failing
    // line do remain after a failure.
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
        if (value != nullptr && *value != '\0') {
            config.driveRoots[drive] = value;
            config.driveLines[drive] = 0;
        }
    }
    bool anyDrive = false;
    for (const std::string& root : config.driveRoots) anyDrive = anyDrive || !root.empty();
    // C: (index 2) maps to "/" only when neither the file nor the environment mapped any letter.
    if (!anyDrive) config.driveRoots[2] = "/";
    return true;
}

bool IsMappingList(const std::string& value, const std::string& directory) {
    auto resolved = [&directory](const std::string& path) {
        return directory.empty() ? path : ResolveRoot(path, directory);
    };
    if (Exists(resolved(value))) return false;
    if (value.find_first_of("\"*?[") != std::string::npos) return true;
    const std::vector<std::string> words = MappingWords(value);
    // A single word without quotes or wildcards is one path even when it does not exist.
    if (words.size() < 2) return false;
    for (const std::string& word : words) {
        if (Exists(resolved(word))) return true;
    }
    return false;
}

std::vector<std::string> MappingWords(std::string_view value) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
        if (i == value.size()) break;
        std::string word;
        bool quoted = false;
        // Inside quotes, blanks belong to the word and the quote marks are dropped: `"/a b" /c`
        // gives "/a b" and "/c".
        while (i < value.size() && (quoted || (value[i] != ' ' && value[i] != '\t'))) {
            if (value[i] == '"') {
                quoted = !quoted;
            } else {
                word += value[i];
            }
            ++i;
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

ConfigError DriveConfigError(const DosConfig& config, int drive, const std::string& message) {
    const std::string letter(1, static_cast<char>('A' + drive));
    if (config.driveLines[drive] == 0) return ConfigError{"DOSDRIVE_" + letter, 0, "", message};
    return ConfigError{kFileName, config.driveLines[drive], letter, message};
}

}  // namespace dos
