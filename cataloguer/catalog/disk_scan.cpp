/*
 * Builds the scan list of one disk. First the directory tree is listed breadth first into a table
 * in which each directory holds its files, its ancestor numbers and a sort marker. Then each
 * directory that was not left out is gone through again: every matching file becomes a scan entry,
 * archives are expanded into member entries as the settings say, and GIF or archive comments are
 * read into entry comments. Afterwards the free and total space come from DOS, the scan memory is
 * trimmed, and the list is sorted by name, directory marker and archive text. A read or sort
 * failure leaves the list empty with readProblem set.
 */
#include "cataloguer/catalog/disk_scan.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cataloguer/catalog/catalog_steps.h"
#include "cataloguer/engine/archive_kinds.h"
#include "cataloguer/engine/automatic_comments.h"
#include "cataloguer/store/status_screen.h"
#include "cataloguer/ui/colours.h"
#include "cataloguer/ui/input.h"
#include "cataloguer/ui/yes_no.h"
#include "common/catalog_record.h"
#include "common/external_sort.h"
#include "common/pattern_match.h"
#include "common/text_forms.h"

namespace voltary {
namespace {

// This is the longest drive-and-path text a subdirectory may have and still be taken into the
// table.
constexpr std::size_t kMaxPath = 66;
constexpr std::uint16_t kFirstOf1980 = 33;  // DOS date of 1 January 1980

// The path of directory `number`: "\" for the root, "\DOS\UTIL" below it.
std::string DirectoryPath(const DiskScan& scan, int number) {
    // Directory 1 is the root and has an empty name, so it adds nothing as an ancestor and alone
    // gives "\"; a child of the root named DOS, with ancestors {1}, gives "\DOS".
    std::string path;
    const ScanDirectory& directory = scan.directories[static_cast<std::size_t>(number - 1)];
    for (int ancestor : directory.ancestors) {
        const std::string& name = scan.directories[static_cast<std::size_t>(ancestor - 1)].name;
        if (!name.empty()) path += "\\" + name;
    }
    return path + "\\" + directory.name;
}

std::string DriveAndPath(const RunSettings& settings, const DiskScan& scan, int number) {
    // catalogDrive counts from 0, so drive 0 with "\DOS" gives "A:\DOS".
    return std::string(1, DriveLetter(settings.catalogDrive)) + ":" + DirectoryPath(scan, number);
}

// Held at the largest 32-bit value: two files of 3 GB must not wrap round to a few bytes.
void AddBytesUsed(DiskScan& scan, std::int32_t size) {
    // The sum is taken in 64 bits before the cap, so 0x7FFF0000 plus 0x20000 stays at INT32_MAX
    // instead of turning negative.
    scan.bytesUsed = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{scan.bytesUsed} + size, INT32_MAX));
}

void LeaveOut(DiskScan& scan, int number) {
    ScanDirectory& directory = scan.directories[static_cast<std::size_t>(number - 1)];
    // The flag counts a directory only once, even if it is left out both while listing and while
    // scanning; its listed files are dropped so none is scanned.
    if (!directory.leftOut) ++scan.directoriesLeftOut;
    directory.leftOut = true;
    directory.files.clear();
}

bool Dots(const std::string& name) {
    return name == "." || name == "..";
}

// Any end of a directory search other than running out of entries.
bool SearchFailed(dos::Error result) {
    return result != dos::kOk && result != dos::kNoMoreFiles && result != dos::kFileNotFound;
}

void DirectoryReadProblem(Cataloguer& cataloguer, DiskScan& scan) {
    ShowMessage(cataloguer, 17, 10, cataloguer.config.colourMessage,
                "PROBLEM READING DIRECTORY... OPERATION ABORTED", 1000, 250, 2500);
    // Setting last to -1 empties the list, and the member storage is given back, so the caller
    // sees no entries; the start directory is made current again.
    scan.readProblem = true;
    scan.last = -1;
    scan.memberBlock.Release();
    scan.members.reset();
    ReturnToStartDirectory(cataloguer.services, cataloguer.start);
}

