/*
 * Reads voltary.conf into a VoltaryConfig. LoadVoltaryConfig resets the record to its defaults,
 * reads the file's lines through dos::ReadConfigFile, and hands each line to the Setting that its
 * key names in a static table. Each Setting wraps a parser (Number, Colour, Text or Drive) that
 * checks the value and writes one field through a member pointer. The first section line, unknown
 * key or bad value stops the load with an error naming that line; fields set by earlier lines stay
 * set in config.
 */
#include "common/voltary_config.h"

#include <cctype>
#include <functional>
#include <map>
#include <vector>

namespace voltary {

namespace {

constexpr const char* kFileName = "voltary.conf";

using dos::ConfigError;
using dos::ConfigLine;

// Decodes \e, \xNN and \\ so that printer set-up texts can hold control codes.
bool DecodeEscapes(const std::string& value, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so the whole value is rejected.
        if (i + 1 >= value.size()) return false;
        const char next = value[++i];
        if (next == '\\') {
            out += '\\';
        } else if (next == 'e') {
            out += '\x1b';
        } else if (next == 'x' && i + 2 < value.size() &&
                   std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
            // Both hex digits were checked just before, so stoi sees exactly two of them; for
            // example \x1B gives byte 27, and i moves onto the second digit so the loop's ++ steps
            // past it.
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // Any other escape, such as \n or \x without two hex digits after it, fails the whole
            // value.
            return false;
        }
    }
    return true;
}

// One entry of the settings table: apply parses line.value into config, or fills error and returns
// false.
struct Setting {
    std::function<bool(const ConfigLine&, const std::string&, VoltaryConfig&, ConfigError&)> apply;
};

// Builds a setting for an integer field of type T. dos::ParseInteger enforces low to high before
// the cast, so the cast keeps the value as long as that range fits T; cacheBlocks, for example,
// uses exactly the int16 range.
template <typename T>
Setting Number(T VoltaryConfig::*field, long long low, long long high) {
    return {[field, low, high](const ConfigLine& line, const std::string& path,
                               VoltaryConfig& config, ConfigError& error) {
        long long value = 0;
        if (!dos::ParseInteger(line, path, low, high, value, error)) return false;
        config.*field = static_cast<T>(value);
        return true;
    }};
}

Setting Colour(std::uint8_t VoltaryConfig::*field) {
    return Number(field, 0, 31);
}

Setting Text(std::string VoltaryConfig::*field, std::size_t capacity, bool escapes) {
    return {[field, capacity, escapes](const ConfigLine& line, const std::string& path,
                                       VoltaryConfig& config, ConfigError& error) {
        std::string value = line.value;
        // Only a matching pair of surrounding double quotes is removed; a value that is one quote,
        // or has a quote at just one end, is kept as written.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        std::string decoded = value;
        if (escapes && !DecodeEscapes(value, decoded)) {
            error = dos::MakeConfigError(path, line, "bad escape in '" + line.value + "'");
            return false;
        }
        // The capacity is checked after decoding, so it counts bytes, not written characters:
        // \x1B\x45 is 8 characters in the file but counts as 2.
        if (decoded.size() > capacity) {
            error = dos::MakeConfigError(path, line,
                                         "longer than " + std::to_string(capacity) + " characters");
            return false;
        }
        config.*field = decoded;
        return true;
    }};
}

// A drive letter or its number 0-25.
Setting Drive(std::uint8_t VoltaryConfig::*field) {
    return {[field](const ConfigLine& line, const std::string& path, VoltaryConfig& config,
                    ConfigError& error) {
        std::string value = line.value;
        // A trailing colon is allowed, so "c:", "c" and "C" all give drive 2.
        if (value.size() == 2 && value[1] == ':') value.pop_back();
        if (value.size() == 1 && std::isalpha(static_cast<unsigned char>(value[0]))) {
            config.*field =
                static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(value[0])) - 'A');
            return true;
        }
        long long number = 0;
        // The parser's own message is discarded so that the error names both accepted forms.
        ConfigError ignored;
        // Letters are tried first; a single digit such as "3" is not alphabetic, so it reaches
        // this number parse and gives drive 3.
        if (dos::ParseInteger(line, path, 0, 25, number, ignored)) {
            config.*field = static_cast<std::uint8_t>(number);
            return true;
        }
        error = dos::MakeConfigError(
            path, line, "expected a drive letter A to Z or 0 to 25, not '" + line.value + "'");
        return false;
    }};
}

