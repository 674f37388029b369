/*
 * Implements COPY. CmdCopy gathers every matching source name first, then works out either a
 * target directory with the pattern "*.*" or a directory and a name pattern, and copies each file
 * through CopyOneFile. When one fixed target name meets several sources, the first copy creates
 * the target and each later one is appended to it. NUL only counts and lists the files, and each
 * run ends with the count line.
 */
#include <cstdio>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/command_text.h"

namespace dos {
namespace {

enum class CopyResult { kCopied, kSourceError, kTargetError, kDiskFull };

// Copies one file; with `append` the target is added to (concatenation). A target that
// does not fit is removed again.
CopyResult CopyOneFile(Dos& dos, const std::string& source, const std::string& target,
                       bool append) {
    File in;
    // The target is not touched when the source cannot be opened.
    if (dos.Open(source, OpenMode::kRead, 1, in) != kOk) return CopyResult::kSourceError;
    File out;
    if (append) {
        std::int32_t size = 0;
        // Appending opens the existing target and seeks to its size, so the new data goes behind
        // what is there.
        if (dos.Open(target, OpenMode::kReadWrite, 1, out) != kOk || out.Size(size) != kOk ||
            out.Seek(size) != kOk) {
            return CopyResult::kTargetError;
        }
    } else if (dos.Create(target, 1, out) != kOk) {
        return CopyResult::kTargetError;
    }
    // The one static 32 KB buffer is shared by every call.
    static char buffer[32768];
    for (;;) {
        std::int32_t read = 0, written = 0;
        if (in.Read(buffer, sizeof buffer, read) != kOk) return CopyResult::kSourceError;
        if (read == 0) break;
        // A short write counts as a full disk; only a newly created target is deleted, and a
        // target being appended to keeps what it had.
        if (out.Write(buffer, read, written) != kOk || written < read) {
            out.Close();
            if (!append) dos.Delete(target);
            return CopyResult::kDiskFull;
        }
    }
    return out.Close() == kOk ? CopyResult::kCopied : CopyResult::kDiskFull;
}

bool SameFile(Dos& dos, const std::string& a, const std::string& b) {
    std::string hostA, hostB;
    // If either host path cannot be found, the files count as different.
    return dos.HostPath(a, hostA) == kOk && dos.HostPath(b, hostB) == kOk && hostA == hostB;
}

void WriteCount(CommandSession& session, int copied) {
    char line[40];
    std::snprintf(line, sizeof line, "%9d file(s) copied", copied);
    session.Line(line);
}

}  // namespace

// COPY source [target]: the files that match `source` (plain files; a directory means all
// its files) into the target directory (the current one when none is given), under names
// made from a target pattern, into one target file (several sources are joined), or to NUL.
void CmdCopy(CommandSession& session, std::string_view args) {
    std::vector<std::string> parameters = Parameters(args);
    // Switches are taken off and ignored.
    TakeSwitches(parameters);
    if (parameters.empty()) {
        session.Line("Required parameter missing");
        return;
    }
    if (parameters.size() > 2) {
        session.Line("Too many parameters");
        return;
    }
    Dos& dos = session.dos;
    const std::string pattern = SearchPattern(dos, parameters[0]);
    // The directory part is kept so the bare names found can be joined back to full source paths.
    const std::string sourceDirectory = pattern.substr(0, NameStart(pattern));
    std::vector<std::string> names;
    FindData found;
    Error error = dos.FindFirst(pattern, 0, found);
    // All names are gathered before any copy, so the search is finished before a file is written.
    for (; error == kOk; error = dos.FindNext(found)) names.push_back(found.name);
    if (names.empty()) {
        // The search is run again only to get its error for the message.
        session.Line(ErrorMessage(dos.FindFirst(pattern, 0, found)));
        WriteCount(session, 0);
        return;
    }

    const std::string target = parameters.size() > 1 ? parameters[1] : "";
    const bool toNul = !target.empty() && IsNulDevice(target);
    std::string targetDirectory, targetPattern;
    if (NamesDirectory(dos, target)) {
        targetDirectory = target;
        // A separator is added unless the target is empty, a bare drive or already ends in one, so
        // "C:\TMP" becomes "C:\TMP\" before names are added.
        if (!target.empty() && !IsDriveOnly(target) && target.back() != '\\' &&
            target.back() != '/') {
            targetDirectory += '\\';
        }
        targetPattern = "*.*";
    } else {
        targetDirectory = target.substr(0, NameStart(target));
        targetPattern = target.substr(NameStart(target));
    }
    // Example: COPY *.TXT ALL.TXT with A.TXT and B.TXT creates ALL.TXT from A.TXT, appends B.TXT
    // and reports 1 file copied.
    const bool joined = !toNul && !HasWildcards(targetPattern) && names.size() > 1;
    // Source names are listed only when the source pattern has wildcards.
    const bool listNames = HasWildcards(pattern);

    int copied = 0;
    bool appendNext = false;
    for (const std::string& name : names) {
        const std::string source = sourceDirectory + name;
        if (listNames) session.Line(source);
        if (toNul) {
            ++copied;
            continue;
        }
        const std::string destination = targetDirectory + ApplyNamePattern(targetPattern, name);
        if (SameFile(dos, source, destination)) {
            session.Line("File cannot be copied onto itself");
            continue;
        }
        const CopyResult result = CopyOneFile(dos, source, destination, appendNext);
        if (result == CopyResult::kDiskFull) {
            session.Line("Insufficient disk space");
            break;
        }
        if (result == CopyResult::kTargetError) {
            session.Line("File creation error");
            break;
        }
        // An unreadable source is skipped; appendNext stays as it was, so if the first source
        // fails the next one creates the target.
        if (result == CopyResult::kSourceError) {
            session.Line(ErrorMessage(kAccessDenied));
            continue;
        }
        // A joined target is counted once, for the copy that created it.
        if (!joined || !appendNext) ++copied;
        appendNext = joined;
    }
    WriteCount(session, copied);
}

}  // namespace dos
