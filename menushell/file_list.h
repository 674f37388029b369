#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives/dos.h"

namespace qm {

inline constexpr int kListRows = 15;
inline constexpr int kMaxLines = 256;
inline constexpr std::size_t kLineWidth = 38;
inline constexpr char kMark = static_cast<char>(178);  // the "▓" of a marked line

// One directory entry as the list is built from it.
struct ListEntry {
    std::string nameField;  // "README   TXT"
    std::string attrField;  // "A..R"
    std::int32_t size = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// Sort orders of the files (byte 462 of the menu file).
enum SortOrder { kByName = 0, kByExtension = 1, kBySize = 2, kByDate = 3 };

// The list of the current directory: 38-character lines (code page 437), directories
// first; the mark in column 23 is the only state a line keeps.
struct FileList {
    std::vector<std::string> lines;
    std::int64_t byteTotal = 0;  // wide enough for 256 files of the largest size
    int marked = 0;
    int viewOffset = 0;  // lines above the first visible one
    int cursorRow = 1;   // 1 to 15

    int Count() const { return static_cast<int>(lines.size()); }
    // The 0-based index of the cursor line, -1 when there is none.
    int CursorIndex() const;
    // Sets the marked count from the lines that carry the mark.
    void CountMarks();
};

std::string NameField(std::string_view dosName);
std::string AttributeField(std::uint8_t attr);
std::string DateText(std::uint16_t date);  // "1994-03-15"
std::string FileLine(const ListEntry& entry);
std::string DirectoryLine(const ListEntry& entry);

// The file name of a line: "README.TXT", "..", "MAKEFILE".
std::string FileNameOf(std::string_view line);
std::string_view ExtensionField(std::string_view line);  // columns 10 to 12
bool IsDirectoryLine(std::string_view line);
bool IsMarked(std::string_view line);
bool IsHidden(std::string_view line);
bool IsReadOnly(std::string_view line);
// The attribute bits the line's attribute field stands for.
std::uint8_t AttributesOf(std::string_view line);

// The shell's own exchange sort through an index: i and j swap when j sorts strictly
// before i. `order` is a SortOrder, or -1 for directories (by name).
void SortEntries(std::vector<ListEntry>& entries, int order);

// Reads the current directory into the list: at most 256 lines, "." left out, the marks
// and the marked count cleared, the byte total of the listed files.
void ReadDirectory(dos::Dos& dos, int sortOrder, FileList& list);

}  // namespace qm
