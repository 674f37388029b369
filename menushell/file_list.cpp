/*
 * Reads the current directory into fixed-column text lines, and the helpers below read facts back
 * out of those lines. Directories come first, sorted by name with "." dropped, then files in the
 * chosen order. Only file sizes count toward byteTotal. Every line keeps the same layout: name in
 * columns 0 to 7, extension in 9 to 11, size or <DIR> in 13 to 20, the mark at 22, and the A, S, H
 * and R letters at 23 to 26. The helpers index these columns directly.
 */
#include "menushell/file_list.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace qm {
namespace {

constexpr std::uint8_t kDirectorySearch = dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrSystem |
                                          dos::kAttrArchive | dos::kAttrDirectory;
constexpr std::uint8_t kFileSearch =
    dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrSystem | dos::kAttrArchive;

bool SortsBefore(const ListEntry& a, const ListEntry& b, int order) {
    switch (order) {
        case kByExtension:
            // Compares only the three extension columns of the two name fields.
            return a.nameField.compare(9, 3, b.nameField, 9, 3) < 0;
        case kBySize:
            // kBySize puts the largest file first.
            return a.size > b.size;
        case kByDate:
            // Oldest date first; the time of day is not compared.
            return a.date < b.date;
        // -1 is the name order used for the directory lines.
        case -1:
        case kByName:
            return a.nameField < b.nameField;
        default:
            // An unknown order never swaps, so entries keep the order the search found them in.
            return false;
    }
}

// Sizes past eight digits (files of 100 MB and more) are shown in kilobytes.
std::string SizeText(std::int32_t size) {
    char text[16];
    if (size > 99999999) {
        // Example: 150000000 bytes shows as " 146484K", still eight characters wide.
        std::snprintf(text, sizeof text, "%7ldK", static_cast<long>(size / 1024));
    } else {
        std::snprintf(text, sizeof text, "%8ld", static_cast<long>(size));
    }
    return text;
}

std::string RightTrimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

void Collect(dos::Dos& dos, std::uint8_t mask, bool directories, std::vector<ListEntry>& out) {
    dos::FindData found;
    for (dos::Error error = dos.FindFirst("*.*", mask, found);
         error == dos::kOk && out.size() < static_cast<std::size_t>(kMaxLines);
         error = dos.FindNext(found)) {
        // The directory mask also finds files, so the directory bit decides which list an entry
        // joins.
        if (((found.attr & dos::kAttrDirectory) != 0) != directories) continue;
        out.push_back(ListEntry{NameField(found.name), AttributeField(found.attr), found.size,
                                found.date, found.time});
    }
}

}  // namespace

int FileList::CursorIndex() const {
    // Example: viewOffset 10 and cursorRow 3 give index 12. The result is -1 when the index falls
    // outside the lines, as it does in an empty list.
    const int index = viewOffset + cursorRow - 1;
    return index >= 0 && index < Count() ? index : -1;
}

void FileList::CountMarks() {
    marked = static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& line) { return IsMarked(line); }));
}

std::string NameField(std::string_view dosName) {
    if (dosName == "." || dosName == "..")
        return std::string(dosName) + std::string(12 - dosName.size(), ' ');
    const std::size_t dot = dosName.find('.');
    std::string base(dosName.substr(0, dot));
    std::string extension(dot == std::string_view::npos ? "" : dosName.substr(dot + 1));
    base.resize(8, ' ');
    extension.resize(3, ' ');
    // Example: "README.TXT" becomes "README   TXT". Longer parts are cut to 8 and 3 characters.
    return base + " " + extension;
}

std::string AttributeField(std::uint8_t attr) {
    std::string field;
    field += (attr & dos::kAttrArchive) ? 'A' : '.';
    field += (attr & dos::kAttrSystem) ? 'S' : '.';
    field += (attr & dos::kAttrHidden) ? 'H' : '.';
    field += (attr & dos::kAttrReadOnly) ? 'R' : '.';
    return field;
}

std::string DateText(std::uint16_t date) {
    char text[16];
    // The DOS date word holds the year since 1980 in bits 9 to 15, the month in bits 5 to 8 and
    // the day in bits 0 to 4.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", (date >> 9) + 1980, (date >> 5) & 15,
                  date & 31);
    return text;
}

std::string FileLine(const ListEntry& entry) {
    return entry.nameField + " " + SizeText(entry.size) + "  " + entry.attrField + " " +
           DateText(entry.date);
}

std::string DirectoryLine(const ListEntry& entry) {
    return entry.nameField + "  <DIR>    " + entry.attrField + " " + DateText(entry.date);
}

std::string FileNameOf(std::string_view line) {
    // For a ".." line the name trims to ".." and the blank extension is dropped, giving "..".
    const std::string name = RightTrimmed(line.substr(0, 8));
    const std::string extension = RightTrimmed(ExtensionField(line));
    return extension.empty() ? name : name + "." + extension;
}

std::string_view ExtensionField(std::string_view line) {
    return line.size() >= 12 ? line.substr(9, 3) : std::string_view();
}

bool IsDirectoryLine(std::string_view line) {
    return line.size() >= 19 && line.substr(14, 5) == "<DIR>";
}

bool IsMarked(std::string_view line) {
    return line.size() >= 23 && line[22] == kMark;
}

bool IsHidden(std::string_view line) {
    return line.size() >= 26 && line[25] == 'H';
}

bool IsReadOnly(std::string_view line) {
    return line.size() >= 27 && line[26] == 'R';
}

std::uint8_t AttributesOf(std::string_view line) {
    std::uint8_t attr = 0;
    // A line too short to hold all four columns gives no attributes.
    if (line.size() < 27) return attr;
    if (line[23] == 'A') attr |= dos::kAttrArchive;
    if (line[24] == 'S') attr |= dos::kAttrSystem;
    if (line[25] == 'H') attr |= dos::kAttrHidden;
    if (line[26] == 'R') attr |= dos::kAttrReadOnly;
    return attr;
}

void SortEntries(std::vector<ListEntry>& entries, int order) {
    std::vector<std::size_t> index(entries.size());
    std::iota(index.begin(), index.end(), 0);
    // Each pass brings the first-sorting remaining entry to position i by swapping indices, so
    // equal entries may change order.
    for (std::size_t i = 0; i < index.size(); ++i) {
        for (std::size_t j = i; j < index.size(); ++j) {
            if (SortsBefore(entries[index[j]], entries[index[i]], order)) {
                std::swap(index[i], index[j]);
            }
        }
    }
    std::vector<ListEntry> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i : index) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

void ReadDirectory(dos::Dos& dos, int sortOrder, FileList& list) {
    list.lines.clear();
    list.byteTotal = 0;
    list.marked = 0;
    std::vector<ListEntry> directories, files;
    Collect(dos, kDirectorySearch, true, directories);
    SortEntries(directories, -1);
    for (const ListEntry& entry : directories) list.lines.push_back(DirectoryLine(entry));
    // Only a leading "." line is dropped; ".." stays in the list.
    if (!list.lines.empty() && list.lines.front().compare(0, 2, ". ") == 0) {
        list.lines.erase(list.lines.begin());
    }
    Collect(dos, kFileSearch, false, files);
    SortEntries(files, sortOrder);
    for (const ListEntry& entry : files) {
        // Directory lines count toward kMaxLines, so fewer files fit after many directories.
        if (list.Count() >= kMaxLines) break;
        list.lines.push_back(FileLine(entry));
        list.byteTotal += entry.size;
    }
}

}  // namespace qm