// The directory table, breadth first from the root, with the files of each directory. A
// directory that cannot be read, or whose path DOS could not reach, is left out and
// counted; false when the root cannot be read.
bool BuildDirectoryTable(Cataloguer& cataloguer, DiskScan& scan) {
    dos::Dos& dos = cataloguer.services.dos;
    scan.directories.assign(1, ScanDirectory{});
    // The size is read again on each turn, so subdirectories pushed while one directory is listed
    // are visited after every directory already in the table, which gives the breadth-first order.
    for (int number = 1; number <= static_cast<int>(scan.directories.size()); ++number) {
        const std::string where = DriveAndPath(cataloguer.settings, scan, number);
        dos::FindData found;
        // When the directory cannot be entered, no search is made and the result is kPathNotFound,
        // which SearchFailed treats as a failure.
        dos::Error result = EnterDirectory(cataloguer, where)
                                ? dos.FindFirst("*.*", dos::kAttrAnyEntry, found)
                                : dos::kPathNotFound;
        for (; result == dos::kOk; result = dos.FindNext(found)) {
            if ((found.attr & dos::kAttrDirectory) == 0) {
                scan.directories[static_cast<std::size_t>(number - 1)].files.push_back(
                    ScanFound{found.name, found.attr, found.time, found.date, found.size});
                continue;
            }
            // Hidden, system, read-only and archive-flagged directories stay out.
            if (found.attr != dos::kAttrDirectory || Dots(found.name)) continue;
            // A directory entry's own size counts toward bytes used even when the limits below
            // then leave that directory out.
            AddBytesUsed(scan, found.size);
            // The length tested is the child's whole path: the parent's text, a backslash unless
            // the parent is the root (whose text already ends in one), and the name; "A:\DOS" (6)
            // with UTIL gives 6 + 1 + 4 = 11.
            if (scan.directories.size() >= kMaxDirectories ||
                where.size() + (number > 1 ? 1 : 0) + found.name.size() > kMaxPath) {
                ++scan.directoriesLeftOut;
                continue;
            }
            ScanDirectory child;
            child.name = found.name;
            // A child copies its parent's ancestors and adds the parent's number, so a directory
            // under directory 2 under the root gets {1, 2}, which DirectoryPath walks in order.
            child.ancestors = scan.directories[static_cast<std::size_t>(number - 1)].ancestors;
            if (child.ancestors.size() < kMaxAncestors) child.ancestors.push_back(number);
            scan.directories.push_back(std::move(child));
        }
        if (SearchFailed(result)) {
            if (number == 1) return false;
            LeaveOut(scan, number);
        }
    }
    // Markers are built only once the table is complete, at index number - 1, so markers[k]
    // belongs to the same directory as an entry whose directory field is k; ScanEntryBefore relies
    // on this.
    scan.markers.clear();
    for (int number = 1; number <= static_cast<int>(scan.directories.size()); ++number)
        scan.markers.push_back(DirectoryMarker(scan, number));
    return true;
}

// Says what the scan left out and waits for a key: unlike the timed messages of the scan,
// this one must be read even with the delays off.
void PartLeftOut(Console& console, const DiskScan& scan) {
    const int colour = console.config.colourMessage, prompt = console.config.colourPrompt;
    ClearWorkWindow(console);
    WriteIn(console, 15, 7, colour, "Not All Of This Disk Could Be Taken Into The Scan:");
    WriteIn(console, 26, 9, prompt, "Directories Left Out: ");
    WriteIn(console, 48, 9, colour, RightAligned(scan.directoriesLeftOut, 5));
    if (scan.filesLeftOut > 0) {
        WriteIn(console, 26, 10, prompt, "Files Left Out:       ");
        WriteIn(console, 48, 10, colour, RightAligned(scan.filesLeftOut, 5));
    }
    WriteIn(console, 7, 12, prompt,
            "(Too Many Entries, Or Directories Unreadable Or Too Deep To Reach)");
    WriteIn(console, 24, 13, prompt, "Only What Was Read Will Be Used.");
    WriteIn(console, 1, 19, console.config.colourAnyKey + 16,
            "                 >>>>>    Hit Any Key To Continue    <<<<<");
    Beep(console, 800, 250);
    ReadKey(console);
    ClearWorkWindow(console);
}

void FilesFound(Console& console, int count) {
    // The count goes right-aligned in four places at column 44 of row 12, straight after the
    // 13-character "Files Found: " that ScanDisk writes at column 31.
    WriteIn(console, 44, 12, console.config.colourMessage, RightAligned(count, 4));
}

// A text centred on row 10 as the scan shows its steps; `width` counts what follows too.
void ShowCentred(Console& console, int width, const std::string& text) {
    // A 25-character text gives column (78 - 25) / 2 + 1 = 27.
    WriteIn(console, (78 - width) / 2 + 1, 10, console.config.colourMessage, text);
}

