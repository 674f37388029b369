#pragma once

#include <string>
#include <vector>

namespace dos {

// Where a configuration file went wrong: file, line and key, for a message that names all
// three. A program stops before touching any data file when it gets one.
struct ConfigError {
    std::string file;
    int line = 0;
    std::string key;
    std::string message;

    // "dos.conf, line 3, key memory: not a number: 'abc'"
    std::string Text() const;
};

// One "key = value" line, with the section it stands in ("" before any header).
struct ConfigLine {
    std::string section;
    std::string key;
    std::string value;
    int line = 0;
};

// `${XDG_CONFIG_HOME:-$HOME/.config}/voltary`
std::string ConfigDirectory();

// Reads `key = value` lines, `#` comments and `[section]` headers. A "#" at the start of a
// line or after blank space starts a comment (`memory = 600000  # bytes`); "\#" is a "#"
// that does not, in every value. A UTF-8 byte-order mark at the start is skipped. A
// missing file is no error and gives no lines (`missing` tells it); an unreadable file or
// a line that is none of the three forms is.
bool ReadConfigFile(const std::string& path, std::vector<ConfigLine>& lines, bool& missing,
                    ConfigError& error);

// Value checks shared by the configuration readers; each fills `error` on failure.
bool ParseInteger(const ConfigLine& line, const std::string& file, long long low, long long high,
                  long long& value, ConfigError& error);
bool ParseOnOff(const ConfigLine& line, const std::string& file, bool& value, ConfigError& error);
ConfigError MakeConfigError(const std::string& file, const ConfigLine& line,
                            const std::string& message);

}  // namespace dos
