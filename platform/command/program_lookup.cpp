/*
 * Resolves a command name to what should run it, in DOS search order. FindProgram first checks for
 * the built-in processor, then tries the name through DOS with FindInDos. For a bare name it then
 * walks the PATH directories with FindInHostDirectory. Both searches try the same candidate names
 * from Candidates and judge each host file with Classify. Host directories are scanned with
 * readdir, so names match without regard to case even on a case-sensitive host file system.
 */
#include "platform/command/program_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/command/command_text.h"
#include "platform/drives/dos_names.h"

namespace dos {
namespace {

std::vector<std::string> Candidates(std::string_view name) {
    const std::string_view last = name.substr(NameStart(name));
    // Only the part from NameStart on is checked for a dot. Example: "prog" gives prog, prog.COM,
    // prog.EXE and prog.BAT in that order, while "prog.exe" gives only itself.
    if (last.find('.') != std::string_view::npos) return {std::string(name)};
    std::vector<std::string> candidates;
    for (const char* extension : {"", ".COM", ".EXE", ".BAT"}) {
        candidates.push_back(std::string(name) + extension);
    }
    return candidates;
}

bool HasExtension(std::string_view name, std::string_view extension) {
    // The strict > means a name that is only the extension, such as ".BAT", does not count.
    return name.size() > extension.size() &&
           EqualsIgnoreCase(name.substr(name.size() - extension.size()), extension);
}

bool IsBatchName(std::string_view name) {
    return HasExtension(name, ".BAT");
}

bool IsRegularFile(const std::string& host) {
    struct stat info {};
    return stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// What a host file found under `name` is: a batch file, a program, or neither.
FoundProgram Classify(std::string_view name, const std::string& host) {
    FoundProgram found;
    if (!IsRegularFile(host)) return found;
    // A .BAT file counts whether or not the host may execute it, because it is read rather than
    // executed. Any other file needs execute permission.
    if (IsBatchName(name)) {
        found.kind = ProgramKind::kBatch;
    } else if (access(host.c_str(), X_OK) == 0) {
        found.kind = ProgramKind::kHost;
    } else {
        return found;
    }
    found.hostPath = host;
    return found;
}

FoundProgram FindInDos(Dos& dos, std::string_view name) {
    for (const std::string& candidate : Candidates(name)) {
        std::uint8_t attr = 0;
        if (dos.GetAttributes(candidate, attr) != kOk || (attr & kAttrDirectory) != 0) continue;
        std::string host;
        if (const Error error = dos.HostPath(candidate, host); error != kOk) {
            // Errors other than kInvalidFunction skip this candidate. kInvalidFunction is taken as
            // a disk image, where the extension alone decides.
            if (error != kInvalidFunction) continue;
            // A disk image: no host file behind the name.
            if (IsBatchName(candidate)) return FoundProgram{ProgramKind::kBatch, {}, candidate};
            if (HasExtension(candidate, ".COM") || HasExtension(candidate, ".EXE")) {
                return FoundProgram{ProgramKind::kOnImage, {}, candidate};
            }
            continue;
        }
        FoundProgram found = Classify(candidate, host);
        // Only a batch file found through DOS carries the DOS path, so it is read through the
        // drive. A host program keeps only hostPath.
        if (found.kind == ProgramKind::kBatch) found.dosPath = candidate;
        if (found.kind != ProgramKind::kNotFound) return found;
    }
    return {};
}

// The host name in `directory` that equals `name` without regard to case; an exact match
// wins over the others.
std::string HostNameIn(const std::string& directory, std::string_view name) {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return {};
    std::string match;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        // An exact match ends the scan at once. A case-insensitive match is kept only if it is the
        // first one, and a later exact match still replaces it.
        if (entryName == name) {
            match = entryName;
            break;
        }
        if (match.empty() && EqualsIgnoreCase(entryName, name)) match = entryName;
    }
    closedir(dir);
    return match;
}

FoundProgram FindInHostDirectory(const std::string& directory, std::string_view name) {
    for (const std::string& candidate : Candidates(name)) {
        const std::string hostName = HostNameIn(directory, candidate);
        if (hostName.empty()) continue;
        // The candidate's own spelling decides whether it is a batch file, while the path that is
        // checked is the name actually found on disk.
        FoundProgram found = Classify(candidate, directory + "/" + hostName);
        if (found.kind != ProgramKind::kNotFound) return found;
    }
    return {};
}

std::vector<std::string> PathDirectories(Dos& dos, const std::string& path) {
    // "C:\BIN;D:\TOOLS" and "C:\BIN" are DOS style, and "/usr/bin:/bin" is host style. A path
    // starting with "/" is never taken for a drive.
    const bool dosStyle = path.find(';') != std::string::npos ||
                          (path.size() >= 2 && path[1] == ':' && path[0] != '/');
    const char separator = dosStyle ? ';' : ':';
    std::vector<std::string> directories;
    std::size_t start = 0;
    // The <= lets a trailing separator yield one last empty entry, which is then skipped like any
    // other empty entry.
    while (start <= path.size()) {
        std::size_t end = path.find(separator, start);
        if (end == std::string::npos) end = path.size();
        const std::string entry(TrimBlanks(std::string_view(path).substr(start, end - start)));
        start = end + 1;
        if (entry.empty()) continue;
        // An entry starting with "/" is used as a host directory as it stands. Any other entry
        // goes through the DOS path mapping and is dropped when that fails, as on a disk image.
        if (entry.front() == '/') {
            directories.push_back(entry);
        } else if (std::string host; dos.HostPath(entry, host) == kOk) {
            directories.push_back(host);
        }
    }
    return directories;
}

}  // namespace

bool NamesCommandProcessor(std::string_view path) {
    const std::string_view name = path.substr(NameStart(path));
    return EqualsIgnoreCase(name, "COMMAND") || EqualsIgnoreCase(name, "COMMAND.COM");
}

FoundProgram FindProgram(Dos& dos, const Environment& environment, std::string_view name) {
    if (name.empty() || HasWildcards(name)) return {};
    if (NamesCommandProcessor(name)) return FoundProgram{ProgramKind::kProcessor, {}, {}};
    if (FoundProgram found = FindInDos(dos, name); found.kind != ProgramKind::kNotFound) {
        return found;
    }
    // A name with a drive or directory is looked up only where it points, never along PATH.
    if (NameStart(name) != 0) return {};
    for (const std::string& directory :
         PathDirectories(dos, environment.Get("PATH").value_or(""))) {
        FoundProgram found = FindInHostDirectory(directory, name);
        if (found.kind != ProgramKind::kNotFound) return found;
    }
    return {};
}

}  // namespace dos
