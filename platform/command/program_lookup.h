#pragma once

#include <string>
#include <string_view>

#include "platform/drives/dos.h"
#include "platform/system/environment.h"

namespace dos {

// kOnImage: a .COM or .EXE file on a disk image, which has no host file to run.
enum class ProgramKind { kNotFound, kHost, kBatch, kProcessor, kOnImage };

// A program that a command names. A batch file is read through DOS when `dosPath` is set,
// else from `hostPath` (a batch file found along the host PATH).
struct FoundProgram {
    ProgramKind kind = ProgramKind::kNotFound;
    std::string hostPath;
    std::string dosPath;
};

// True for COMMAND and COMMAND.COM in any directory: the built-in command processor.
bool NamesCommandProcessor(std::string_view path);

// Looks a command's program up as DOS does: a name with a drive or directory only there,
// else in the current directory and then along PATH; in each place as the name, then
// with .COM, .EXE and .BAT (a name with an extension only as it is). Names match without
// regard to case. A file other than a batch file counts only when the host may run it.
// On a disk image a batch file is read through the drive, and a .COM or .EXE file is
// found as kOnImage.
// PATH holds host directories separated by ":" (or, when it has a ";" or starts with a
// drive, DOS directories separated by ";").
FoundProgram FindProgram(Dos& dos, const Environment& environment, std::string_view name);

}  // namespace dos