void ClearRow10(Console& console) {
    console.services.screen.GotoXY(1, 10);
    console.services.screen.ClrEol();
}

MessageRow Row10(Cataloguer& cataloguer) {
    // Both closures hold the cataloguer by reference and are handed to the comment readers so that
    // these can show their own progress on row 10.
    return MessageRow{[&cataloguer](int column, std::string_view text) {
                          WriteIn(cataloguer, column, 10, cataloguer.config.colourMessage, text);
                      },
                      [&cataloguer] { ClearRow10(cataloguer); }};
}

void AddMembers(DiskScan& scan, const ArchiveKind& kind, const std::string& baseName, int number) {
    // Members come from the table the archive reader filled, and copying stops as soon as the scan
    // list is full.
    const MemberTable& table = *scan.members;
    for (int i = 0; i < table.count && !scan.Full(); ++i) {
        const MemberEntry& member = table.members[static_cast<std::size_t>(i)];
        ScanEntry entry;
        // A member entry differs from a plain file entry by holding the archive kind's member code
        // as its attribute and the archive's base name as its archive text.
        entry.attr = kind.memberCode;
        entry.name = member.name;
        entry.archive.assign(baseName);
        entry.directory = static_cast<std::uint8_t>(number - 1);
        entry.size = member.size;
        // Unsigned: dates from 2044 on are real dates, not damaged ones.
        entry.date = member.date <= kFirstOf1980 ? kFirstOf1980 : member.date;
        entry.time = member.time;
        entry.comment = member.comment;
        scan.Append(entry);
    }
}

// Runs the archive's reader and adds its members; false when the reader failed.
bool ExpandArchive(Cataloguer& cataloguer, DiskScan& scan, const ArchiveKind& kind,
                   std::string_view paddedName, const std::string& baseName, int number,
                   int entered, std::string_view filespec) {
    const int kindLength = static_cast<int>(kind.kindName.size());
    const int baseLength = static_cast<int>(baseName.size());
    ShowCentred(cataloguer, kindLength + baseLength + 17,
                "Expanding " + std::string(kind.kindName) + " File: " + baseName);
    LpText<30> mainComment;
    // The count is taken before reading, so the progress shown during the read is the list's total
    // plus the members read so far.
    const int before = scan.Count();
    MemberTable& table = *scan.members;
    const int read = ReadArchive(
        kind, cataloguer.services.dos, paddedName, filespec, cataloguer.summerTime,
        [&cataloguer, before](int members) { FilesFound(cataloguer, before + members); }, table,
        mainComment);
    // Members are added whenever any were read, even if table.success is false below; success
    // decides only whether the problem message is shown.
    if (read > 0) {
        if (kind.memberCode == kKindZip) {
            // The archive's own entry is copied out, given the main ZIP comment as
            // mainZipCommentCopy says, and stored back; if the archive itself did not match the
            // specification, it has no entry and a null pointer is passed.
            ScanEntry own;
            if (entered >= 0) own = scan.Entry(entered);
            ZipCommentsApply(mainComment, entered >= 0 ? &own.comment : nullptr, table,
                             cataloguer.settings.mainZipCommentCopy);
            if (entered >= 0) scan.Store(entered, own);
        }
        AddMembers(scan, kind, baseName, number);
    }
    FilesFound(cataloguer, scan.Count());
    ClearRow10(cataloguer);
    if (table.success) return true;
    ShowCentred(
        cataloguer, baseLength + kindLength + 33,
        "Problem Reading " + std::string(kind.kindName) + " File " + baseName + "... Skipped");
    Beep(cataloguer, 1000, 250);
    Pause(cataloguer, 3000);
    ClearRow10(cataloguer);
    return false;
}

bool ConfirmExpansion(Console& console, const ArchiveKind& kind, const std::string& baseName) {
    // The question is 16 characters plus the two names; the other 5 leave room for the answer
    // typed after it.
    const int width = static_cast<int>(baseName.size() + kind.kindName.size()) + 21;
    ShowCentred(console, width,
                "Expand " + std::string(kind.kindName) + " File " + baseName + " ? ");
    const bool yes =
        AskYesNo(console, console.config.colourPrompt, console.config.colourMessage, false);
    ClearRow10(console);
    return yes;
}

