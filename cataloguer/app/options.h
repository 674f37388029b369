#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cataloguer/state/cataloguer.h"
#include "platform/system/environment.h"

namespace voltary {

// The option text: the value of the environment variable VOLTARY (the rest of the first
// entry that begins with the name, "=" included) and every parameter after a blank.
std::string OptionText(const dos::Environment& environment,
                       const std::vector<std::string>& parameters);

// Cuts the text into upper-case tokens at blanks, "-" and "/". Text before the first
// separator and empty tokens are dropped; a token keeps at most 80 characters; after the
// 24th token separators no longer start a new one.
std::vector<std::string> Tokenize(std::string_view text);

// Applies the tokens in order; false at the first token that is no option.
bool ApplyOptions(const std::vector<std::string>& tokens, RunSettings& settings);

// The usage text as lines, for a machine whose last drive is `lastDriveLetter`.
std::vector<std::string> UsageLines(char lastDriveLetter);

}  // namespace voltary
