#pragma once

#include <optional>

namespace dos {

// The two options every Linux program answers before it does anything else (no terminal,
// no configuration): `--help` writes `help`, `--version` the program's name and the
// suite's version, both on standard output with exit code 0. Either may stand anywhere
// on the command line; the first one counts. Any other command line is the program's own
// DOS-style one, and the answer is nullopt.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const char* program,
                                       const char* help);

}  // namespace dos