void SortScanList(Cataloguer& cataloguer, DiskScan& scan) {
    WriteIn(cataloguer, 36, 10, cataloguer.config.colourMessage, "SORTING");
    ExternalSort sort(cataloguer.services.dos, cataloguer.services.memory);
    const auto input = [&] {
        // Entries are fed straight from scan memory and taken back into the same slots, so the
        // list is sorted in place.
        for (int n = 0; n <= scan.last; ++n) sort.SortFeed(scan.Bytes(n));
    };
    const auto output = [&] {
        for (int n = 0; n <= scan.last; ++n) sort.SortTake(scan.Bytes(n));
    };
    // The scan reaches the comparison through the context pointer, because ordering entries from
    // different directories needs its directory markers.
    const auto before = [](const void* context, const std::uint8_t* a, const std::uint8_t* b) {
        return ScanEntryBefore(*static_cast<const DiskScan*>(context), a, b);
    };
    const std::int16_t code =
        sort.SortRun(static_cast<std::int16_t>(kScanEntrySize), input, before, &scan, output);
    RefreshFreeMemory(cataloguer);
    if (code == kSortOk) return;
    // An unsorted list would put the merge's records out of catalog order.
    ShowMessage(cataloguer, 24, 10, cataloguer.config.colourMessage,
                "SORT ERROR " + std::to_string(code) + "... OPERATION ABORTED", 1000, 250, 2500);
    scan.readProblem = true;
    scan.last = -1;
}

}  // namespace

bool ScanEntryBefore(const DiskScan& scan, const std::uint8_t* a, const std::uint8_t* b) {
    // Names decide first; equal names in different directories go by directory marker, and the
    // archive text breaks what ties remain, such as a file and a same-named member in one
    // directory.
    if (const int names = CompareText(ScanEntryName(a), ScanEntryName(b)); names != 0)
        return names < 0;
    const std::uint8_t left = ScanEntryDirectory(a), right = ScanEntryDirectory(b);
    if (left != right) {
        // Markers are compared instead of directory numbers, so the order follows the markers and
        // not the breadth-first numbering.
        const int markers = CompareText(scan.markers[left], scan.markers[right]);
        if (markers != 0) return markers < 0;
    }
    return CompareText(ScanEntryArchive(a), ScanEntryArchive(b)) < 0;
}

void ScanFile(Cataloguer& cataloguer, DiskScan& scan, int number, const ScanFound& found,
              std::string_view filespec) {
    const std::string padded = PathName(found.name);
    // Once the list is full, a matching file is only counted as left out; it is neither expanded
    // nor read for comments.
    if (scan.Full()) {
        if (FileNameMatch(padded, filespec)) ++scan.filesLeftOut;
        return;
    }
    // entered stays -1 when the name does not match, yet an archive can still be expanded, with
    // the specification passed on to its reader.
    int entered = -1;
    if (FileNameMatch(padded, filespec)) {
        ScanEntry entry;
        entry.attr = found.attr;
        entry.time = found.time;
        entry.date = found.date;
        entry.size = found.size;
        entry.name.assign(padded);
        entry.archive.assign(kNoArchive);
        entry.directory = static_cast<std::uint8_t>(number - 1);
        scan.Append(entry);
        // last is the index of the entry just appended; the comment steps below read the entry
        // back by this index and store it again.
        entered = scan.last;
        AddBytesUsed(scan, found.size);
        ++scan.filesEntered;
        FilesFound(cataloguer, scan.Count());
    }
    const RunSettings& s = cataloguer.settings;
    const ArchiveKind* kind = ArchiveKindOf(padded);
    // The three characters from position 9 of the padded name are taken as the extension; a GIF
    // file is never expanded, and only an entered one has its resolution read into its comment.
    if (padded.substr(9) == "GIF") {
        if (entered < 0) return;
        ScanEntry entry = scan.Entry(entered);
        GifResolutionRead(cataloguer.services.dos, padded, s.zipCommentUnextracted,
                          Row10(cataloguer), entry.comment);
        scan.Store(entered, entry);
        return;
    }
    // archiveExtraction 0 skips expansion, 1 expands every archive kind found, and any other value
    // asks each time; with expansion on, a file of no archive kind gets no comment search.
    if (s.archiveExtraction != 0) {
        if (kind == nullptr) return;
        const std::string baseName = BaseNameOf(padded);
        // A declined expansion falls through to the same comment search as when expansion is off.
        if (s.archiveExtraction == 1 || ConfirmExpansion(cataloguer, *kind, baseName)) {
            ExpandArchive(cataloguer, scan, *kind, padded, baseName, number, entered, filespec);
            return;
        }
    }
    if (entered < 0) return;
    ScanEntry entry = scan.Entry(entered);
    ZipCommentSearch(cataloguer.services.dos, padded, s.zipCommentUnextracted, Row10(cataloguer),
                     entry.comment);
    scan.Store(entered, entry);
}

