/*
 * Implements DIR. The pattern gets ".*" when its name has no dot, and the drive is checked before
 * the label is read. Pager writes the header, one line per entry or rows of five 16-character
 * cells with /W, and the totals, pausing after every 23 lines when /P is given and output is the
 * console. ShownDirectory gets the full directory by changing into it and back.
 */
#include <cstdio>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {
namespace {

constexpr int kLinesPerPage = 23;

// "C:\UTIL": the directory a search pattern looks in, as DOS would show it.
std::string ShownDirectory(Dos& dos, const std::string& pattern, int drive) {
    const std::string directory = pattern.substr(0, NameStart(pattern));
    // With no directory part, the drive's current directory is what is shown.
    if (directory.empty() || IsDriveOnly(directory)) return CurrentDirectoryOf(dos, drive);
    std::string saved;
    // Changing into the directory lets DOS give its full form; the saved directory is restored
    // afterwards, and if the change fails the text as typed is shown.
    dos.GetCurrentDirectory(drive + 1, saved);
    const std::string back = std::string(1, static_cast<char>('A' + drive)) + ":\\" + saved;
    std::string shown = directory;
    if (dos.ChangeDirectory(directory) == kOk) shown = CurrentDirectoryOf(dos, drive);
    dos.ChangeDirectory(back);
    return shown;
}

std::string EntryLine(const FindData& entry, bool wide) {
    std::string base = entry.name, extension;
    // "." and ".." keep their whole name as the base; any other name is split at its first dot.
    if (entry.name != "." && entry.name != "..") {
        const std::size_t dot = entry.name.find('.');
        if (dot != std::string::npos) {
            base = entry.name.substr(0, dot);
            extension = entry.name.substr(dot + 1);
        }
    }
    char line[80];
    if (wide) {
        const bool directory = (entry.attr & kAttrDirectory) != 0;
        // Directories are shown as "[NAME]", files as 8 and 3 columns, and each cell is padded to
        // 16 characters so five fill an 80-column row.
        std::snprintf(line, sizeof line, directory ? "[%s]" : "%-8s %-3s", base.c_str(),
                      extension.c_str());
        std::string cell = line;
        cell.resize(16, ' ');
        return cell;
    }
    char size[16];
    if (entry.attr & kAttrDirectory) {
        std::snprintf(size, sizeof size, "%-9s", "<DIR>");
    } else {
        std::snprintf(size, sizeof size, "%9ld", static_cast<long>(entry.size));
    }
    // These are the packed FAT date and time fields: date 6689 (year 13, month 1, day 1) prints
    // "01-01-93", and hour 13 prints as 1 with "p", hour 0 as 12 with "a".
    const int hour = entry.time >> 11;
    std::snprintf(line, sizeof line, "%-8s %-3s %s  %02d-%02d-%02d  %2d:%02d%c", base.c_str(),
                  extension.c_str(), size, (entry.date >> 5) & 15, entry.date & 31,
                  ((entry.date >> 9) + 80) % 100, hour % 12 == 0 ? 12 : hour % 12,
                  (entry.time >> 5) & 63, hour < 12 ? 'a' : 'p');
    return line;
}

// The lines of a listing, with a pause after every screenful when asked for.
struct Pager {
    CommandSession& session;
    bool paged;
    int lines = 0;

    void Line(std::string_view text = {}) {
        session.Line(text);
        // Every line counts, header lines included, so the first pause comes after the 23rd line
        // written.
        if (paged && ++lines % kLinesPerPage == 0) PauseForKey(session);
    }
};

}  // namespace

// DIR [path] [/W] [/P]: the label, the directory, one line per entry (hidden and system
// ones left out), the count, the bytes and the free space.
void CmdDir(CommandSession& session, std::string_view args) {
    std::vector<std::string> parameters = Parameters(args);
    const std::string switches = TakeSwitches(parameters);
    const bool wide = switches.find('W') != std::string::npos;
    // /P pauses only when output is the console; /W and /P may be given in either order or
    // together.
    Pager pager{session, switches.find('P') != std::string::npos && session.out->IsConsole()};
    Dos& dos = session.dos;

    std::string pattern = SearchPattern(dos, parameters.empty() ? "" : parameters[0]);
    // A name with no dot also matches any extension: FOO becomes FOO.*.
    if (pattern.find('.', NameStart(pattern)) == std::string::npos) pattern += ".*";
    const int drive = DriveOf(dos, pattern);
    if (drive > dos.LastDrive()) {
        session.Line(ErrorText(kInvalidDrive));
        return;
    }
    std::string label;
    if (const Error error = ReadVolumeLabel(dos, drive, label); error != kOk) {
        session.Line(ErrorMessage(error));
        return;
    }
    const std::string letter(1, static_cast<char>('A' + drive));
    pager.Line();
    pager.Line(label.empty() ? " Volume in drive " + letter + " has no label"
                             : " Volume in drive " + letter + " is " + label);
    pager.Line(" Directory of  " + ShownDirectory(dos, pattern, drive));
    pager.Line();

    FindData found;
    // Directories are searched for as well, so they are listed and counted.
    Error error = dos.FindFirst(pattern, kAttrDirectory, found);
    if (error != kOk) {
        session.Line(ErrorMessage(error));
        return;
    }
    int count = 0;
    long long bytes = 0;
    std::string row;
    for (; error == kOk; error = dos.FindNext(found)) {
        ++count;
        // The count includes directories, "." and ".." among them, while the bytes add up files
        // only.
        if ((found.attr & kAttrDirectory) == 0) bytes += found.size;
        if (!wide) {
            pager.Line(EntryLine(found, false));
            continue;
        }
        row += EntryLine(found, true);
        // Each fifth cell ends a wide row; any remaining cells are written after the loop.
        if (count % 5 == 0) {
            pager.Line(row);
            row.clear();
        }
    }
    if (!row.empty()) pager.Line(row);

    DiskSpace space;
    long long free = 0;
    // Free space is sectors per cluster times bytes per sector times free clusters, so 4 × 512 ×
    // 1000 gives 2048000; it stays 0 when the query fails.
    if (dos.FreeSpace(drive + 1, space) == kOk) {
        free = static_cast<long long>(space.sectorsPerCluster) * space.bytesPerSector *
               space.freeClusters;
    }
    char line[80];
    std::snprintf(line, sizeof line, "%9d file(s) %10lld bytes", count, bytes);
    pager.Line(line);
    std::snprintf(line, sizeof line, "%30lld bytes free", free);
    pager.Line(line);
}

}  // namespace dos
