/*
 * Turns DOS path text into checked absolute name lists. SplitDrive takes the drive prefix off
 * first, then ResolveParts or ResolvePattern works on what is left. JoinParts turns a list back
 * into text. Backslash and slash are both accepted as separators.
 */
#include "platform/drives/dos_path.h"

#include "platform/drives/dos_names.h"

namespace dos {

Error SplitDrive(std::string_view& text, int currentDrive, int& drive) {
    drive = currentDrive;
    // Text shorter than two characters, or with no colon second, keeps the current drive. A
    // lower-case letter is accepted through UpperAscii.
    if (text.size() < 2 || text[1] != ':') return kOk;
    const char letter = UpperAscii(text[0]);
    if (letter < 'A' || letter > 'Z') return kInvalidDrive;
    drive = letter - 'A';
    text.remove_prefix(2);
    return kOk;
}

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string_view> SplitNames(std::string_view text) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i])) {
            // Empty names between adjacent separators are kept, so "A//B" gives "A", "", "B", and
            // the empty one then fails the name check.
            names.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

}  // namespace

Error ResolveParts(std::string_view text, const DosParts& currentDir, Error badLastName,
                   DosParts& parts) {
    const bool absolute = !text.empty() && IsSeparator(text[0]);
    if (absolute) text.remove_prefix(1);
    // A relative path starts from a copy of currentDir, an absolute one from the root.
    parts = absolute ? DosParts{} : currentDir;
    if (text.empty()) return kOk;
    std::vector<std::string_view> names = SplitNames(text);
    // Only one trailing empty name is dropped, which is what a single trailing separator leaves.
    if (names.size() > 1 && names.back().empty()) names.pop_back();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        const std::string_view name = names[i];
        if (name == ".") continue;
        if (name == "..") {
            if (parts.empty()) return kPathNotFound;
            parts.pop_back();
            continue;
        }
        if (!IsValidCp437Name(name)) return last ? badLastName : kPathNotFound;
        parts.push_back(UpperAscii(name));
    }
    return kOk;
}

Error ResolvePattern(std::string_view text, const DosParts& currentDir, DosParts& dir,
                     std::string& pattern) {
    std::size_t cut = text.size();
    while (cut > 0 && !IsSeparator(text[cut - 1])) --cut;
    // Example: "DOS\*.EXE" gives pattern "*.EXE" and directory text "DOS". "*.*" gives empty
    // directory text, which resolves to currentDir.
    pattern = UpperAscii(text.substr(cut));
    std::string_view dirText = text.substr(0, cut);
    // "\NAME" keeps its leading separator (the root); "DIR\NAME" drops the trailing one.
    if (dirText.size() > 1) dirText.remove_suffix(1);
    return ResolveParts(dirText, currentDir, kPathNotFound, dir);
}

std::string JoinParts(const DosParts& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += '\\';
        text += part;
    }
    return text;
}

}  // namespace dos