// The table is built once, on first use. std::map keeps its keys in sorted byte order, which is
// the order VoltaryConfigKeys returns. colourSpare1 and colourSpare2 have no key, so they always
// keep their defaults.
const std::map<std::string, Setting>& Settings() {
    using C = VoltaryConfig;
    static const std::map<std::string, Setting> settings = {
        {"colourBorder", Colour(&C::colourBorder)},
        {"colourBackground", Colour(&C::colourBackground)},
        {"colourStatusLabel", Colour(&C::colourStatusLabel)},
        {"colourStatusValue", Colour(&C::colourStatusValue)},
        {"colourFrame", Colour(&C::colourFrame)},
        {"colourTitleFg", Colour(&C::colourTitleFg)},
        {"colourTitleBg", Colour(&C::colourTitleBg)},
        {"colourKeyFg", Colour(&C::colourKeyFg)},
        {"colourKeyBg", Colour(&C::colourKeyBg)},
        {"colourItem", Colour(&C::colourItem)},
        {"colourHelp", Colour(&C::colourHelp)},
        {"colourHelpKey", Colour(&C::colourHelpKey)},
        {"colourVersionFg", Colour(&C::colourVersionFg)},
        {"colourVersionBg", Colour(&C::colourVersionBg)},
        {"colourPrompt", Colour(&C::colourPrompt)},
        {"colourMessage", Colour(&C::colourMessage)},
        {"colourHeadingFg", Colour(&C::colourHeadingFg)},
        {"colourHeadingBg", Colour(&C::colourHeadingBg)},
        {"colourList", Colour(&C::colourList)},
        {"colourListHelpFg", Colour(&C::colourListHelpFg)},
        {"colourListHelpBg", Colour(&C::colourListHelpBg)},
        {"colourAnyKey", Colour(&C::colourAnyKey)},
        {"colourThumb", Colour(&C::colourThumb)},
        {"colourFieldFg", Colour(&C::colourFieldFg)},
        {"colourFieldBg", Colour(&C::colourFieldBg)},
        // Record counts are 16-bit; the summary table must stay below 64 KB.
        {"maxFiles", Number(&C::maxFiles, 1, 32767)},
        {"maxDisks", Number(&C::maxDisks, 1, 2184)},
        {"screenOutput", Number(&C::screenOutput, 0, 2)},
        {"colourDisplay", Number(&C::colourDisplay, 0, 1)},
        {"cacheBlocks", Number(&C::cacheBlocks, -32768, 32767)},
        {"linesPerPage", Number(&C::linesPerPage, 0, 255)},
        {"printerSetup", Text(&C::printerSetup, 20, true)},
        {"printerReset", Text(&C::printerReset, 20, true)},
        {"defaultDrive", Drive(&C::defaultDrive)},
        {"defaultExtraction", Number(&C::defaultExtraction, 0, 2)},
        {"catalogDirectory", Text(&C::catalogDirectory, 30, false)},
    };
    return settings;
}

}  // namespace

bool LoadVoltaryConfig(const std::string& directory, VoltaryConfig& config, ConfigError& error) {
    // Resetting first means that a key absent from the file keeps its default rather than a value
    // left from an earlier load into the same record.
    config = VoltaryConfig{};
    const std::string path = directory + "/" + kFileName;
    std::vector<ConfigLine> lines;
    bool missing = false;
    // A read failure passes ReadConfigFile's error on unchanged; the missing flag is not consulted
    // afterwards.
    if (!dos::ReadConfigFile(path, lines, missing, error)) return false;
    for (const ConfigLine& line : lines) {
        if (!line.section.empty()) {
            error = dos::MakeConfigError(path, line, "sections are not used in this file");
            return false;
        }
        // Keys must match a table entry byte for byte, case included, since std::map::find
        // compares the strings exactly.
        const auto setting = Settings().find(line.key);
        if (setting == Settings().end()) {
            error = dos::MakeConfigError(path, line, "unknown setting");
            return false;
        }
        // Each setting writes its field only after its checks pass, so a failing line leaves that
        // field as it was.
        if (!setting->second.apply(line, path, config, error)) return false;
    }
    return true;
}

std::vector<std::string> VoltaryConfigKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, setting] : Settings()) keys.push_back(key);
    return keys;
}

}  // namespace voltary
