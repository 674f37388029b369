#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/drives/dos.h"

namespace dos {

// The work file beside `target` that a whole-file rewrite writes first: the last character
// of the extension becomes "$" ("VOLTARY.SUM" gives "VOLTARY.SU$", "QM.INI" "QM.IN$"), or
// "~" when it is "$" already; a name without an extension gets ".$".
std::string WorkFileName(std::string_view target);

// Makes `bytes` the whole content of `target` (created when missing) through its work file
// and Dos::ReplaceFile. On a failure the target is as it was, the work file is removed and
// the first error is returned; a write that came short (a full disk) is kDiskFull.
Error WriteWholeFile(Dos& dos, std::string_view target, std::span<const std::uint8_t> bytes);

}  // namespace dos
