/*
 * Reads a line-based configuration file into section, key and value records and checks values,
 * reporting each failure as a ConfigError with the file's base name, line and key. ReadConfigFile
 * checks each raw line for control bytes first. It then removes the comment, strips blanks and
 * takes the line as a section header or a key = value pair. It stops at the first bad line,
 * leaving the lines already collected in the vector. ParseInteger and ParseOnOff check the
 * resulting values and fill the same error type.
 */
#include "platform/system/config_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace dos {

namespace {

std::string Strip(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    // Only spaces, tabs and carriage returns count as blanks; an all-blank line gives "".
    return text.substr(first, last - first + 1);
}

// The line without its comment: a "#" at the start or after blank space begins one, and
// "\#" stands for a "#" that does not. A backslash before anything else stays, so DOS paths
// and printer escapes pass unchanged.
std::string WithoutComment(const std::string& raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '#') {
            text += '#';
            ++i;
            continue;
        }
        // "a#b" keeps its "#", while "a #b" ends at the blank, so a "#" right after a non-blank
        // stays in the key or value.
        if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) break;
        text += raw[i];
    }
    return text;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first control byte of a raw line (0x00-0x1F, 0x7F; a tab aside), or -1. Checked
// before anything else reads the line, so that a NUL cannot cut a value short.
int ControlByte(const std::string& raw) {
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return byte;
    }
    return -1;
}

// "line has control character 0x00", naming the key when the line has one that can be shown.
ConfigError ControlByteError(const std::string& path, int number, const std::string& raw,
                             int byte) {
    static const char kHex[] = "0123456789ABCDEF";
    // byte is below 0x80 here, so its two nibbles index the table directly: 0x1B gives "0x1B".
    const std::string hex = {'0', 'x', kHex[byte >> 4], kHex[byte & 15]};
    const auto equals = raw.find('=');
    std::string key = equals == std::string::npos ? std::string() : Strip(raw.substr(0, equals));
    // The key comes from the raw line, so a control byte before the "=" would land in it; the key
    // is then left out rather than shown.
    if (ControlByte(key) >= 0) key.clear();
    return ConfigError{BaseName(path), number, key, "control character " + hex + " in the line"};
}

}  // namespace

std::string ConfigError::Text() const {
    std::string text = file;
    if (line > 0) text += ", line " + std::to_string(line);
    if (!key.empty()) text += ", key " + key;
    return text + ": " + message;
}

ConfigError MakeConfigError(const std::string& file, const ConfigLine& line,
                            const std::string& message) {
    return ConfigError{BaseName(file), line.line, line.key, message};
}

std::string ConfigDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/voltary";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/voltary";
}

bool ReadConfigFile(const std::string& path, std::vector<ConfigLine>& lines, bool& missing,
                    ConfigError& error) {
    lines.clear();
    missing = false;
    struct stat status {};
    // Only a file that does not exist counts as missing; any other stat failure goes on to the
    // open, which then decides.
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        missing = true;
        return true;
    }
    std::ifstream in(path);
    // A directory is refused by its stat mode as well, not only a stream that failed to open.
    if (!in || S_ISDIR(status.st_mode)) {
        error = ConfigError{BaseName(path), 0, "", "cannot be read"};
        return false;
    }
    std::string section;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // a DOS line end
        // A byte-order mark, as some editors write one, is not part of the first key.
        if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        if (const int byte = ControlByte(raw); byte >= 0) {
            error = ControlByteError(path, number, raw, byte);
            return false;
        }
        std::string text = Strip(WithoutComment(raw));
        if (text.empty()) continue;
        if (text.front() == '[') {
            // "[]" is refused by the size check and "[x" by the missing bracket; the name inside
            // is stripped, so "[ drives ]" names drives.
            if (text.back() != ']' || text.size() < 3) {
                error = ConfigError{BaseName(path), number, "", "malformed section header"};
                return false;
            }
            section = Strip(text.substr(1, text.size() - 2));
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string::npos) {
            error = ConfigError{BaseName(path), number, "", "expected key = value"};
            return false;
        }
        // Only the first "=" splits, so "a = b=c" gives key a and value "b=c".
        ConfigLine line{section, Strip(text.substr(0, equals)), Strip(text.substr(equals + 1)),
                        number};
        if (line.key.empty()) {
            error = ConfigError{BaseName(path), number, "", "missing key before '='"};
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

bool ParseInteger(const ConfigLine& line, const std::string& file, long long low, long long high,
                  long long& value, ConfigError& error) {
    const std::string& text = line.value;
    char* end = nullptr;
    errno = 0;
    // strtoll skips leading blanks and takes a sign. end must reach the terminator, so "12abc"
    // fails at "a". A value beyond long long sets ERANGE. errno is cleared first because strtoll
    // leaves it unchanged on success.
    const long long parsed = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0' || errno == ERANGE) {
        error = MakeConfigError(file, line, "not a number: '" + text + "'");
        return false;
    }
    // Both bounds are inclusive.
    if (parsed < low || parsed > high) {
        error = MakeConfigError(file, line,
                                "out of range: " + text + " (allowed " + std::to_string(low) +
                                    " to " + std::to_string(high) + ")");
        return false;
    }
    value = parsed;
    return true;
}

bool ParseOnOff(const ConfigLine& line, const std::string& file, bool& value, ConfigError& error) {
    // Matching is exact and case-sensitive: "On" or "yes" is an error.
    if (line.value == "on") {
        value = true;
    } else if (line.value == "off") {
        value = false;
    } else {
        error = MakeConfigError(file, line, "expected on or off, not '" + line.value + "'");
        return false;
    }
    return true;
}

}  // namespace dos
