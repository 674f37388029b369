#pragma once

#include <cstdint>
#include <string>

#include "cataloguer/state/console.h"

namespace voltary {

// Where and how a one-line field is edited. Column and row count in the current window.
struct EditField {
    int column = 1;
    int row = 1;
    int maxLength = 1;
    bool escAllowed = true;
    bool arrowsEnd = false;  // Up and Down end the editor (callers with several fields)
    bool upperCase = false;
    bool digitsOnly = false;
};

struct EditResult {
    std::string text;
    bool escaped = false;
    std::uint8_t endingKey = 0;  // 0 for Enter, else the Up or Down scan code
};

// Edits `initial` in the field. `firstKey`, when not 0, is taken as the first key typed.
// The ending key is also left in the state for callers that look there.
EditResult EditLine(Console& console, const EditField& field, const std::string& initial,
                    std::uint8_t firstKey = 0, bool firstKeyExtended = false);

}  // namespace voltary