void ScanDisk(Cataloguer& cataloguer, DiskScan& scan, std::string_view filespec) {
    scan.last = -1;
    scan.filesEntered = 0;
    scan.bytesUsed = scan.freeBytes = scan.diskSize = 0;
    scan.readProblem = false;
    scan.directoriesLeftOut = scan.filesLeftOut = 0;
    ClearWorkWindow(cataloguer);
    WriteIn(cataloguer, 26, 10, cataloguer.config.colourMessage, "Scanning Directory Structure");
    std::optional<dos::TreeWalk> walk(std::in_place, cataloguer.services.dos);
    if (!BuildDirectoryTable(cataloguer, scan)) {
        DirectoryReadProblem(cataloguer, scan);
        return;
    }
    dos::Dos& dos = cataloguer.services.dos;
    for (int number = 1; number <= static_cast<int>(scan.directories.size()); ++number) {
        if (scan.directories[static_cast<std::size_t>(number - 1)].leftOut) continue;
        const std::string where = DriveAndPath(cataloguer.settings, scan, number);
        std::vector<ScanFound> files;
        // Swapping the listing out empties the table's copy, so only the listing of the directory
        // being scanned is held in the loop.
        files.swap(scan.directories[static_cast<std::size_t>(number - 1)].files);
        // The directory is made current only when a file in it is opened (archives and
        // pictures, read by name): the others need nothing more than the listing gave.
        const bool opens = std::any_of(files.begin(), files.end(), [](const ScanFound& found) {
            const std::string padded = PathName(found.name);
            return padded.substr(9) == "GIF" || ArchiveKindOf(padded) != nullptr;
        });
        // A directory with nothing to open is scanned without being entered; one that must be
        // entered but cannot be is left out, or for the root the whole scan ends as a read
        // problem.
        if (opens && !EnterDirectory(cataloguer, where)) {
            if (number == 1) {
                DirectoryReadProblem(cataloguer, scan);
                return;
            }
            LeaveOut(scan, number);
            continue;
        }
        ClearWorkWindow(cataloguer);
        // The label and path are centred together on row 8: a 6-character path such as "A:\DOS"
        // starts the label at column (67 - 6) / 2 = 30.
        WriteIn(cataloguer, (67 - static_cast<int>(where.size())) / 2, 8,
                cataloguer.config.colourPrompt, "Directory: ");
        SetTextColour(cataloguer, cataloguer.config.colourMessage);
        cataloguer.services.screen.Write(where);
        WriteIn(cataloguer, 31, 12, cataloguer.config.colourPrompt, "Files Found: ");
        FilesFound(cataloguer, scan.Count());
        for (const ScanFound& found : files) ScanFile(cataloguer, scan, number, found, filespec);
    }
    walk.reset();
    ReturnToStartDirectory(cataloguer.services, cataloguer.start);
    if (scan.directoriesLeftOut > 0 || scan.filesLeftOut > 0) PartLeftOut(cataloguer, scan);

    dos::DiskSpace space;
    // In this DOS call drive A is 1, while catalogDrive counts from 0, hence the + 1.
    dos.FreeSpace(cataloguer.settings.catalogDrive + 1, space);
    // Each size is clusters × sectors per cluster × bytes per sector: 100 free clusters of 8
    // sectors of 512 bytes give 409600 free bytes.
    scan.freeBytes = static_cast<std::int32_t>(space.sectorsPerCluster) * space.freeClusters *
                     space.bytesPerSector;
    scan.diskSize = static_cast<std::int32_t>(space.sectorsPerCluster) * space.totalClusters *
                    space.bytesPerSector;
    ScanMemoryTrim(cataloguer, scan);
    // An empty list, whether nothing matched or all was left out, is reported and not sorted, and
    // readProblem stays false.
    if (scan.last < 0) {
        ShowMessage(cataloguer, 29, 10, cataloguer.config.colourMessage + 16,
                    "NO FILES IN DIRECTORY", 600, 300, 2000);
        return;
    }
    SortScanList(cataloguer, scan);
}

}  // namespace voltary
