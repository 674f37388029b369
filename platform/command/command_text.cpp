/*
 * Text helpers for the internal commands: trimming, case-blind comparison, DOS-style splitting of
 * parameters and switches, and the path tests that decide drives, last names, directories, search
 * patterns and the NUL device. Only NamesDirectory, SearchPattern, DriveOf and CurrentDirectoryOf
 * consult the Dos object; the rest work on the text alone.
 */
#include "platform/command/command_text.h"

#include <cctype>

#include "platform/drives/dos_names.h"

namespace dos {
namespace {

bool IsSeparator(char c) {
    // "/" is not a separator; a switch glued to a name is split off by finish instead.
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

std::vector<std::string> Parameters(std::string_view text) {
    std::vector<std::string> parameters;
    std::string current;
    const auto finish = [&] {
        // A switch glued to a name ("*.*/W") is a parameter of its own.
        std::vector<std::string> switches;
        while (current.size() > 2 && current[current.size() - 2] == '/') {
            switches.insert(switches.begin(), current.substr(current.size() - 2));
            current.resize(current.size() - 2);
        }
        // Runs of separators give no empty parameters, because only non-empty words are added.
        if (!current.empty()) parameters.push_back(current);
        parameters.insert(parameters.end(), switches.begin(), switches.end());
        current.clear();
    };
    for (char c : text) {
        if (IsSeparator(c)) {
            finish();
        } else {
            current += c;
        }
    }
    finish();
    return parameters;
}

std::string TakeSwitches(std::vector<std::string>& parameters) {
    std::string switches;
    std::vector<std::string> rest;
    for (const std::string& parameter : parameters) {
        // Only two-character words starting with "/" count: "/w" gives "W", while "/XY" stays a
        // parameter.
        if (parameter.size() == 2 && parameter.front() == '/') {
            switches += UpperAscii(parameter.substr(1, 1));
        } else {
            rest.push_back(parameter);
        }
    }
    parameters = std::move(rest);
    return switches;
}

bool HasWildcards(std::string_view path) {
    return path.find_first_of("*?") != std::string_view::npos;
}

// Examples: "C:\DOS\X" gives 7, "C:X" gives 2, and "X" gives 0.
std::size_t NameStart(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) return separator + 1;
    if (path.size() >= 2 && path[1] == ':') return 2;
    return 0;
}

bool IsDriveOnly(std::string_view path) {
    return path.size() == 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

int DriveOf(const Dos& dos, std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        return std::toupper(static_cast<unsigned char>(path[0])) - 'A';
    }
    return dos.CurrentDrive();
}

bool NamesDirectory(Dos& dos, std::string_view path) {
    // Empty text and "X:" stand for a current directory, so they count as directories.
    if (path.empty() || IsDriveOnly(path)) return true;
    if (path.back() == '\\' || path.back() == '/') return true;
    const std::string_view name = path.substr(NameStart(path));
    if (name == "." || name == "..") return true;
    // A wildcard pattern is never a directory. Only after this check is the disk asked.
    if (HasWildcards(path)) return false;
    std::uint8_t attr = 0;
    return dos.GetAttributes(path, attr) == kOk && (attr & kAttrDirectory) != 0;
}

std::string SearchPattern(Dos& dos, std::string_view path) {
    if (path.empty()) return "*.*";
    if (!NamesDirectory(dos, path)) return std::string(path);
    std::string pattern(path);
    // A bare drive gets no backslash: "C:" gives "C:*.*", the current directory of C:, while
    // "C:\DOS" gives "C:\DOS\*.*".
    if (!IsDriveOnly(path) && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    return pattern + "*.*";
}

bool IsNulDevice(std::string_view path) {
    // The directory and the extension are dropped before comparing: "c:\tmp\nul.txt" leaves "nul",
    // which matches.
    std::string_view name = path.substr(NameStart(path));
    name = name.substr(0, name.find('.'));
    return EqualsIgnoreCase(name, "NUL");
}

std::string CurrentDirectoryOf(const Dos& dos, int drive) {
    std::string directory;
    // GetCurrentDirectory counts drives from 1 for A:, hence drive + 1. The result is prefixed
    // with the letter and ":\".
    dos.GetCurrentDirectory(drive + 1, directory);
    return std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
}

std::string_view ErrorMessage(Error code) {
    // A search that runs out of files is reported as "File not found".
    if (code == kNoMoreFiles) return "File not found";
    return ErrorText(code);
}

}  // namespace dos
